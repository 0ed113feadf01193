#pragma once
// The toolkit-side event bridge that every widget's toolkit class shares: on the GUI thread, it turns a
// toolkit notification, key or double click into a library event fired on the owner. Each function takes
// the owner as the toolkit class holds it, so a detached widget (null owner) fires nothing.

#include <string>

#include "gevent.h"

class GInteractor;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace widgetevents {

// An event of the given kind with the owner (not null) as its source and the owner's action command.
GEvent ownerEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                  const std::string& eventName);

// The same, with the toolkit mouse event's button, its modifiers and its position within the widget rounded
// to whole pixels (halves away from zero).
GEvent ownerMouseEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                       const std::string& eventName, const QMouseEvent* event);

// Fires an ownerEvent on the owner, without asking whether anyone takes it.
void fireOwnerEvent(GInteractor* owner, EventClass eventClass, EventType eventType,
                    const std::string& eventName);

// A "change" event (CHANGE_EVENT, STATE_CHANGED), built without asking whether anyone takes it.
void fireChange(GInteractor* owner);

// Offers a key to the owner when it takes events of that name: the event is accepted and fired. True when a
// listener ignored it, so the toolkit's own key handling must not run; false when the toolkit should handle
// the key as usual. A null event raises with the handler's name as caller.
bool keyTakenByListener(GInteractor* owner, QKeyEvent* event, EventType eventType,
                        const std::string& eventName, const std::string& handlerName);

// Offers a mouse press or release to the owner when it takes events of that name, as keyTakenByListener
// offers a key: the event (the toolkit's button, position and modifiers, no action command) is accepted and
// fired. True when a listener ignored it, so the toolkit's own handling must not run. A null event raises
// with the handler's name as caller.
bool mouseTakenByListener(GInteractor* owner, QMouseEvent* event, EventType eventType,
                          const std::string& eventName, const std::string& handlerName);

// A "doubleclick" mouse event (MOUSE_EVENT, MOUSE_DOUBLE_CLICKED) built as ownerMouseEvent does, when the
// owner takes it.
void fireDoubleClick(GInteractor* owner, const QMouseEvent* event);

// Fires the toolkit event on the owner when the owner takes events of that name, built as the owner's
// fireGEvent builds it: a key with its code, text and modifiers; a wheel turn with its position, buttons and
// modifiers; a mouse event with its button, modifiers and position rounded to whole pixels, and no action
// command; any other event (a crossing) with its name only, as a mouse event. The toolkit's own handling of
// the event is the caller's, before or after.
void fireToolkitEvent(GInteractor* owner, QEvent* event, EventType eventType, const std::string& eventName);
void fireToolkitEvent(GInteractor* owner, QKeyEvent* event, EventType eventType,
                      const std::string& eventName);
void fireToolkitEvent(GInteractor* owner, QMouseEvent* event, EventType eventType,
                      const std::string& eventName);
void fireToolkitEvent(GInteractor* owner, QWheelEvent* event, EventType eventType,
                      const std::string& eventName);

}  // namespace widgetevents
