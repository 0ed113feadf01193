#include "geventqueue.h"

#include "errorexception.h"
#include "gthread.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const double POLL_MS = 1;

// Before blocking, a waiting caller watches its flag for up to this long: the GUI thread usually answers
// within tens of microseconds, and going to sleep and being woken costs more than that on a busy machine.
const auto WATCH_BEFORE_BLOCKING = std::chrono::microseconds(200);

// The GUI thread's side of the same bet: after a closure it watches the queue this long for the caller's next
// one (a program that hands over work in a burst comes back within microseconds), ...
const auto LINGER_AFTER_CLOSURE = std::chrono::microseconds(200);
// ... but it never keeps serving past this slice without giving the event loop a turn.
const auto SERVING_SLICE = std::chrono::milliseconds(10);

// Of both waits, the first part spins on the core (see watchUntil), looking this many times between two
// readings of the clock.
const auto SPIN_BEFORE_YIELDING = std::chrono::microseconds(50);
const int LOOKS_BETWEEN_CLOCK_READINGS = 16;

// One wake-up for every blocked caller (there is rarely more than one): each goes back to sleep unless its
// own closure is done. Never destroyed, like the queue: a caller may still be waiting while the process ends,
// and destroying a condition variable that has waiters can block the exit.
std::mutex& completionLock() {
    static std::mutex& lock = *new std::mutex();
    return lock;
}

std::condition_variable& completionWake() {
    static std::condition_variable& wake = *new std::condition_variable();
    return wake;
}

// The callers blocked on the wake, or about to block. In a burst nobody is: the caller is still watching
// its flag when the GUI thread sets it, and the GUI thread then takes no lock and wakes nobody. Both sides
// write their own variable and then read the other's, all sequentially consistent, so at least one of them
// sees the other's write: either the GUI thread wakes the caller, or the caller finds its flag set before
// it sleeps.
std::atomic<int>& blockedCallers() {
    static std::atomic<int>& count = *new std::atomic<int>(0);
    return count;
}

void markDone(std::atomic<bool>& done) {
    done.store(true, std::memory_order_seq_cst);
    if (blockedCallers().load(std::memory_order_seq_cst) > 0) {
        // Under the lock, so that a caller between its check and its sleep is already asleep when woken.
        std::lock_guard<std::mutex> lock(completionLock());
        completionWake().notify_all();
    }
}

void blockUntilDone(const std::atomic<bool>& done) {
    blockedCallers().fetch_add(1, std::memory_order_seq_cst);
    {
        std::unique_lock<std::mutex> lock(completionLock());
        completionWake().wait(lock, [&done]() { return done.load(std::memory_order_seq_cst); });
    }
    blockedCallers().fetch_sub(1, std::memory_order_seq_cst);
}

// Tells the processor that this thread is spinning, so that it spends less and yields its core's other
// hardware thread.
inline void relaxWhileSpinning() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Watches the flag until it is set (true) or the time has come (false). The first stretch spins on the
// core: a yield to the operating system hands the core to any other runnable process, and on a busy
// machine that costs a whole time slice, milliseconds, where the other side answers within microseconds.
// Only then does it yield between looks, and with a single core it never spins (the other side could not
// run meanwhile).
bool watchUntil(const std::atomic<bool>& flag, std::chrono::steady_clock::time_point until) {
    static const bool spinning = std::thread::hardware_concurrency() > 1;
    const auto spinUntil = std::min(until, std::chrono::steady_clock::now() + SPIN_BEFORE_YIELDING);
    while (true) {
        for (int look = 0; look < LOOKS_BETWEEN_CLOCK_READINGS; look++) {
            if (flag.load(std::memory_order_acquire)) {
                return true;
            }
            relaxWhileSpinning();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) {
            return flag.load(std::memory_order_acquire);
        }
        if (!spinning || now >= spinUntil) {
            std::this_thread::yield();
        }
    }
}

}  // namespace

GEventQueue* GEventQueue::instance() {
    static GEventQueue* const queue = new GEventQueue();
    return queue;
}

void GEventQueue::append(QueuedFunction item) {
    bool signal = false;
    {
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        _functionQueue.push_back(std::move(item));
        _functionsQueued.store(true, std::memory_order_release);
        signal = claimSignal();
    }
    if (signal) {
        emit eventReady();
    }
}

void GEventQueue::signalIfQueued() {
    bool signal = false;
    {
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        signal = claimSignal();
    }
    if (signal) {
        emit eventReady();
    }
}

