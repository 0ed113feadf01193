#pragma once
// The toolkit-side event bridge that the widgets' toolkit classes share: on the GUI thread, they turn a
// toolkit notification, key or double click into a library event fired on their owner. Each takes the
// owner as the toolkit class holds it, so a detached widget (null owner) fires nothing.

#include <string>

#include "gevent.h"

class GInteractor;
class QKeyEvent;
class QMouseEvent;

namespace widgetevents {

// A "change" event (CHANGE_EVENT, STATE_CHANGED) with the owner's action command, built without asking
// whether anyone takes it.
void fireChange(GInteractor* owner);

// Offers a key to the owner when it takes events of that name: the event is accepted and fired. True when a
// listener ignored it, so the toolkit's own key handling must not run; false when the toolkit should handle
// the key as usual. A null event raises with the handler's name as caller.
bool keyTakenByListener(GInteractor* owner, QKeyEvent* event, EventType eventType,
                        const std::string& eventName, const std::string& handlerName);

// A "doubleclick" mouse event with the toolkit event's button and rounded position, when the owner takes it.
void fireDoubleClick(GInteractor* owner, QMouseEvent* event);

}  // namespace widgetevents
