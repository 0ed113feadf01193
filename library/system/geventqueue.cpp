#include "geventqueue.h"

#include "errorexception.h"
#include "gthread.h"

#include <chrono>
#include <mutex>

namespace {

const double POLL_MS = 1;

// Before its first 1 ms sleep a waiting caller yields for up to this long: the GUI thread usually answers
// within tens of microseconds, and a whole sleep would cost more than the hand-off itself.
const auto YIELD_BEFORE_SLEEPING = std::chrono::microseconds(200);

}  // namespace

GEventQueue* GEventQueue::instance() {
    static GEventQueue* const queue = new GEventQueue();
    return queue;
}

void GEventQueue::append(QueuedFunction item) {
    {
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        _functionQueue.push_back(std::move(item));
    }
    emit eventReady();
}

void GEventQueue::runOnQtGuiThreadSync(std::function<void()> func) {
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        func();  // waiting here for the GUI thread would wait for ever
        return;
    }
    auto completion = std::make_shared<Completion>();
    append({std::move(func), completion});

    const auto yieldUntil = std::chrono::steady_clock::now() + YIELD_BEFORE_SLEEPING;
    GThread* self = GThread::getCurrentThread();
    while (!completion->done.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() < yieldUntil) {
            self->yield();
        } else {
            self->sleep(POLL_MS);
        }
    }
    if (completion->error) {
        std::rethrow_exception(completion->error);
    }
}

void GEventQueue::runOnQtGuiThreadAsync(std::function<void()> func) {
    append({std::move(func), nullptr});
}

bool GEventQueue::runNextFunction() {
    QueuedFunction item;
    {
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        if (_functionQueue.empty()) {
            return false;
        }
        item = std::move(_functionQueue.front());
        _functionQueue.pop_front();
    }
    if (!item.completion) {
        // Nobody waits for an asynchronous closure: its error goes on into the event loop.
        item.func();
        return true;
    }
    try {
        item.func();
    } catch (...) {
        item.completion->error = std::current_exception();
    }
    item.completion->done.store(true, std::memory_order_release);
    return true;
}

std::function<void()> GEventQueue::peek() {
    std::shared_lock<std::shared_mutex> lock(_functionQueueLock);
    if (_functionQueue.empty()) {
        lock.unlock();
        error("Queue::peek: Attempting to peek at an empty queue");
    }
    return _functionQueue.front().func;
}

std::function<void()> GEventQueue::dequeue() {
    std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
    if (_functionQueue.empty()) {
        lock.unlock();
        error("Queue::dequeue: Attempting to dequeue an empty queue");
    }
    QueuedFunction item = std::move(_functionQueue.front());
    _functionQueue.pop_front();
    lock.unlock();
    // A caller waiting for this closure would otherwise wait for ever.
    if (item.completion) {
        item.completion->done.store(true, std::memory_order_release);
    }
    return item.func;
}

bool GEventQueue::isEmpty() const {
    std::shared_lock<std::shared_mutex> lock(_functionQueueLock);
    return _functionQueue.empty();
}

void GEventQueue::enqueueEvent(const GEvent& event) {
    if (!isAcceptingEvent(event)) {
        return;
    }
    // The toolkit event the record was made from is freed when its handler returns, long before the program
    // takes the copy: the copy does without it.
    GEvent copy = event;
    copy.setInternalEvent(nullptr);
    std::unique_lock<std::shared_mutex> lock(_eventQueueLock);
    _eventQueue.push_back(std::move(copy));
}

bool GEventQueue::takeNextEvent(int mask, GEvent& event) {
    {
        std::shared_lock<std::shared_mutex> lock(_eventQueueLock);
        if (_eventQueue.empty()) {
            return false;
        }
    }
    std::unique_lock<std::shared_mutex> lock(_eventQueueLock);
    while (!_eventQueue.empty()) {
        GEvent front = std::move(_eventQueue.front());
        _eventQueue.pop_front();
        if ((front.getEventClass() & mask) != 0) {
            event = std::move(front);
            return true;
        }
    }
    return false;
}

GEvent GEventQueue::getNextEvent(int mask) {
    setEventMask(mask);
    GEvent event;
    if (takeNextEvent(mask, event)) {
        return event;
    }
    return GEvent();
}

GEvent GEventQueue::waitForEvent(int mask) {
    setEventMask(mask);
    GEvent event;
    while (!takeNextEvent(mask, event)) {
        GThread::getCurrentThread()->sleep(POLL_MS);
    }
    return event;
}

int GEventQueue::getEventMask() const {
    return _eventMask.load(std::memory_order_relaxed);
}

void GEventQueue::setEventMask(int mask) {
    _eventMask.store(mask, std::memory_order_relaxed);
}

bool GEventQueue::isAcceptingEvent(int eventClass) const {
    return (eventClass & getEventMask()) != 0;
}

bool GEventQueue::isAcceptingEvent(const GEvent& event) const {
    return isAcceptingEvent(event.getEventClass());
}

GEvent getNextEvent(int mask) {
    return GEventQueue::instance()->getNextEvent(mask);
}

GEvent waitForEvent(int mask) {
    return GEventQueue::instance()->waitForEvent(mask);
}

GEvent waitForClick() {
    while (true) {
        GEvent event = waitForEvent(MOUSE_EVENT);
        if (event.getType() == MOUSE_CLICKED) {
            return event;
        }
    }
}
