/*
 * Toolkit notifications become library events here by two routes. One builds a GEvent, with
 * ownerEvent as the base that ownerMouseEvent extends, and hands it to the owner's fireEvent. The
 * other passes the toolkit event itself to the owner's fireGEvent, through fireWhenTaken when no
 * answer is needed or takenByListener when the caller must know whether to go on. That answer
 * travels in the toolkit event's accepted flag; nothing is kept between calls.
 */
#include "widgetevents_internal.h"

#include "ginteractor.h"
#include "require.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The forms of fireToolkitEvent differ only in the owner's fireGEvent they reach (and a mouse event's empty
// action command).
template <typename ToolkitEvent, typename... Details>
void fireWhenTaken(GInteractor* owner, ToolkitEvent* event, EventType eventType, const std::string& eventName,
                   const Details&... details) {
    if (owner == nullptr || !owner->isAcceptingEvent(eventName)) {
        return;
    }
    owner->fireGEvent(event, eventType, eventName, details...);
}

// Offers the event to the owner's listener, accepted: a listener that ignores it keeps the toolkit's own
// handling from running.
template <typename ToolkitEvent, typename... Details>
bool takenByListener(GInteractor* owner, ToolkitEvent* event, EventType eventType,
                     const std::string& eventName, const std::string& handlerName,
                     const Details&... details) {
    // Comes before the owner test, so a null event raises even for a detached widget or an event
    // name nobody takes.
    require::nonNull(event, handlerName, "event");
    if (owner == nullptr || !owner->isAcceptingEvent(eventName)) {
        return false;
    }
    // Sets the flag to a known state first: an event that arrived ignored would otherwise make the
    // result true with no listener having touched it.
    event->accept();
    owner->fireGEvent(event, eventType, eventName, details...);
    return !event->isAccepted();
}

}  // namespace

namespace widgetevents {

GEvent ownerEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                  const std::string& eventName) {
    GEvent event(eventClass, eventType, eventName, owner);
    event.setActionCommand(owner->getActionCommand());
    return event;
}

GEvent ownerMouseEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                       const std::string& eventName, const QMouseEvent* event) {
    GEvent mouseEvent = ownerEvent(owner, eventClass, eventType, eventName);
    mouseEvent.setButton(static_cast<int>(event->button()));
    mouseEvent.setModifiers(event->modifiers());
    // For example, 12.5 becomes 13 and -0.5 becomes -1, where a cast to int would give 12 and 0.
    mouseEvent.setX(std::round(event->localPos().x()));
    mouseEvent.setY(std::round(event->localPos().y()));
    return mouseEvent;
}

void fireOwnerEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                    const std::string& eventName) {
    // Must precede ownerEvent, which reads the action command through the owner.
    if (owner == nullptr) {
        return;
    }
    GEvent event = ownerEvent(owner, eventClass, eventType, eventName);
    owner->fireEvent(event);
}

void fireChange(GInteractor* owner) {
    fireOwnerEvent(owner, CHANGE_EVENT, STATE_CHANGED, "change");
}

bool keyTakenByListener(GInteractor* owner, QKeyEvent* event, EventType eventType,
                        const std::string& eventName, const std::string& handlerName) {
    return takenByListener(owner, event, eventType, eventName, handlerName);
}

bool mouseTakenByListener(GInteractor* owner, QMouseEvent* event, EventType eventType,
                          const std::string& eventName, const std::string& handlerName) {
    return takenByListener(owner, event, eventType, eventName, handlerName, std::string());
}

void fireDoubleClick(GInteractor* owner, const QMouseEvent* event) {
    // Asked before the GEvent is built, so an untaken double click costs nothing more. The toolkit
    // event is const, so its accepted flag stays as the caller left it.
    if (owner == nullptr || !owner->isAcceptingEvent("doubleclick")) {
        return;
    }
    GEvent doubleClick = ownerMouseEvent(owner, MOUSE_EVENT, MOUSE_DOUBLE_CLICKED, "doubleclick", event);
    owner->fireEvent(doubleClick);
}

// The pointer's static type selects the overload, and with it the fireGEvent that is reached: a
// key event passed as a plain QEvent pointer would come here and lose its key details.
void fireToolkitEvent(GInteractor* owner, QEvent* event, EventType eventType, const std::string& eventName) {
    fireWhenTaken(owner, event, eventType, eventName);
}

void fireToolkitEvent(GInteractor* owner, QKeyEvent* event, EventType eventType,
                      const std::string& eventName) {
    fireWhenTaken(owner, event, eventType, eventName);
}

void fireToolkitEvent(GInteractor* owner, QMouseEvent* event, EventType eventType,
                      const std::string& eventName) {
    // The empty string is the action command, which the other forms do not pass.
    fireWhenTaken(owner, event, eventType, eventName, std::string());
}

void fireToolkitEvent(GInteractor* owner, QWheelEvent* event, EventType eventType,
                      const std::string& eventName) {
    fireWhenTaken(owner, event, eventType, eventName);
}

}  // namespace widgetevents
