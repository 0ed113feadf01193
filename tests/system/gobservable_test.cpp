/*
 * Drives a GObservable directly on the test's own thread and checks where a fired event ends up:
 * with the listener set for its name, in the process-wide GEventQueue if its class is in the mask,
 * or nowhere. The fixture empties that queue and zeroes the mask around each test, so a test that
 * expects a queued event has to set the mask before it fires. Further tests turn stack-built Qt
 * events into GEvents, change listeners during a call and from a second thread, and read error
 * texts.
 */
#include "gobservable.h"

#include "errorexception.h"
#include "geventqueue.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Supplies the type name that toString puts in front of "@0x" and the object's address.
class TestObservable : public GObservable {
public:
    std::string getType() const override { return "TestObservable"; }
};

// The event queue is one per process: every test starts with an empty queue and the mask 0.
class Observable : public ::testing::Test {
protected:
    void SetUp() override { drainQueue(); }
    void TearDown() override { drainQueue(); }

    // Takes events until the NULL_EVENT that an empty queue answers with. The mask is zeroed last
    // because getNextEvent leaves the mask it was asked for in force; the other way round,
    // ANY_EVENT would stay set and unheard events would be queued.
    static void drainQueue() {
        while (GEventQueue::instance()->getNextEvent(ANY_EVENT).getEventClass() != NULL_EVENT) {
        }
        GEventQueue::instance()->setEventMask(0);
    }

    // The type stays NULL_TYPE because delivery is decided by name and class alone. No source is
    // set here, so a source seen later was filled in by fireEvent.
    static GEvent event(EventClass eventClass, const std::string& name) {
        return GEvent(eventClass, NULL_TYPE, name);
    }

    TestObservable observable;
};

}  // namespace

TEST_F(Observable, LaterListenerReplacesEarlierAndVoidListenersGetNoEvent) {
    std::vector<std::string> calls;
    observable.setEventListener("click", [&](GEvent) { calls.push_back("first"); });
    observable.setEventListener("click", [&](GEvent e) {
        calls.push_back("second " + e.getName());
        EXPECT_EQ(e.getSource(), &observable);
    });
    // One closure serves both names and runs once for each, hence two "void" entries. "c" has no
    // listener and the mask is 0, so it leaves no trace.
    observable.setEventListeners({"a", "b"}, [&]() { calls.push_back("void"); });
    for (const char* name : {"click", "a", "b", "c"}) {
        GEvent e = event(ACTION_EVENT, name);
        observable.fireEvent(e);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"second click", "void", "void"}));
    EXPECT_TRUE(observable.hasEventListener("a"));

    // Removing a name that was never set is not an error, and the other names in the list are
    // still removed.
    observable.removeEventListeners({"a", "never-set"});
    observable.removeEventListener("click");
    EXPECT_FALSE(observable.hasEventListener("a"));
    EXPECT_FALSE(observable.hasEventListener("click"));
    EXPECT_TRUE(observable.hasEventListener("b"));
    observable.clearEventListeners();
    EXPECT_FALSE(observable.hasEventListener("b"));
}

TEST_F(Observable, EventWithoutListenerGoesToTheQueueOnlyWhenItsClassIsInTheMask) {
    int heard = 0;
    observable.setEventListener("actionperformed", [&]() { heard++; });
    GEventQueue::instance()->setEventMask(ACTION_EVENT);

    GEvent toListener = event(ACTION_EVENT, "actionperformed");
    GEvent toQueue = event(ACTION_EVENT, "other");
    GEvent lost = event(KEY_EVENT, "keypress");
    // The first event's class is in the mask too, yet its listener consumes it: the queue yields
    // "other" first and is then empty.
    observable.fireEvent(toListener);
    observable.fireEvent(toQueue);
    observable.fireEvent(lost);

    EXPECT_EQ(heard, 1);
    const GEvent queued = GEventQueue::instance()->getNextEvent(ANY_EVENT);
    EXPECT_EQ(queued.getName(), "other");
    EXPECT_EQ(queued.getSource(), &observable);
    EXPECT_EQ(GEventQueue::instance()->getNextEvent(ANY_EVENT).getEventClass(), NULL_EVENT);
}

