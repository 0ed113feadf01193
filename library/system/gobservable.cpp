/*
 * Turns toolkit events into GEvent records and routes each to the listener registered under its
 * name or, failing that, to the shared event queue. The fireGEvent overloads check the pointer,
 * fill in a record and pass it to fireEvent, which does the routing on the calling thread. The
 * listener map is shared between threads, so its lock is taken for each access and released before
 * a listener or the queue is called. The acceptance tests make the same choice in advance, from
 * the listener map and the queue's mask.
 */
#include "gobservable.h"

#include "geventqueue.h"
#include "gthread.h"
#include "require.h"
#include "stringlib.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <cmath>
#include <sstream>

namespace {

struct PrefixClass {
    const char* prefix;
    int eventClass;
};

// Tested in this order; a name with none of these prefixes stands for every class.
const PrefixClass PREFIX_CLASSES[] = {
    {"action", ACTION_EVENT}, {"change", CHANGE_EVENT}, {"key", KEY_EVENT},     {"mouse", MOUSE_EVENT},
    {"server", SERVER_EVENT}, {"table", TABLE_EVENT},   {"timer", TIMER_EVENT}, {"window", WINDOW_EVENT},
};

// Takes a void pointer so that every toolkit event type converts to it. It has to run before the
// first access to the event, since the key, mouse and wheel forms read its fields.
void requireToolkitEvent(const void* event) {
    require::nonNull(event, "GObservable::fireGEvent", "event");
}

// The forms that carry nothing but the class, type and name.
void firePlainEvent(GObservable* source, QEvent* event, EventClass eventClass, EventType eventType,
                    const std::string& eventName) {
    requireToolkitEvent(event);
    GEvent generated(eventClass, eventType, eventName, source);
    // The record only borrows the toolkit event. That holds because fireEvent finishes before this
    // function returns, and the queue clears the pointer in the copy it keeps.
    generated.setInternalEvent(event);
    source->fireEvent(generated);
}

}  // namespace

GObservable::GObservable() = default;

GObservable::~GObservable() = default;

bool GObservable::eventsEnabled() const {
    return _eventsEnabled;
}

void GObservable::setEventsEnabled(bool eventsEnabled) {
    _eventsEnabled = eventsEnabled;
}

std::string GObservable::toString() const {
    std::ostringstream out;
    // getType is pure virtual, so this must not be called from this class's constructor or
    // destructor.
    out << getType() << "@" << static_cast<const void*>(this);
    return out.str();
}

void GObservable::clearEventListeners() {
    std::lock_guard<std::mutex> lock(_eventMapMutex);
    _eventMap.clear();
}

void GObservable::ensureThreadSafety(const std::string& memberName) {
    GThread::ensureThatThisIsTheQtGuiThread(memberName);
}

void GObservable::fireEvent(GEvent& event) {
    if (!eventsEnabled()) {
        return;
    }
    // Set before the routing, so that the listener and the queued copy both see this object as the
    // source.
    event.setSource(this);
    GEvent::EventListenerWrapper listener;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(_eventMapMutex);
        const std::string name = event.getName();
        // The test and the read share one lock, so a removal on another thread cannot come between
        // them.
        if (_eventMap.containsKey(name)) {
            listener = _eventMap.get(name);
            found = true;
        }
    }
    // Called on its own copy, so that the listener may replace or remove itself while it runs.
    if (found) {
        listener.fireEvent(event);
    } else {
        GEventQueue::instance()->enqueueEvent(event);
    }
}

// The overload is chosen by the pointer's static type: a key event passed as a plain QEvent
// pointer would be classed as a mouse event and carry no key data.
void GObservable::fireGEvent(QEvent* event, EventType eventType, const std::string& eventName) {
    firePlainEvent(this, event, MOUSE_EVENT, eventType, eventName);
}

void GObservable::fireGEvent(QCloseEvent* event, EventType eventType, const std::string& eventName) {
    firePlainEvent(this, event, WINDOW_EVENT, eventType, eventName);
}

void GObservable::fireGEvent(QKeyEvent* event, EventType eventType, const std::string& eventName) {
    requireToolkitEvent(event);
    GEvent generated(KEY_EVENT, eventType, eventName, this);
    generated.setInternalEvent(event);
    generated.setKeyCode(event->key());
    const std::string text = event->text().toStdString();
    // Keys such as Shift produce no text; the record then keeps its initial key character and the
    // key code alone identifies the key.
    if (!text.empty()) {
        generated.setKeyChar(text);
    }
    generated.setModifiers(event->modifiers());
    fireEvent(generated);
}

