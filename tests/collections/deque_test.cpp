/*
 * Checks that a Deque serves elements in arrival order and that dequeuing from an empty one
 * reports an error.
 */
#include "deque.h"

#include <gtest/gtest.h>

#include "errormessage.h"

TEST(Deque, EnqueuesAtTheBackAndDequeuesFromTheFront) {
    Deque<int> d;
    EXPECT_EQ(messageOf([&] { d.dequeueFront(); }),
              "Deque::dequeueFront: Attempting to dequeue from an empty deque");
    d.enqueueBack(1);
    d.enqueueBack(2);
    EXPECT_EQ(d.dequeueFront(), 1);
    EXPECT_EQ(d.size(), 1);
}