bool GEventQueue::claimSignal() {
    const bool signal = !_functionQueue.empty() && !_guiLingering && !_signalPending;
    _signalPending = _signalPending || signal;
    return signal;
}

void GEventQueue::runOnQtGuiThreadSync(std::function<void()> func) {
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        func();  // waiting here for the GUI thread would wait for ever
        return;
    }
    Completion completion;
    append({std::move(func), &completion});

    // Then it blocks until the GUI thread wakes it: a fixed sleep between polls would add up to a whole
    // sleep to every call that takes longer than the watching, which a burst of calls (a program printing
    // line after line) pays on every call.
    if (!watchUntil(completion.done, std::chrono::steady_clock::now() + WATCH_BEFORE_BLOCKING)) {
        blockUntilDone(completion.done);
    }
    if (completion.error) {
        std::rethrow_exception(completion.error);
    }
}

void GEventQueue::runOnQtGuiThreadAsync(std::function<void()> func) {
    append({std::move(func), nullptr});
}

void GEventQueue::serveFunctions() {
    if (_deliveringAtLoopLevel == QThread::currentThread()->loopLevel()) {
        // Delivered between two closures of a serving that goes on at once: the signal is taken, the serving
        // sees what it was for. (A nested event loop of a posted event's own serves as usual.)
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        _signalPending = false;
        return;
    }
    const auto sliceEnd = std::chrono::steady_clock::now() + SERVING_SLICE;
    {
        // The signal that brought the GUI thread here is taken: a closure appended from now on either is
        // seen by this serving or signals again.
        std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
        _signalPending = false;
    }
    // A nested event loop may have served the closure this signal was for: then only the short wait.
    auto lingerUntil = std::min(std::chrono::steady_clock::now() + LINGER_AFTER_CLOSURE, sliceEnd);
    QueuedFunction item;
    while (takeFunction(item, lingerUntil)) {
        try {
            runFunction(item);
        } catch (...) {
            signalIfQueued();  // the closures behind it must not wait for the next append
            throw;
        }
        item = QueuedFunction();
        deliverPostedEvents();
        // Measured from the end of the closure, so that a slow closure never lengthens the wait; never past
        // the slice, so the event loop (painting, input) comes round again within it.
        const auto now = std::chrono::steady_clock::now();
        if (now >= sliceEnd) {
            signalIfQueued();
            return;
        }
        lingerUntil = std::min(now + LINGER_AFTER_CLOSURE, sliceEnd);
    }
}

bool GEventQueue::takeFunction(QueuedFunction& item, std::chrono::steady_clock::time_point lingerUntil) {
    bool lingering = false;
    while (true) {
        {
            std::unique_lock<std::shared_mutex> lock(_functionQueueLock);
            if (!_functionQueue.empty()) {
                item = std::move(_functionQueue.front());
                _functionQueue.pop_front();
                _functionsQueued.store(!_functionQueue.empty(), std::memory_order_release);
                _guiLingering = false;  // while the closure runs, appends signal (a nested loop serves them)
                return true;
            }
            if (lingering && std::chrono::steady_clock::now() >= lingerUntil) {
                _guiLingering = false;  // decided under the lock: an append after this signals
                return false;
            }
            _guiLingering = true;
        }
        lingering = true;
        // Without the lock, so that the appender's writing lock is not held up while the GUI thread watches.
        watchUntil(_functionsQueued, lingerUntil);
    }
}

void GEventQueue::deliverPostedEvents() {
    const int outer = _deliveringAtLoopLevel;
    _deliveringAtLoopLevel = QThread::currentThread()->loopLevel();
    try {
        QCoreApplication::sendPostedEvents();
    } catch (...) {
        _deliveringAtLoopLevel = outer;
        throw;
    }
    _deliveringAtLoopLevel = outer;
}

void GEventQueue::runFunction(QueuedFunction& item) {
    if (!item.completion) {
        // Nobody waits for an asynchronous closure: its error goes on into the event loop.
        item.func();
        return;
    }
    try {
        item.func();
    } catch (...) {
        item.completion->error = std::current_exception();
    }
    markDone(item.completion->done);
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
    _functionsQueued.store(!_functionQueue.empty(), std::memory_order_release);
    lock.unlock();
    // A caller waiting for this closure would otherwise wait for ever.
    if (item.completion) {
        markDone(item.completion->done);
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
