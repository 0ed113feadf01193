/*
 * Checks that a queue returns strings in the order they were added, that peek leaves the front in
 * place, that each operation reports emptiness in its own words, and that a cleared queue can be
 * reused.
 */
#include "queue.h"

#include <gtest/gtest.h>

#include <string>

#include "errormessage.h"

TEST(Queue, FirstInFirstOutWithItsOwnMessages) {
    Queue<std::string> q;
    EXPECT_EQ(messageOf([&] { q.dequeue(); }), "Queue::dequeue: Attempting to dequeue an empty queue");
    EXPECT_EQ(messageOf([&] { q.peek(); }), "Queue::peek: Attempting to peek at an empty queue");
    q.enqueue("a");
    q.enqueue("b");
    q.enqueue("c");
    EXPECT_EQ(q.dequeue(), "a");
    EXPECT_EQ(q.peek(), "b");
    EXPECT_EQ(q.peek(), "b");
    EXPECT_EQ(q.size(), 2);
    q.clear();
    EXPECT_TRUE(q.isEmpty());
    q.enqueue("d");
    EXPECT_EQ(q.dequeue(), "d");
}
