/*
 * Checks the map's key order, its lookup rules and which operations make a running iteration fail.
 * The failure tests run a lambda through messageOf, which yields the error text or "<no error>",
 * so one comparison covers both outcomes. Iterators are tied to one map and to its modification
 * count.
 */
#include "map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collectionsamples.h"
#include "errormessage.h"

TEST(Map, KeysRunInByteOrderCapitalsFirst) {
    Map<std::string, int> m;
    m.put("apple", 3);
    m.put("Zoo", 2);
    m.put("Apple", 1);
    const std::vector<std::string> order{"Apple", "Zoo", "apple"};
    EXPECT_EQ(walk(m), order);
    EXPECT_EQ(walk(m.keys()), order);
    EXPECT_EQ(walk(m.values()), (std::vector<int>{1, 2, 3}));
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    EXPECT_TRUE((Map<int, int>().keys().isEmpty()));
}

TEST(Map, LookUpsAndDefaults) {
    // The initializer list keeps the first value of a repeated key, whereas put replaces the value
    // already stored.
    Map<std::string, int> m{{"a", 1}, {"b", 2}, {"a", 9}};
    EXPECT_EQ(m.size(), 2);
    EXPECT_EQ(m.get("a"), 1);  // the first pair of a repeated key wins

    EXPECT_EQ(m.get("x"), 0);  // no insertion
    EXPECT_EQ(m.size(), 2);
    EXPECT_FALSE(m.containsKey("x"));

    m["x"] += 5;  // inserts a default value first
    EXPECT_EQ(m.get("x"), 5);
    m.put("x", 6);
    EXPECT_EQ(m["x"], 6);
    m.remove("a");
    m.remove("absent");
    EXPECT_EQ(walk(m.keys()), (std::vector<std::string>{"b", "x"}));
    m.clear();
    EXPECT_TRUE(m.isEmpty());

    Map<std::string, Vector<int>> lists;
    EXPECT_TRUE(lists.get("k").isEmpty());
    Map<int, const char*> pointers;
    // A value inserted by [] is value-initialized, so a new pointer entry is null and not
    // indeterminate.
    EXPECT_EQ(pointers[4], nullptr);
}

TEST(Map, OnlyAddingOrRemovingKeysInvalidatesIterators) {
    struct Case {
        const char* label;
        std::function<void(Map<std::string, int>&)> body;
        bool fails;
    };
    // What counts is the operation, not its effect: removing an absent key still invalidates
    // iterators, while overwriting a present value does not.
    const Case cases[] = {
        {"put on a present key", [](Map<std::string, int>& m) { m.put("b", 7); }, false},
        {"assign through [] to a present key", [](Map<std::string, int>& m) { m["c"] = 7; }, false},
        {"get of an absent key", [](Map<std::string, int>& m) { m.get("zz"); }, false},
        {"keys and values", [](Map<std::string, int>& m) { m.keys(), m.values(); }, false},
        {"put of a new key", [](Map<std::string, int>& m) { m.put("new", 1); }, true},
        {"reading an absent key with []", [](Map<std::string, int>& m) { (void)m["zz"]; }, true},
        {"remove of a present key", [](Map<std::string, int>& m) { m.remove("a"); }, true},
        {"remove of an absent key", [](Map<std::string, int>& m) { m.remove("zz"); }, true},
        {"clear", [](Map<std::string, int>& m) { m.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Map<std::string, int> m{{"a", 1}, {"b", 2}, {"c", 3}};
        int visits = 0;
        const std::string message = messageOf([&] {
            for (const std::string& key : m) {
                (void)key;
                visits++;
                c.body(m);
            }
        });
        EXPECT_EQ(message, c.fails ? kModified : "<no error>");
        // The change is noticed on the step to the next key, so the body has run once; an
        // undisturbed loop visits all three keys.
        EXPECT_EQ(visits, c.fails ? 1 : 3);
    }
}

TEST(Map, IteratorEndsAndIdentity) {
    Map<int, int> m{{1, 1}};
    Map<int, int> other(m);
    EXPECT_EQ(messageOf([&] { *m.end(); }), "Iterator out of range.");
    EXPECT_EQ(messageOf([&] { ++m.end(); }), "Cannot advance an iterator past end of range.");
    // Both maps hold equal contents and equal counts, so the container's identity has to decide
    // this.
    EXPECT_EQ(messageOf([&] { (void)(m.begin() == other.begin()); }),
              "Cannot compare iterators from two different containers.");
    auto it = m.begin();
    EXPECT_EQ(it.version(), other.begin().version());  // a copy takes over the count
    other = m;                                         // assignment advances it
    // Had the assignment copied the count, iterators taken from the target beforehand would still
    // look valid.
    EXPECT_NE(other.begin().version(), it.version());
}
