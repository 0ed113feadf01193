#pragma once
// The two queues between the program and the GUI thread: closures on their way to the GUI thread (the
// function queue, drained by QtGui::processEventFromQueue, one closure per eventReady signal) and events that
// no listener took, waiting for the program to ask (the event queue, filtered by the event mask).

#include "gevent.h"

#include <QObject>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <shared_mutex>

class GEventQueue : public QObject {
    Q_OBJECT

public:
    // The singleton, never destroyed (other threads may still poll it while the process ends).
    static GEventQueue* instance();

    // Appends the closure, signals the GUI thread and polls until this closure has run there; an error the
    // closure raised is raised again on the calling thread. On the GUI thread itself it runs the closure.
    void runOnQtGuiThreadSync(std::function<void()> func);
    // Appends the closure and signals, without waiting.
    void runOnQtGuiThreadAsync(std::function<void()> func);

    // A copy of the front closure; raises "Queue::peek: Attempting to peek at an empty queue" when empty.
    std::function<void()> peek();
    // Removes and returns the front closure; raises "Queue::dequeue: Attempting to dequeue an empty queue".
    std::function<void()> dequeue();
    bool isEmpty() const;

    // Keeps a copy when the event's class is in the mask at this moment; the copy holds no toolkit event.
    void enqueueEvent(const GEvent& event);
    // Sets the mask (it stays in force) and returns the first queued event of a class in it, discarding the
    // ones before it; the empty event (class NULL_EVENT) when there is none.
    GEvent getNextEvent(int mask);
    // Sets the mask and polls every 1 ms until a queued event of a class in it arrives.
    GEvent waitForEvent(int mask);
    int getEventMask() const;
    void setEventMask(int mask);
    bool isAcceptingEvent(int eventClass) const;
    bool isAcceptingEvent(const GEvent& event) const;

signals:
    void eventReady();

private:
    friend class QtGui;

    // What a synchronous caller waits on: set by the GUI thread once its own closure has run.
    struct Completion {
        std::atomic<bool> done{false};
        std::exception_ptr error;
    };

    struct QueuedFunction {
        std::function<void()> func;
        std::shared_ptr<Completion> completion;  // null for the asynchronous form
    };

    GEventQueue() = default;

    void append(QueuedFunction item);
    // Takes the front closure out of the queue (so that a nested event loop inside it moves on to the next
    // one instead of running it again) and runs it; false when the queue was empty.
    bool runNextFunction();
    bool takeNextEvent(int mask, GEvent& event);

    std::deque<QueuedFunction> _functionQueue;
    std::deque<GEvent> _eventQueue;
    // Read-write locks, not recursive. The standard ones rather than the toolkit's, so that thread checkers
    // see what they order.
    mutable std::shared_mutex _eventQueueLock;
    mutable std::shared_mutex _functionQueueLock;
    std::atomic<int> _eventMask{0};
};

GEvent getNextEvent(int mask);
GEvent waitForEvent(int mask);
// Waits for mouse events until a MOUSE_CLICKED one arrives; the other mouse events taken meanwhile are lost.
GEvent waitForClick();
