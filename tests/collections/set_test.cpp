/*
 * Checks a set's sorted order, its handling of duplicates and which calls disturb a running
 * iteration. The three loops share one set, so their order matters: the first two leave 3, 7 and 9
 * in it, and the last adds 103 before it fails.
 */
#include "set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collectionsamples.h"
#include "errormessage.h"

TEST(Set, OrderFirstAndCountRules) {
    Set<int> s;
    EXPECT_EQ(messageOf([&] { s.first(); }), "Set::first: set is empty");
    s.add(7);
    s.add(3);
    s.add(9);
    s.add(3);
    EXPECT_EQ(s.first(), 3);
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(walk(s), (std::vector<int>{3, 7, 9}));
    EXPECT_TRUE(s.contains(9));
    EXPECT_FALSE(s.contains(4));

    // Adding an element already held is no change; removing one never held is.
    EXPECT_EQ(messageOf([&] {
                  for (int x : s) {
                      s.add(x);
                  }
              }),
              "<no error>");
    EXPECT_EQ(messageOf([&] {
                  for (int x : s) {
                      s.remove(x + 100);
                  }
              }),
              kModified);
    EXPECT_EQ(messageOf([&] {
                  for (int x : s) {
                      s.add(x + 100);
                  }
              }),
              kModified);
    s.remove(3);
    // The smallest element is found anew after the removal, so 7 takes the place of 3.
    EXPECT_EQ(s.first(), 7);

    Set<std::string> words;
    words.add("b");
    words.add("B");
    words.add("a");
    // Strings compare by byte, which puts the capital B (0x42) before a (0x61).
    EXPECT_EQ(walk(words), (std::vector<std::string>{"B", "a", "b"}));
}