void GObservable::fireGEvent(QMouseEvent* event, EventType eventType, const std::string& eventName,
                             const std::string& actionCommand) {
    requireToolkitEvent(event);
    GEvent generated(MOUSE_EVENT, eventType, eventName, this);
    generated.setInternalEvent(event);
    generated.setButton(static_cast<int>(event->button()));
    // The toolkit gives fractional positions; 10.6 becomes 11, and halves round away from zero.
    generated.setX(std::round(event->localPos().x()));
    generated.setY(std::round(event->localPos().y()));
    generated.setModifiers(event->modifiers());
    generated.setActionCommand(actionCommand);
    fireEvent(generated);
}

void GObservable::fireGEvent(QResizeEvent* event, EventType /*eventType*/, const std::string& eventName) {
    firePlainEvent(this, event, WINDOW_EVENT, WINDOW_RESIZED, eventName);
}

void GObservable::fireGEvent(QTimerEvent* event, EventType /*eventType*/, const std::string& /*eventName*/) {
    // The name is fixed, so only a listener registered under "timer" receives ticks, whatever name
    // the caller passed.
    firePlainEvent(this, event, TIMER_EVENT, TIMER_TICKED, "timer");
}

void GObservable::fireGEvent(QWheelEvent* event, EventType eventType, const std::string& eventName) {
    requireToolkitEvent(event);
    GEvent generated(MOUSE_EVENT, eventType, eventName, this);
    generated.setInternalEvent(event);
    // A wheel event has no button of its own, so this stores the set of buttons held down: left
    // (1) and right (2) together give 3.
    generated.setButton(static_cast<int>(event->buttons()));
    generated.setX(event->position().x());
    generated.setY(event->position().y());
    generated.setModifiers(event->modifiers());
    fireEvent(generated);
}

void GObservable::fireGEvent(QWindowStateChangeEvent* event, EventType eventType,
                             const std::string& eventName) {
    firePlainEvent(this, event, WINDOW_EVENT, eventType, eventName);
}

bool GObservable::hasEventListener(const std::string& eventName) const {
    std::lock_guard<std::mutex> lock(_eventMapMutex);
    return _eventMap.containsKey(eventName);
}

bool GObservable::isAcceptingEvent(int eventClass) const {
    return GEventQueue::instance()->isAcceptingEvent(eventClass);
}

bool GObservable::isAcceptingEvent(const GEvent& event) const {
    // Decided by the name alone; the class stored in the event is not consulted.
    return isAcceptingEvent(event.getName());
}

bool GObservable::isAcceptingEvent(const std::string& eventName) const {
    if (hasEventListener(eventName)) {
        return true;
    }
    // For example, "mousemove" selects MOUSE_EVENT, while "click" matches no prefix and keeps
    // ANY_EVENT, so it is accepted when the mask shares a bit with that.
    int eventClass = ANY_EVENT;
    for (const PrefixClass& entry : PREFIX_CLASSES) {
        if (startsWith(eventName, entry.prefix)) {
            eventClass = entry.eventClass;
            break;
        }
    }
    return isAcceptingEvent(eventClass);
}

void GObservable::removeEventListener(const std::string& eventName) {
    std::lock_guard<std::mutex> lock(_eventMapMutex);
    if (_eventMap.containsKey(eventName)) {
        _eventMap.remove(eventName);
    }
}

void GObservable::removeEventListeners(std::initializer_list<std::string> eventNames) {
    for (const std::string& eventName : eventNames) {
        // Each name is removed under its own lock, so an event fired meanwhile may find some of
        // the listeners gone and others still there.
        removeEventListener(eventName);
    }
}

void GObservable::putListener(const std::string& eventName, const GEvent::EventListenerWrapper& listener) {
    std::lock_guard<std::mutex> lock(_eventMapMutex);
    _eventMap.put(eventName, listener);
}

void GObservable::setEventListener(const std::string& eventName, GEventListener func) {
    putListener(eventName, GEvent::EventListenerWrapper(std::move(func)));
}

void GObservable::setEventListener(const std::string& eventName, GEventListenerVoid func) {
    putListener(eventName, GEvent::EventListenerWrapper(std::move(func)));
}

void GObservable::setEventListeners(std::initializer_list<std::string> eventNames, GEventListener func) {
    for (const std::string& eventName : eventNames) {
        // Passed as a copy for each name; moving it would leave nothing for the names after the
        // first.
        setEventListener(eventName, func);
    }
}

void GObservable::setEventListeners(std::initializer_list<std::string> eventNames, GEventListenerVoid func) {
    for (const std::string& eventName : eventNames) {
        setEventListener(eventName, func);
    }
}
