/*
 * Runs the vector and its checked iterators through a shared list of element types, then tests
 * string sorting and the version tracker on their own. Inputs and expected values are both built
 * from small integers by sample and samples, so one test body fits each type. Structural changes
 * advance a count that iterators compare with their own when they step or dereference; writing an
 * element leaves it alone. Failures are compared as text through messageOf.
 */
#include "vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "collectionsamples.h"
#include "errormessage.h"

namespace {

// Reads by index and not through iterators, so the expected contents can be checked even where the
// iterators themselves are under test.
template <typename T>
std::vector<T> contents(const Vector<T>& v) {
    std::vector<T> out;
    for (int i = 0; i < v.size(); i++) {
        out.push_back(v.get(i));
    }
    return out;
}

// Builds the vector by repeated add, turning each number into an element of type T with sample.
template <typename T>
Vector<T> vectorOf(std::initializer_list<int> numbers) {
    Vector<T> v;
    for (int i : numbers) {
        v.add(sample<T>(i));
    }
    return v;
}

}  // namespace

// An empty fixture that carries the element type; the typed suite instantiates each of its tests
// once per listed type, available there as TypeParam.
template <typename T>
class VectorOf : public ::testing::Test {};
TYPED_TEST_SUITE(VectorOf, CollectionElementTypes, CollectionElementTypeNames);