TEST_F(Observable, DisabledEventsReachNeitherListenerNorQueueUntilEnabledAgain) {
    int heard = 0;
    observable.setEventListener("click", [&]() { heard++; });
    // With the whole mask open, only the disabled flag can keep "other" out of the queue.
    GEventQueue::instance()->setEventMask(ANY_EVENT);
    observable.setEventsEnabled(false);
    GEvent click = event(ACTION_EVENT, "click");
    GEvent other = event(ACTION_EVENT, "other");
    observable.fireEvent(click);
    observable.fireEvent(other);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(GEventQueue::instance()->getNextEvent(ANY_EVENT).getEventClass(), NULL_EVENT);
    EXPECT_TRUE(observable.isAcceptingEvent("click")) << "the answer ignores the enabled flag";

    observable.setEventsEnabled(true);
    // Only this firing is counted. The click fired while events were disabled was dropped, not
    // held back for later.
    observable.fireEvent(click);
    EXPECT_EQ(heard, 1);
}

TEST_F(Observable, AcceptsByListenerOrByTheClassOfTheNamePrefix) {
    struct Case {
        int mask;
        const char* name;
        bool want;
    };
    // No listener is set during these cases, so the answer comes from the mask and the name alone.
    const Case cases[] = {
        {KEY_EVENT, "keypress", true},
        {KEY_EVENT, "mousemove", false},
        {0, "click", false},
        {ACTION_EVENT, "click", true},  // no known prefix: every class
        {8, "click", false},            // a mask without any class bit
        {MOUSE_EVENT, "Mousemove",
         true},  // the prefix test is case-sensitive, so "Mouse..." means every class
        {ACTION_EVENT, "actionperformed", true},
        {CHANGE_EVENT, "change", true},
        {SERVER_EVENT, "serverrequest", true},
        {TABLE_EVENT, "tableupdate", true},
        {TIMER_EVENT, "timer", true},
        {WINDOW_EVENT, "windowclose", true},
        {WINDOW_EVENT, "timer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with mask " + std::to_string(c.mask));
        GEventQueue::instance()->setEventMask(c.mask);
        EXPECT_EQ(observable.isAcceptingEvent(c.name), c.want);
        // The event carries NULL_EVENT as its class but gets the same answer as the bare name, so
        // the class is taken from the name, not from the event.
        EXPECT_EQ(observable.isAcceptingEvent(event(NULL_EVENT, c.name)), c.want);
    }
    GEventQueue::instance()->setEventMask(0);
    // Mask 0 accepts no name by itself, so the true answer comes from the listener entry; even the
    // empty listener counts as one.
    observable.setEventListener("mousemove", GEvent::EMPTY_EVENT_LISTENER);
    EXPECT_TRUE(observable.isAcceptingEvent("mousemove"));
}

