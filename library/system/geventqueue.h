#pragma once
// The two queues between the program and the GUI thread: closures on their way to the GUI thread (the
// function queue, served by QtGui::processEventFromQueue) and events that no listener took, waiting for the
// program to ask (the event queue, filtered by the event mask).
//
// A program hands over its work in bursts (line after line of output, shape after shape). Waking the GUI
// thread from its sleep costs far more than running a small closure, so once awake the GUI thread lingers:
// after each closure it keeps watching the queue for a moment and takes the next one without a signal, as
// the caller watches for its own closure's end before it blocks. The event loop is never kept longer than
// one slice.

#include "gevent.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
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
        // On the waiting caller's stack, which it leaves only once done is set; null for the asynchronous
        // form.
        Completion* completion = nullptr;
    };

    GEventQueue() = default;

    void append(QueuedFunction item);
    // Runs the queued closures, oldest first, each taken out of the queue before it runs (so that a nested
    // event loop inside it moves on to the next one instead of running it again). After each one it lingers
    // for the next, and it returns to the event loop when none comes in time or its slice is used up.
    void serveFunctions();
    // The front closure, or false: at once when one is queued, else watching the queue until lingerUntil.
    bool takeFunction(QueuedFunction& item, std::chrono::steady_clock::time_point lingerUntil);
    // Makes sure a signal is on its way while closures are queued; for the GUI thread leaving with work left.
    void signalIfQueued();
    // With the function-queue lock held for writing: whether the caller must emit eventReady, which then
    // counts as on its way. Nobody must while the GUI thread lingers or a signal is already on its way.
    bool claimSignal();
    static void runFunction(QueuedFunction& item);
    // What the toolkit posted while a closure ran (a widget shown later, a layout request, a repaint) is
    // delivered before the next closure runs, as it would be if the event loop had had its turn: a program
    // sees the same toolkit state after a hand-off whether the GUI thread lingered or not.
    void deliverPostedEvents();
    bool takeNextEvent(int mask, GEvent& event);

    std::deque<QueuedFunction> _functionQueue;
    // Written under the function-queue lock: whether the queue holds a closure. The lingering GUI thread
    // watches it without the lock, so that its watching never touches what the appender writes.
    std::atomic<bool> _functionsQueued{false};
    std::deque<GEvent> _eventQueue;
    // Read-write locks, not recursive. The standard ones rather than the toolkit's, so that thread checkers
    // see what they order.
    mutable std::shared_mutex _eventQueueLock;
    mutable std::shared_mutex _functionQueueLock;
    // Under the function-queue lock. A signal is on its way that no serving has taken yet: a closure appended
    // meanwhile is served by it and needs none of its own.
    bool _signalPending = false;
    // Under the function-queue lock. The GUI thread is watching the queue between two closures and takes a
    // new one without a signal.
    bool _guiLingering = false;
    // GUI thread only: the event-loop level at which deliverPostedEvents is delivering, or -1.
    int _deliveringAtLoopLevel = -1;
    std::atomic<int> _eventMask{0};
};

GEvent getNextEvent(int mask);
GEvent waitForEvent(int mask);
// Waits for mouse events until a MOUSE_CLICKED one arrives; the other mouse events taken meanwhile are lost.
GEvent waitForClick();
