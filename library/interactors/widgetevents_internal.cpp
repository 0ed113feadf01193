#include "widgetevents_internal.h"

#include "ginteractor.h"
#include "require.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace widgetevents {

void fireChange(GInteractor* owner) {
    if (owner == nullptr) {
        return;
    }
    GEvent event(CHANGE_EVENT, STATE_CHANGED, "change", owner);
    event.setActionCommand(owner->getActionCommand());
    owner->fireEvent(event);
}

bool keyTakenByListener(GInteractor* owner, QKeyEvent* event, EventType eventType,
                        const std::string& eventName, const std::string& handlerName) {
    require::nonNull(event, handlerName, "event");
    if (owner == nullptr || !owner->isAcceptingEvent(eventName)) {
        return false;
    }
    event->accept();
    owner->fireGEvent(event, eventType, eventName);
    return !event->isAccepted();
}

void fireDoubleClick(GInteractor* owner, QMouseEvent* event) {
    if (owner == nullptr || !owner->isAcceptingEvent("doubleclick")) {
        return;
    }
    owner->fireGEvent(event, MOUSE_DOUBLE_CLICKED, "doubleclick", owner->getActionCommand());
}

}  // namespace widgetevents
