#include "errorexception.h"
#include "geventqueue.h"
#include "gthread.h"
#include "guitest.h"
#include "qtgui.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// ---- hand-off of closures to the GUI thread ----

TEST(Handoff, ClosuresFromSeveralThreadsRunInAppendOrderAndEachCallerWaitsForItsOwn) {
    const int THREADS = 4;
    const int CALLS = 150;
    // Touched only on the GUI thread.
    std::vector<std::pair<int, int>> ran;
    int perThread[THREADS] = {};
    std::atomic<int> failures{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; t++) {
        threads.emplace_back([&, t]() {
            for (int i = 0; i < CALLS; i++) {
                if (i % 3 == 0) {
                    GThread::runOnQtGuiThreadAsync([&, t, i]() {
                        ran.emplace_back(t, i);
                        perThread[t]++;
                    });
                } else {
                    GThread::runOnQtGuiThread([&, t, i]() {
                        ran.emplace_back(t, i);
                        perThread[t]++;
                    });
                    // Returned only after this closure, and so every earlier one of this thread, has run.
                    if (perThread[t] != i + 1) {
                        failures++;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    guitest::onGui([&]() {
        ASSERT_EQ(ran.size(), static_cast<size_t>(THREADS * CALLS));
        int next[THREADS] = {};
        for (const auto& [t, i] : ran) {
            EXPECT_EQ(i, next[t]) << "thread " << t;
            next[t] = i + 1;
        }
    });
}

TEST(Handoff, ClosuresOfTwoThreadsRunInTheOrderTheyWereAppended) {
    std::vector<std::string> order;  // GUI thread only
    GThread::runOnQtGuiThreadAsync([&]() { order.push_back("program"); });
    std::thread helper([&]() { GThread::runOnQtGuiThread([&]() { order.push_back("helper"); }); });
    helper.join();
    GThread::runOnQtGuiThread([&]() { order.push_back("program again"); });
    EXPECT_EQ(order, (std::vector<std::string>{"program", "helper", "program again"}));
}

TEST(Handoff, ClosureRunningANestedEventLoopRunsOnceAndLosesNothing) {
    int outerRuns = 0;
    int innerRuns = 0;
    bool timedOut = false;
    GThread::runOnQtGuiThread([&]() {
        outerRuns++;
        QEventLoop loop;  // as a modal dialog does
        QTimer::singleShot(10000, &loop, [&]() {
            timedOut = true;
            loop.quit();
        });
        // While this closure is still running, another thread hands over work and waits for it: it must run
        // inside the nested loop, and its caller must not wait for this outer closure.
        std::thread helper([&]() {
            GThread::runOnQtGuiThread([&]() { innerRuns++; });
            GThread::runOnQtGuiThreadAsync([&]() { loop.quit(); });
        });
        loop.exec();
        helper.join();
    });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 1);
    EXPECT_TRUE(GEventQueue::instance()->isEmpty());
}

// Callers that go to sleep (their closure outlasts the watching before it) beside callers that never do,
// closures of every length between them, and a closure whose error must come back: every caller is woken
// for its own closure, with its own result. A lost wake-up hangs here.
TEST(Handoff, CallersThatSleepAreWokenForTheirOwnClosureAmongOthersThatDoNot) {
    struct Caller {
        std::chrono::microseconds busy;  // how long each of its closures keeps the GUI thread
        int calls;
    };
    const Caller callers[] = {{std::chrono::microseconds(0), 600},
                              {std::chrono::microseconds(5), 300},
                              {std::chrono::microseconds(400), 40},
                              {std::chrono::microseconds(2000), 10}};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (const Caller& caller : callers) {
        threads.emplace_back([&failures, caller]() {
            for (int i = 0; i < caller.calls; i++) {
                int answer = -1;
                const bool raises = i % 7 == 3;
                try {
                    GThread::runOnQtGuiThread([&answer, caller, i, raises]() {
                        const auto until = std::chrono::steady_clock::now() + caller.busy;
                        while (std::chrono::steady_clock::now() < until) {
                        }
                        if (raises) {
                            throw std::runtime_error(std::to_string(i));
                        }
                        answer = i;
                    });
                    failures += raises || answer != i ? 1 : 0;
                } catch (const std::runtime_error& ex) {
                    failures += raises && ex.what() == std::to_string(i) ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
}

// Once awake, the GUI thread takes the next closures of a burst without being signalled for each.
TEST(Handoff, ABurstOfHandOffsSignalsTheGuiThreadFarLessThanOncePerClosure) {
    const int CALLS = 500;
    std::atomic<int> signalled{0};
    const QMetaObject::Connection counting =
        QObject::connect(GEventQueue::instance(), &GEventQueue::eventReady, [&signalled]() { signalled++; });
    int ran = 0;  // GUI thread only
    for (int i = 0; i < CALLS; i++) {
        if (i % 5 == 0) {
            GThread::runOnQtGuiThreadAsync([&ran]() { ran++; });
        } else {
            GThread::runOnQtGuiThread([&ran]() { ran++; });
        }
    }
    GThread::runOnQtGuiThread([]() {});
    QObject::disconnect(counting);
    EXPECT_EQ(ran, CALLS);
    EXPECT_LT(signalled.load(), CALLS / 2);
}

// Serving never keeps the event loop from its turn, even when the function queue never runs dry: here each
// closure queues the next before it ends, until a timer, which only the event loop's own turn fires, has
// fired.
TEST(Handoff, TheEventLoopGetsItsTurnWhileTheQueueNeverRunsDry) {
    std::atomic<bool> fired{false};
    std::atomic<bool> chainEnded{false};
    std::atomic<bool> gaveUp{false};
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::function<void()> next;  // GUI thread only
    next = [&]() {
        if (!fired && std::chrono::steady_clock::now() < giveUpAt) {
            GEventQueue::instance()->runOnQtGuiThreadAsync(next);
        } else {
            gaveUp = !fired;
            chainEnded = true;
        }
    };
    QTimer* timer = nullptr;  // GUI thread only
    GThread::runOnQtGuiThread([&]() {
        timer = new QTimer();
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [&fired]() { fired = true; });
        timer->start(0);
        GEventQueue::instance()->runOnQtGuiThreadAsync(next);
    });
    EXPECT_TRUE(guitest::waitUntil([&chainEnded]() { return chainEnded.load(); }, 20000));
    EXPECT_FALSE(gaveUp);
    guitest::onGui([&timer]() { delete timer; });
}

// A closure handed over from inside a closure that runs a nested event loop, by a thread that then ends
// while more of its closures wait: everything runs, once, in order.
TEST(Handoff, AThreadThatEndsWithClosuresQueuedLosesNone) {
    std::vector<int> ran;  // GUI thread only
    GThread::runOnQtGuiThread([&ran]() {
        QEventLoop loop;
        std::thread helper([&ran, &loop]() {
            for (int i = 0; i < 100; i++) {
                GThread::runOnQtGuiThreadAsync([&ran, i]() { ran.push_back(i); });
            }
            GThread::runOnQtGuiThreadAsync([&loop]() { loop.quit(); });
        });
        helper.join();  // ended before any of its closures has run
        loop.exec();
    });
    std::vector<int> want(100);
    for (int i = 0; i < 100; i++) {
        want[i] = i;
    }
    EXPECT_EQ(guitest::onGui([&ran]() { return ran; }), want);
}

TEST(Handoff, ErrorOfAClosureIsRaisedAgainOnTheCallersThread) {
    try {
        GThread::runOnQtGuiThread([]() { error("boom on the GUI thread"); });
        ADD_FAILURE() << "no error came back";
    } catch (const ErrorException& ex) {
        EXPECT_EQ(ex.getMessage(), "boom on the GUI thread");
    }
    EXPECT_THROW(GThread::runOnQtGuiThread([]() { throw std::out_of_range("x"); }), std::out_of_range);
    EXPECT_THROW(GThread::runOnQtGuiThread(std::function<void()>()), std::bad_function_call);
    EXPECT_THROW(guitest::onGui([]() -> int { throw std::runtime_error("from onGui"); }), std::runtime_error);
    // The GUI thread goes on serving.
    EXPECT_EQ(guitest::onGui([]() { return 7; }), 7);
}

TEST(Handoff, OnTheGuiThreadBothFormsRunAtOnce) {
    std::vector<int> order;
    guitest::onGui([&]() {
        order.push_back(1);
        GThread::runOnQtGuiThread([&]() { order.push_back(2); });
        GThread::runOnQtGuiThreadAsync([&]() { order.push_back(3); });
        GEventQueue::instance()->runOnQtGuiThreadSync([&]() { order.push_back(4); });
        order.push_back(5);
        EXPECT_THROW(GThread::runOnQtGuiThread([]() { error("direct"); }), ErrorException);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Handoff, EmptyFunctionQueue) {
    GEventQueue* queue = GEventQueue::instance();
    guitest::onGui([]() { QtGui::instance()->processEventFromQueue(); });  // nothing to run: no error
    try {
        queue->peek();
        ADD_FAILURE();
    } catch (const ErrorException& ex) {
        EXPECT_EQ(ex.getMessage(), "Queue::peek: Attempting to peek at an empty queue");
    }
    try {
        queue->dequeue();
        ADD_FAILURE();
    } catch (const ErrorException& ex) {
        EXPECT_EQ(ex.getMessage(), "Queue::dequeue: Attempting to dequeue an empty queue");
    }
    EXPECT_TRUE(queue->isEmpty());  // the lock was released
    GThread::runOnQtGuiThread([]() {});
}

// ---- event queue and mask ----

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue = GEventQueue::instance();
        queue->getNextEvent(0);
    }
    void TearDown() override { queue->getNextEvent(0); }

    static GEvent event(EventClass eventClass, EventType type, const std::string& name) {
        return GEvent(eventClass, type, name);
    }

    GEventQueue* queue = nullptr;
};

TEST_F(EventQueueTest, MaskZeroDiscardsEverythingAndDropsLaterEvents) {
    queue->setEventMask(ANY_EVENT);
    queue->enqueueEvent(event(KEY_EVENT, KEY_PRESSED, "keypress"));
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_MOVED, "mousemove"));
    GEvent none = getNextEvent(0);
    EXPECT_EQ(none.getEventClass(), NULL_EVENT);
    EXPECT_EQ(none.getEventType(), NULL_TYPE);
    EXPECT_EQ(queue->getEventMask(), 0);

    // A key event offered while the mask is 0 is lost, even when the program asks for keys afterwards.
    queue->enqueueEvent(event(KEY_EVENT, KEY_PRESSED, "keypress"));
    EXPECT_EQ(getNextEvent(KEY_EVENT).getEventClass(), NULL_EVENT);
}

TEST_F(EventQueueTest, EventsOutsideTheMaskAreDiscardedOnTheWay) {
    queue->setEventMask(KEY_EVENT | MOUSE_EVENT);
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_PRESSED, "mousepress"));
    queue->enqueueEvent(event(KEY_EVENT, KEY_PRESSED, "keypress"));
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_RELEASED, "mouserelease"));
    EXPECT_EQ(getNextEvent(KEY_EVENT).getName(), "keypress");
    EXPECT_EQ(queue->getEventMask(), KEY_EVENT);
    // The mouse event before the key went with it; the one after it stays.
    EXPECT_EQ(getNextEvent(MOUSE_EVENT).getName(), "mouserelease");
    EXPECT_EQ(getNextEvent(MOUSE_EVENT).getEventClass(), NULL_EVENT);
}

TEST_F(EventQueueTest, MaskIsTestedWhenTheEventIsOffered) {
    queue->setEventMask(KEY_EVENT | MOUSE_EVENT);
    EXPECT_TRUE(queue->isAcceptingEvent(KEY_EVENT));
    EXPECT_TRUE(queue->isAcceptingEvent(event(MOUSE_EVENT, MOUSE_MOVED, "mousemove")));
    EXPECT_FALSE(queue->isAcceptingEvent(ACTION_EVENT));
    queue->enqueueEvent(event(ACTION_EVENT, ACTION_PERFORMED, "action"));  // dropped
    queue->enqueueEvent(event(KEY_EVENT, KEY_TYPED, "keytype"));
    queue->setEventMask(0);  // does not remove what is queued
    EXPECT_EQ(getNextEvent(KEY_EVENT | ACTION_EVENT).getName(), "keytype");
    EXPECT_EQ(getNextEvent(ANY_EVENT).getEventClass(), NULL_EVENT);
}

TEST_F(EventQueueTest, WaitForEventReturnsAnEventFiredLaterOnTheGuiThread) {
    std::thread firer([this]() {
        GThread::getCurrentThread()->sleep(30);
        GThread::runOnQtGuiThreadAsync([this]() {
            queue->enqueueEvent(event(TIMER_EVENT, TIMER_TICKED, "timer"));
            queue->enqueueEvent(event(ACTION_EVENT, ACTION_PERFORMED, "action"));
        });
    });
    // Set the mask before the events are offered, as a program's loop does.
    queue->setEventMask(ACTION_EVENT);
    GEvent got = waitForEvent(ACTION_EVENT);
    firer.join();
    EXPECT_EQ(got.getName(), "action");
}

TEST_F(EventQueueTest, WaitForClickSkipsOtherMouseEvents) {
    queue->setEventMask(MOUSE_EVENT);
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_MOVED, "mousemove"));
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_PRESSED, "mousepress"));
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_CLICKED, "click"));
    queue->enqueueEvent(event(MOUSE_EVENT, MOUSE_MOVED, "mousemove"));
    GEvent click = waitForClick();
    EXPECT_EQ(click.getType(), MOUSE_CLICKED);
    EXPECT_EQ(queue->getEventMask(), MOUSE_EVENT);
    EXPECT_EQ(getNextEvent(MOUSE_EVENT).getType(), MOUSE_MOVED);
    EXPECT_EQ(getNextEvent(MOUSE_EVENT).getEventClass(), NULL_EVENT);
}

TEST_F(EventQueueTest, QueuedCopyHoldsNoToolkitEvent) {
    // The toolkit frees its event when the handler returns; the program reads the copy later.
    QEvent toolkitEvent(QEvent::KeyPress);
    GEvent offered = event(KEY_EVENT, KEY_PRESSED, "keypress");
    offered.setInternalEvent(&toolkitEvent);
    queue->setEventMask(KEY_EVENT);
    queue->enqueueEvent(offered);
    EXPECT_EQ(offered.getInternalEvent(), &toolkitEvent);

    GEvent taken = getNextEvent(KEY_EVENT);
    EXPECT_EQ(taken.getName(), "keypress");
    EXPECT_EQ(taken.getInternalEvent(), nullptr);
    taken.ignore();
    EXPECT_TRUE(toolkitEvent.isAccepted());
}