TYPED_TEST(VectorOf, IndexMessagesNameOperationAndRange) {
    using T = TypeParam;
    Vector<T> empty;
    Vector<T> one = vectorOf<T>({7});
    Vector<T> three = vectorOf<T>({1, 2, 3});
    Vector<T> five = vectorOf<T>({1, 2, 3, 4, 5});
    Vector<T> seven = vectorOf<T>({1, 2, 3, 4, 5, 6, 7});
    const T value = sample<T>(9);
    struct Case {
        std::function<void()> call;
        const char* want;
    };
    // subList checks its end before the sign of the length. For (2, -1) the end is 1, which is in
    // range, so the length is reported; for (1, -2) the end is -1, so the index is. Insert and
    // subList accept the size itself as a position, hence [0..3] for three elements, where get and
    // remove stop at size - 1. A range whose upper bound lies below its lower one prints as [].
    const Case cases[] = {
        {[&] { five[5]; }, "Vector::operator []: index of 5 is outside of valid range [0..4]"},
        {[&] { one.get(1); }, "Vector::get: index of 1 is outside of valid range [0]"},
        {[&] { empty.get(0); }, "Vector::get: index of 0 is outside of valid range  (empty vector)"},
        {[&] { three.insert(4, value); }, "Vector::insert: index of 4 is outside of valid range [0..3]"},
        {[&] { empty.insert(1, value); },
         "Vector::insert: index of 1 is outside of valid range  (empty vector)"},
        {[&] { three.remove(-1); }, "Vector::remove: index of -1 is outside of valid range [0..2]"},
        {[&] { three[-1]; }, "Vector::operator []: index of -1 is outside of valid range [0..2]"},
        {[&] { three.get(INT_MIN); }, "Vector::get: index of -2147483648 is outside of valid range [0..2]"},
        {[&] { seven.subList(0, 10); }, "Vector::subList: index of 10 is outside of valid range [0..7]"},
        {[&] { five.subList(2, -1); }, "Vector::subList: length cannot be negative"},
        {[&] { five.subList(1, -2); }, "Vector::subList: index of -1 is outside of valid range [0..5]"},
        {[&] { five.subList(6, 0); }, "Vector::subList: index of 6 is outside of valid range [0..5]"},
        // The end of the sub-list is computed wide: no overflow, the true index is reported.
        {[&] { five.subList(1, INT_MAX); },
         "Vector::subList: index of 2147483648 is outside of valid range [0..5]"},
        {[&] { five.checkIndex(3, 4, 2, "probe"); },
         "Vector::probe: index of 3 is outside of valid range []"},
        {[&] { Vector<T>(-1, value); }, "Cannot create a Vector with a negative number of elements."},
    };
    for (const Case& c : cases) {
        // The expected message is also the trace label, since the cases have no name of their own.
        SCOPED_TRACE(c.want);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
    // Failed operations leave the vectors as they were.
    EXPECT_EQ(contents(three), samples<T>({1, 2, 3}));
    EXPECT_TRUE(empty.isEmpty());
}

TYPED_TEST(VectorOf, EditsAndSubLists) {
    using T = TypeParam;
    // The steps run from 1 2 3 to 1 2 3 4, then 0 1 2 3 4, then 0 1 2 3 4 5; removing index 1
    // leaves 0 2 3 4 5.
    Vector<T> v{sample<T>(1), sample<T>(2), sample<T>(3)};
    v.insert(3, sample<T>(4));  // index size appends
    v.insert(0, sample<T>(0));
    v += sample<T>(5);
    EXPECT_EQ(v.remove(1), sample<T>(1));
    EXPECT_EQ(v[1], sample<T>(2));  // the next element moved into the removed one's place
    EXPECT_EQ(contents(v), samples<T>({0, 2, 3, 4, 5}));
    // The arguments are start and length, not start and end: three elements from index 1.
    EXPECT_EQ(contents(v.subList(1, 3)), samples<T>({2, 3, 4}));
    // A start equal to the size is accepted when the length is zero.
    EXPECT_TRUE(v.subList(5, 0).isEmpty());

    Vector<T> filled(3, sample<T>(7));
    EXPECT_EQ(contents(filled), samples<T>({7, 7, 7}));
    // Zero elements are allowed; a negative number is refused with an error.
    EXPECT_TRUE(Vector<T>(0, sample<T>(7)).isEmpty());

    // Inserting or adding an element of the vector itself copies it before the storage moves.
    Vector<T> self = vectorOf<T>({1});
    // Each argument refers into the vector's own storage, which both calls may move or shift.
    // Twenty rounds of two additions to one element give 41, and repeated growth makes it likely
    // that a dangling reference would show.
    for (int i = 0; i < 20; i++) {
        self.insert(0, self[0]);
        self.add(self[0]);
    }
    EXPECT_EQ(self.size(), 41);
    EXPECT_EQ(self[40], sample<T>(1));
}

// Every element access hands out a reference to the element itself, stored contiguously, also for bool.
TYPED_TEST(VectorOf, AccessReachesTheStoredElements) {
    using T = TypeParam;
    Vector<T> v = vectorOf<T>({0, 1, 2});
    const Vector<T>& view = v;
    // A packed bool container such as std::vector<bool> returns a proxy object from operator[],
    // which would fail these type checks and the address comparisons below.
    static_assert(std::is_same<decltype(v[0]), T&>::value, "operator[] gives a reference");
    static_assert(std::is_same<decltype(view[0]), const T&>::value, "constant operator[]");
    static_assert(std::is_same<decltype(view.get(0)), const T&>::value, "get gives a constant reference");
    static_assert(std::is_same<decltype(*v.begin()), T&>::value, "iterators give references");
    static_assert(std::is_same<decltype(*view.begin()), const T&>::value, "constant iterators");

    const T& first = view.get(0);
    const T& second = view.get(1);
    EXPECT_EQ(&first, &v[0]);
    // Pointer subtraction gives 1 only if the elements lie next to each other as whole objects of
    // type T.
    EXPECT_EQ(&second - &first, 1);
    EXPECT_EQ(&*v.begin(), &first);
    EXPECT_EQ(&v.begin()[2], &view[2]);

    // Writes through the references are not changes for the iterators.
    auto walking = v.begin();
    T& written = v[0];
    written = sample<T>(3);
    EXPECT_EQ(first, sample<T>(3));
    *(v.begin() + 2) = sample<T>(5);
    EXPECT_EQ(contents(v), samples<T>({3, 1, 5}));
    EXPECT_EQ(*++walking, sample<T>(1));
}

TYPED_TEST(VectorOf, ChangesInsideRangeForAreCaught) {
    using T = TypeParam;
    struct Case {
        const char* label;
        // Called with the vector and the number of the visit, from 0.
        std::function<void(Vector<T>&, int)> body;
    };
    // Adding during the last visit matters because the loop would otherwise end there: the error
    // must come from the step after the body, before the comparison with the end. Self-assignment
    // counts as a change although the contents stay equal.
    const Case cases[] = {
        {"add on the last element",
         [](Vector<T>& v, int visit) {
             if (visit == 2)
                 v.add(sample<T>(4));
         }},
        {"insert", [](Vector<T>& v, int) { v.insert(0, sample<T>(0)); }},
        {"remove", [](Vector<T>& v, int) { v.remove(0); }},
        {"clear", [](Vector<T>& v, int) { v.clear(); }},
        {"self-assignment", [](Vector<T>& v, int) { v = v; }},
        {"operator+=", [](Vector<T>& v, int) { v += sample<T>(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh vector for each case, because the previous body has altered its own.
        Vector<T> v = vectorOf<T>({1, 2, 3});
        EXPECT_EQ(messageOf([&] {
                      int visit = 0;
                      for (const T& x : v) {
                          (void)x;
                          c.body(v, visit++);
                      }
                  }),
                  kModified);
    }

    // Writing elements, reading and sub-lists are not modifications.
    Vector<T> v = vectorOf<T>({1, 2, 3});
    // Writes 1, 2 and then 3 into the first element, one per visit, so 3 remains.
    for (T x : v) {
        v[0] = x;
        v.subList(0, 1);
    }
    EXPECT_EQ(v[0], sample<T>(3));

    int visits = 0;
    // The range-for binds the temporary to a reference, which keeps it alive until the loop is
    // done.
    for (const T& x : Vector<T>()) {
        (void)x;
        visits++;
    }
    EXPECT_EQ(visits, 0);
}

TYPED_TEST(VectorOf, AddAllOfItselfStopsAfterFirstAppend) {
    using T = TypeParam;
    Vector<T> v = vectorOf<T>({1, 2});
    Vector<T> other = vectorOf<T>({3, 4});
    v.addAll(other);
    EXPECT_EQ(contents(v), samples<T>({1, 2, 3, 4}));
    // addAll walks its argument while appending to the target. With both the same vector, the
    // first append makes the next step of that walk fail, so the copied 1 stays behind and nothing
    // is rolled back.
    EXPECT_EQ(messageOf([&] { v.addAll(v); }), kModified);
    EXPECT_EQ(contents(v), samples<T>({1, 2, 3, 4, 1}));
}

TYPED_TEST(VectorOf, CopyTakesOverCountAssignmentAdvancesIt) {
    using T = TypeParam;
    Vector<T> v = vectorOf<T>({1, 2});
    v.add(sample<T>(3));
    Vector<T> copy(v);
    EXPECT_EQ(copy.begin().version(), v.begin().version());
    auto it = copy.begin();
    // Both vectors have equal contents and equal counts here. If assignment took over the source's
    // count, the iterator would match again and the replacement of its elements would go
    // unnoticed.
    copy = v;
    EXPECT_EQ(contents(copy), samples<T>({1, 2, 3}));
    EXPECT_EQ(messageOf([&] { ++it; }), kModified);
    // Comparisons keep working on a stale iterator; only steps and dereferences report the change.
    EXPECT_NO_THROW((void)(it != copy.end()));
    EXPECT_EQ(messageOf([&] { *it; }), kModified);
}

template <typename T>
class CheckedIteratorOf : public ::testing::Test {};
TYPED_TEST_SUITE(CheckedIteratorOf, CollectionElementTypes, CollectionElementTypeNames);

TYPED_TEST(CheckedIteratorOf, MessagesOfEveryOperation) {
    using T = TypeParam;
    Vector<T> v = vectorOf<T>({1, 2, 3});
    // Copying takes over the count as well, so begin iterators of v and copy differ in nothing but
    // the vector they belong to.
    Vector<T> copy(v);
    typename Vector<T>::iterator none;
    // The const iterators show that subtraction and comparison work without changing their
    // operands.
    const typename Vector<T>::iterator some = v.begin();
    Vector<T> changed = vectorOf<T>({1, 2});
    const typename Vector<T>::iterator stale = changed.begin();
    // Adding after the iterator was taken is what makes it stale.
    changed.add(sample<T>(3));
    struct Case {
        std::function<void()> call;
        const char* want;
    };
    // The vectors are shared by all cases, which works because the jumps act on temporary
    // iterators and the refused calls leave the shared ones unchanged. LONG_MIN has no positive
    // counterpart in a long, so subtraction cannot simply negate its argument and add: the
    // expected message still has to name the end of the range.
    const Case cases[] = {
        {[&] { *none; }, "Cannot dereference an uninitialized iterator."},
        {[&] { ++none; }, "Cannot advance an uninitialized iterator."},
        {[&] { --none; }, "Cannot back up an uninitialized iterator."},
        {[&] { none += 1; }, "Cannot advance uninitialized iterators."},
        {[&] { (void)(some - none); }, "Cannot subtract uninitialized iterators."},
        {[&] { (void)(none == some); }, "Cannot compare an uninitialized iterator."},
        {[&] { (void)(some < none); }, "Cannot compare an uninitialized iterator."},
        {[&] { none.version(); }, "Cannot get version from an uninitialized iterator."},
        {[&] { *v.end(); }, "Iterator out of range."},
        {[&] { ++v.end(); }, "Cannot advance an iterator past end of range."},
        {[&] { --v.begin(); }, "Cannot back up an iteartor before start of range."},
        // Same count, different vectors: the tracker is the identity.
        {[&] { (void)(v.begin() == copy.begin()); },
         "Cannot compare iterators from two different containers."},
        {[&] { (void)(v.begin() != copy.begin()); },
         "Cannot compare iterators from two different containers."},
        {[&] { (void)(v.begin() < copy.begin()); }, "Cannot compare iterators from different containers."},
        {[&] { (void)(v.end() - copy.begin()); }, "Cannot subtract iterators from two different containers."},
        // Either side of a subtraction may be the stale one.
        {[&] { (void)(stale - changed.begin()); }, kModified.c_str()},
        {[&] { (void)(changed.end() - stale); }, kModified.c_str()},
        // Jumps that would leave the range are refused instead of forming a wild position.
        {[&] { v.begin() += 4; }, "Cannot advance an iterator past end of range."},
        {[&] { v.end() -= -1; }, "Cannot advance an iterator past end of range."},
        {[&] { v.begin() += -1; }, "Cannot back up an iteartor before start of range."},
        {[&] { v.end() -= 4; }, "Cannot back up an iteartor before start of range."},
        {[&] { v.begin() += LONG_MIN; }, "Cannot back up an iteartor before start of range."},
        {[&] { v.begin() -= LONG_MIN; }, "Cannot advance an iterator past end of range."},
        {[&] { v.begin()[3]; }, "Iterator out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
    // The intermediate position is the end itself, which may be formed and stepped back from,
    // though not dereferenced.
    EXPECT_EQ(*(v.begin() + 3 - 1), sample<T>(3));
    EXPECT_EQ(v.end() - v.begin(), 3);
    EXPECT_EQ(v.begin()[1], sample<T>(2));
}

TYPED_TEST(CheckedIteratorOf, SortRunsThroughTheChecksWithoutCountingAsChange) {
    using T = TypeParam;
    // Large enough for the introsort path, not only insertion sort.
    Vector<T> numbers;
    std::vector<T> plain;
    // 7919 shares no factor with 1000, so the remainders run through each number from 0 to 999
    // once in scrambled order: 0, 919, 838 and so on. The largest product is about 7.9 million,
    // well inside int.
    for (int i = 0; i < 1000; i++) {
        numbers.add(sample<T>((i * 7919) % 1000));
        plain.push_back(sample<T>((i * 7919) % 1000));
    }
    // Sorting moves values between positions and leaves the count alone, so this iterator stays
    // valid and afterwards reads whatever landed in position 0.
    auto before = numbers.begin();
    std::sort(numbers.begin(), numbers.end(), std::greater<T>());
    std::sort(plain.begin(), plain.end(), std::greater<T>());
    EXPECT_EQ(contents(numbers), plain);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end(), std::greater<T>()));
    EXPECT_EQ(*before, plain[0]);

    const Vector<T>& view = numbers;
    // A mutable iterator converts to a constant one and keeps its tracker, or the comparison below
    // would report different containers.
    typename Vector<T>::const_iterator constant = numbers.begin();
    EXPECT_TRUE(constant == view.begin());
}

TEST(CheckedIterator, SortOrdersStringsByteByByte) {
    Vector<std::string> v{"b", "B", "a", "Zoo", "apple", "Apple"};
    auto before = v.begin();
    std::sort(v.begin(), v.end());
    // Capitals come first by byte value, and a string precedes the longer ones it begins, so "a"
    // stands before "apple".
    EXPECT_EQ(contents(v), (std::vector<std::string>{"Apple", "B", "Zoo", "a", "apple", "b"}));
    EXPECT_EQ(*before, "Apple");
}

TEST(VersionTracker, AssignmentAdvancesItsOwnCountAndCountWraps) {
    using veltramlib::collections::VersionTracker;
    VersionTracker a;
    VersionTracker b;
    b.update();
    b.update();
    a = b;
    // The target goes from 0 to 1 on its own count; the source's 2 is not taken over, unlike in
    // the copy constructor below.
    EXPECT_EQ(a.version(), 1);
    VersionTracker c(b);
    EXPECT_EQ(c.version(), 2);

    VersionTracker wrapping;
    // There is no shortcut to the limit here: the loop makes 2^31 - 1 calls, which dominates the
    // running time of this test when built without optimization.
    for (long i = 0; i < 0x7fffffffL; i++) {
        wrapping.update();
    }
    EXPECT_EQ(wrapping.version(), INT_MAX);
    wrapping.update();  // unsigned inside: no overflow for the sanitizer to catch
    EXPECT_EQ(wrapping.version(), INT_MIN);
}
