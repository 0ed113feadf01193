#pragma once
// Deque<T>: a double-ended queue; the library appends at the back and removes from the front, both in
// constant time without moving the other elements.

#include <deque>
#include <utility>

#include "checkediterator.h"
#include "errorexception.h"

template <typename T>
class Queue;

template <typename T>
class Deque {
public:
    Deque() = default;
    virtual ~Deque() = default;

    void enqueueBack(const T& value) {
        _elements.push_back(value);
        _version.update();
    }
    T dequeueFront() {
        if (_elements.empty()) {
            error("Deque::dequeueFront: Attempting to dequeue from an empty deque");
        }
        T front = std::move(_elements.front());
        _elements.pop_front();
        _version.update();
        return front;
    }
    // Removes every element; a change like any removal, also when already empty.
    void clear() {
        _elements.clear();
        _version.update();
    }

    int size() const { return static_cast<int>(_elements.size()); }
    bool isEmpty() const { return _elements.empty(); }

private:
    // A queue peeks at the front element, which the deque itself does not offer.
    friend class Queue<T>;

    std::deque<T> _elements;
    veltramlib::collections::VersionTracker _version;
};