TEST_F(Observable, BuildsEventsFromToolkitEvents) {
    std::vector<GEvent> heard;
    observable.setEventListeners({"timer", "resize", "keypress", "mousepress", "wheel"},
                                 [&](GEvent e) { heard.push_back(e); });

    // The type and name passed here are overridden: WINDOW_CLOSED and "tick" arrive as
    // TIMER_TICKED and "timer". The resize event below likewise replaces the type it is given.
    QTimerEvent timer(1);
    observable.fireGEvent(&timer, WINDOW_CLOSED, "tick");
    QResizeEvent resize(QSize(10, 10), QSize(5, 5));
    observable.fireGEvent(&resize, WINDOW_CLOSED, "resize");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "");
    observable.fireGEvent(&key, KEY_PRESSED, "keypress");
    QMouseEvent mouse(QEvent::MouseButtonPress, QPointF(10.6, 20.4), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    observable.fireGEvent(&mouse, MOUSE_PRESSED, "mousepress", "go");
    QWheelEvent wheel(QPointF(10.6, 20.4), QPointF(10.6, 20.4), QPoint(), QPoint(0, 120), Qt::RightButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    observable.fireGEvent(&wheel, MOUSE_WHEEL_UP, "wheel");

    // Must stop the test on a mismatch, since the lines below index into the vector.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].getName(), "timer");
    EXPECT_EQ(heard[0].getEventType(), TIMER_TICKED);
    EXPECT_EQ(heard[0].getEventClass(), TIMER_EVENT);
    EXPECT_EQ(heard[1].getEventType(), WINDOW_RESIZED);
    EXPECT_EQ(heard[1].getEventClass(), WINDOW_EVENT);
    EXPECT_EQ(heard[2].getKeyCode(), 'A');
    EXPECT_EQ(heard[2].getKeyChar(), 'A') << "an empty toolkit text keeps the character of the key code";
    EXPECT_TRUE(heard[2].isShiftKeyDown());
    // A listener called directly still sees the toolkit event. The pointer is valid here only
    // because key lives on this stack frame.
    EXPECT_EQ(heard[2].getInternalEvent(), &key);
    // Mouse positions are rounded to the nearest integer, 10.6 to 11 and 20.4 to 20, while the
    // wheel event below keeps its fractions.
    EXPECT_EQ(heard[3].getX(), 11);
    EXPECT_EQ(heard[3].getY(), 20);
    EXPECT_EQ(heard[3].getButton(), 1);
    EXPECT_EQ(heard[3].getActionCommand(), "go");
    EXPECT_TRUE(heard[3].isCtrlKeyDown());
    EXPECT_DOUBLE_EQ(heard[4].getX(), 10.6);
    EXPECT_DOUBLE_EQ(heard[4].getY(), 20.4);
    EXPECT_EQ(heard[4].getButton(), static_cast<int>(Qt::RightButton));
    for (const GEvent& e : heard) {
        EXPECT_EQ(e.getSource(), &observable);
    }

    // The plain forms keep the type and name they are given.
    heard.clear();
    // Clearing the vector left the five earlier listeners in place; these three names are added to
    // them.
    observable.setEventListeners({"mouseenter", "close", "maximize"}, [&](GEvent e) { heard.push_back(e); });
    QEvent enter(QEvent::Enter);
    observable.fireGEvent(&enter, MOUSE_ENTERED, "mouseenter");
    QCloseEvent close;
    observable.fireGEvent(&close, WINDOW_CLOSED, "close");
    QWindowStateChangeEvent state(Qt::WindowNoState);
    observable.fireGEvent(&state, WINDOW_MAXIMIZED, "maximize");
    struct Plain {
        EventClass eventClass;
        EventType eventType;
        const char* name;
    };
    const Plain plain[] = {{MOUSE_EVENT, MOUSE_ENTERED, "mouseenter"},
                           {WINDOW_EVENT, WINDOW_CLOSED, "close"},
                           {WINDOW_EVENT, WINDOW_MAXIMIZED, "maximize"}};
    ASSERT_EQ(heard.size(), 3u);
    for (size_t i = 0; i < heard.size(); i++) {
        EXPECT_EQ(heard[i].getEventClass(), plain[i].eventClass) << plain[i].name;
        EXPECT_EQ(heard[i].getEventType(), plain[i].eventType) << plain[i].name;
        EXPECT_EQ(heard[i].getName(), plain[i].name);
    }

    try {
        // The cast picks the key event overload, as a bare nullptr would be ambiguous. The
        // "keypress" listener is still set, so the unchanged size checked below shows that the
        // error came before any delivery.
        observable.fireGEvent(static_cast<QKeyEvent*>(nullptr), KEY_PRESSED, "keypress");
        ADD_FAILURE() << "no error for a null event";
    } catch (const ErrorException& ex) {
        EXPECT_STREQ(ex.what(), "GObservable::fireGEvent: event must be non-null");
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Observable, ListenerMayRemoveItselfWhileItRuns) {
    int calls = 0;
    // The closure removes its own entry and then goes on using its captures, so it must outlive
    // that entry until it returns. The first click gives 1, the second finds no listener and is
    // dropped, and "other" adds 10, making 11.
    observable.setEventListener("click", [&]() {
        calls++;
        observable.removeEventListener("click");
        observable.setEventListener("other", [&]() { calls += 10; });
    });
    GEvent click = event(ACTION_EVENT, "click");
    GEvent other = event(ACTION_EVENT, "other");
    observable.fireEvent(click);
    observable.fireEvent(click);
    observable.fireEvent(other);
    EXPECT_EQ(calls, 11);
}

TEST_F(Observable, ListenersChangeOnOneThreadWhileAnotherFires) {
    std::atomic<bool> done{false};
    std::atomic<int> heard{0};
    // Adds and removes the entry 2000 times while this thread looks it up. How many clicks are
    // heard depends on timing, so the count is not checked; each round ends with a removal, so no
    // listener may remain.
    std::thread changer([&]() {
        for (int i = 0; i < 2000; i++) {
            observable.setEventListener("click", [&heard]() { heard++; });
            observable.removeEventListener("click");
        }
        done = true;
    });
    GEvent click = event(ACTION_EVENT, "click");
    while (!done) {
        observable.fireEvent(click);
    }
    changer.join();
    EXPECT_FALSE(observable.hasEventListener("click"));
}

TEST_F(Observable, DescribesItselfAndChecksTheThread) {
    const std::string text = observable.toString();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test that leaves out the varying address.
    EXPECT_EQ(text.rfind("TestObservable@0x", 0), 0u) << text;
    try {
        // The test body runs off the GUI thread, so the check must throw, with the given text at
        // the head of the message.
        observable.ensureThreadSafety("Op");
        ADD_FAILURE() << "no error off the GUI thread";
    } catch (const ErrorException& ex) {
        EXPECT_STREQ(ex.what(), "Op: Qt GUI system must be initialized from the application's main thread.");
    }
}
