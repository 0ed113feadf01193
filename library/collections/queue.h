#pragma once
// Queue<T>: first in, first out, built on a Deque whose modification count is the queue's.

#include "deque.h"
#include "errorexception.h"

template <typename T>
class Queue {
public:
    Queue() = default;
    virtual ~Queue() = default;

    void enqueue(const T& value) { _deque.enqueueBack(value); }
    // The emptiness tests are the queue's own, so a queue user never sees the deque's message.
    T dequeue() {
        if (_deque.isEmpty()) {
            error("Queue::dequeue: Attempting to dequeue an empty queue");
        }
        return _deque.dequeueFront();
    }
    // A copy of the oldest element, which stays in the queue.
    T peek() {
        if (_deque.isEmpty()) {
            error("Queue::peek: Attempting to peek at an empty queue");
        }
        return _deque._elements.front();
    }
    void clear() { _deque.clear(); }

    int size() const { return _deque.size(); }
    bool isEmpty() const { return _deque.isEmpty(); }

private:
    Deque<T> _deque;
};
