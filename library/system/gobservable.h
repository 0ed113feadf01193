#pragma once
// The base of everything that fires events (widgets and windows): at most one listener per event name, and
// delivery of each event either to the listener of its name or, with none, to the event queue (which keeps
// it only when the event's class is in its mask). Listeners run on the thread that fires, as a rule the GUI
// thread, and may be set or removed from any thread, also by a listener while it runs.

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>

#include "gevent.h"
#include "map.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class QTimerEvent;
class QWheelEvent;
class QWindowStateChangeEvent;

class GObservable {
public:
    GObservable();
    GObservable(const GObservable&) = delete;
    GObservable& operator=(const GObservable&) = delete;
    virtual ~GObservable();

    virtual bool eventsEnabled() const;
    // The class's own name, such as "GButton".
    virtual std::string getType() const = 0;
    virtual void setEventsEnabled(bool eventsEnabled);
    // getType(), "@" and the object's address.
    virtual std::string toString() const;

    virtual void clearEventListeners();
    // Raises unless called on the GUI thread.
    virtual void ensureThreadSafety(const std::string& memberName = "");
    // Drops the event while events are disabled; otherwise sets its source to this object and gives it to the
    // listener of its name, or with none to the event queue.
    virtual void fireEvent(GEvent& event);

    // Build the event from a toolkit event (which must not be null) and fire it.
    virtual void fireGEvent(QEvent* event, EventType eventType, const std::string& eventName);
    virtual void fireGEvent(QCloseEvent* event, EventType eventType, const std::string& eventName);
    virtual void fireGEvent(QKeyEvent* event, EventType eventType, const std::string& eventName);
    virtual void fireGEvent(QMouseEvent* event, EventType eventType, const std::string& eventName,
                            const std::string& actionCommand);
    // Always WINDOW_RESIZED.
    virtual void fireGEvent(QResizeEvent* event, EventType eventType, const std::string& eventName);
    // Always TIMER_TICKED, named "timer".
    virtual void fireGEvent(QTimerEvent* event, EventType eventType, const std::string& eventName);
    virtual void fireGEvent(QWheelEvent* event, EventType eventType, const std::string& eventName);
    virtual void fireGEvent(QWindowStateChangeEvent* event, EventType eventType,
                            const std::string& eventName);

    virtual bool hasEventListener(const std::string& eventName) const;
    // Whether an event would be taken at all: by a listener of its name, or by the event queue's mask for
    // the class the name's prefix selects. Events being disabled does not change the answer.
    virtual bool isAcceptingEvent(int eventClass) const;
    virtual bool isAcceptingEvent(const GEvent& event) const;
    virtual bool isAcceptingEvent(const std::string& eventName) const;
    virtual void removeEventListener(const std::string& eventName);
    virtual void removeEventListeners(std::initializer_list<std::string> eventNames);
    // Replaces any listener the name had.
    virtual void setEventListener(const std::string& eventName, GEventListener func);
    virtual void setEventListener(const std::string& eventName, GEventListenerVoid func);
    virtual void setEventListeners(std::initializer_list<std::string> eventNames, GEventListener func);
    virtual void setEventListeners(std::initializer_list<std::string> eventNames, GEventListenerVoid func);

private:
    void putListener(const std::string& eventName, const GEvent::EventListenerWrapper& listener);

    Map<std::string, GEvent::EventListenerWrapper> _eventMap;
    std::atomic<bool> _eventsEnabled{true};  // set by the program, read by the firing (GUI) thread
    // Guards the listener map only; a listener is copied out and called after it is released.
    mutable std::mutex _eventMapMutex;
};
