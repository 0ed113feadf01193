#include "vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "errormessage.h"

namespace {

template <typename T>
std::vector<T> contents(const Vector<T>& v) {
    std::vector<T> out;
    for (int i = 0; i < v.size(); i++) {
        out.push_back(v.get(i));
    }
    return out;
}

}  // namespace

TEST(Vector, IndexMessagesNameOperationAndRange) {
    Vector<int> empty;
    Vector<int> one{7};
    Vector<int> three{1, 2, 3};
    Vector<int> five{1, 2, 3, 4, 5};
    Vector<int> seven{1, 2, 3, 4, 5, 6, 7};
    struct Case {
        std::function<void()> call;
        const char* want;
    };
    const Case cases[] = {
        {[&] { five[5]; }, "Vector::operator []: index of 5 is outside of valid range [0..4]"},
        {[&] { one.get(1); }, "Vector::get: index of 1 is outside of valid range [0]"},
        {[&] { empty.get(0); }, "Vector::get: index of 0 is outside of valid range  (empty vector)"},
        {[&] { three.insert(4, 9); }, "Vector::insert: index of 4 is outside of valid range [0..3]"},
        {[&] { empty.insert(1, 9); }, "Vector::insert: index of 1 is outside of valid range  (empty vector)"},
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
        {[] { Vector<int>(-1, 0); }, "Cannot create a Vector with a negative number of elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
    // Failed operations leave the vectors as they were.
    EXPECT_EQ(contents(three), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Vector, EditsAndSubLists) {
    Vector<std::string> v{"a", "b", "c"};
    v.insert(3, "d");  // index size appends
    v.insert(0, "start");
    v += "e";
    EXPECT_EQ(v.remove(1), "a");
    EXPECT_EQ(v[1], "b");  // the next element moved into the removed one's place
    EXPECT_EQ(contents(v), (std::vector<std::string>{"start", "b", "c", "d", "e"}));
    EXPECT_EQ(contents(v.subList(1, 3)), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(v.subList(5, 0).isEmpty());

    Vector<int> filled(3, 4);
    EXPECT_EQ(contents(filled), (std::vector<int>{4, 4, 4}));
    EXPECT_TRUE(Vector<int>(0, 7).isEmpty());

    // Inserting an element of the vector itself copies it before the storage moves.
    Vector<std::string> self{"x"};
    for (int i = 0; i < 20; i++) {
        self.insert(0, self[0]);
    }
    EXPECT_EQ(self.size(), 21);
    EXPECT_EQ(self[20], "x");
}

TEST(Vector, ChangesInsideRangeForAreCaught) {
    struct Case {
        const char* label;
        std::function<void(Vector<int>&, int)> body;
    };
    const Case cases[] = {
        {"add on the last element",
         [](Vector<int>& v, int x) {
             if (x == 3)
                 v.add(4);
         }},
        {"insert", [](Vector<int>& v, int) { v.insert(0, 0); }},
        {"remove", [](Vector<int>& v, int) { v.remove(0); }},
        {"clear", [](Vector<int>& v, int) { v.clear(); }},
        {"self-assignment", [](Vector<int>& v, int) { v = v; }},
        {"operator+=", [](Vector<int>& v, int) { v += 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Vector<int> v{1, 2, 3};
        EXPECT_EQ(messageOf([&] {
                      for (int x : v) {
                          c.body(v, x);
                      }
                  }),
                  kModified);
    }

    // Writing elements, reading and sub-lists are not modifications.
    Vector<int> v{1, 2, 3};
    for (int x : v) {
        v[0] = x;
        v.subList(0, 1);
    }
    EXPECT_EQ(v[0], 3);

    int visits = 0;
    for (int x : Vector<int>()) {
        visits += x + 1;
    }
    EXPECT_EQ(visits, 0);
}

TEST(Vector, AddAllOfItselfStopsAfterFirstAppend) {
    Vector<int> v{1, 2};
    Vector<int> other{3, 4};
    v.addAll(other);
    EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(messageOf([&] { v.addAll(v); }), kModified);
    EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4, 1}));
}

TEST(Vector, CopyTakesOverCountAssignmentAdvancesIt) {
    Vector<int> v{1, 2};
    v.add(3);
    Vector<int> copy(v);
    EXPECT_EQ(copy.begin().version(), v.begin().version());
    auto it = copy.begin();
    copy = v;
    EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(messageOf([&] { ++it; }), kModified);
    // Comparisons keep working on a stale iterator; only steps and dereferences report the change.
    EXPECT_NO_THROW((void)(it != copy.end()));
    EXPECT_EQ(messageOf([&] { *it; }), kModified);
}

TEST(CheckedIterator, MessagesOfEveryOperation) {
    Vector<int> v{1, 2, 3};
    Vector<int> copy(v);
    Vector<int>::iterator none;
    const Vector<int>::iterator some = v.begin();
    struct Case {
        std::function<void()> call;
        const char* want;
    };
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
    EXPECT_EQ(*(v.begin() + 3 - 1), 3);
    EXPECT_EQ(v.end() - v.begin(), 3);
    EXPECT_EQ(v.begin()[1], 2);
}

TEST(CheckedIterator, SortRunsThroughTheChecksWithoutCountingAsChange) {
    Vector<std::string> v{"b", "B", "a", "Zoo", "apple", "Apple"};
    auto before = v.begin();
    std::sort(v.begin(), v.end());
    EXPECT_EQ(contents(v), (std::vector<std::string>{"Apple", "B", "Zoo", "a", "apple", "b"}));
    EXPECT_EQ(*before, "Apple");

    // Large enough for the introsort path, not only insertion sort.
    Vector<int> numbers;
    for (int i = 0; i < 1000; i++) {
        numbers.add((i * 7919) % 1000);
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end(), std::greater<int>()));
    EXPECT_EQ(numbers[0], 999);

    const Vector<int>& view = numbers;
    Vector<int>::const_iterator constant = numbers.begin();
    EXPECT_TRUE(constant == view.begin());
}

TEST(VersionTracker, AssignmentAdvancesItsOwnCountAndCountWraps) {
    using veltramlib::collections::VersionTracker;
    VersionTracker a;
    VersionTracker b;
    b.update();
    b.update();
    a = b;
    EXPECT_EQ(a.version(), 1);
    VersionTracker c(b);
    EXPECT_EQ(c.version(), 2);

    VersionTracker wrapping;
    for (long i = 0; i < 0x7fffffffL; i++) {
        wrapping.update();
    }
    EXPECT_EQ(wrapping.version(), INT_MAX);
    wrapping.update();  // unsigned inside: no overflow for the sanitizer to catch
    EXPECT_EQ(wrapping.version(), INT_MIN);
}
