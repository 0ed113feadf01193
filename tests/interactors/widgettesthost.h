#pragma once
// What the widget tests share: a shown toolkit window to put widgets in, as a window's region would, a
// recorder of the events a widget fires, and keys. Events of a hidden widget are dropped, so every event
// test first shows its widget in a host.

#include "gevent.h"
#include "ginteractor.h"
#include "guitest.h"
#include "testwindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <mutex>
#include <string>
#include <vector>

// A shown toolkit window that widgets are made in, and shown in as a container would show them.
class WidgetHost : public testwindows::Host {
public:
    void show(GInteractor& interactor) const {
        guitest::onGui([&interactor] { interactor.getWidget()->show(); });
    }
    int childCount() const {
        return guitest::onGui([this] { return widget()->children().size(); });
    }
};

struct HeardEvent {
    int eventClass;
    int eventType;
    std::string name;
    std::string actionCommand;

    bool operator==(const HeardEvent& other) const {
        return eventClass == other.eventClass && eventType == other.eventType && name == other.name &&
               actionCommand == other.actionCommand;
    }
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& event) {
    return out << "{" << event.eventClass << ", " << event.eventType << ", " << event.name << ", \""
               << event.actionCommand << "\"}";
}

inline HeardEvent changeEvent(const std::string& actionCommand) {
    return {CHANGE_EVENT, STATE_CHANGED, "change", actionCommand};
}

// Listens for events of the given names on one interactor; listeners run on the GUI thread.
class EventRecorder {
public:
    EventRecorder(GInteractor& interactor, std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            interactor.setEventListener(name, [this](GEvent event) {
                std::lock_guard<std::mutex> guard(_mutex);
                _events.push_back(
                    {event.getEventClass(), event.getEventType(), event.getName(), event.getActionCommand()});
            });
        }
    }
    // The events heard since the last call.
    std::vector<HeardEvent> take() {
        std::lock_guard<std::mutex> guard(_mutex);
        std::vector<HeardEvent> events;
        events.swap(_events);
        return events;
    }

private:
    std::mutex _mutex;
    std::vector<HeardEvent> _events;
};

// A key pressed and released on the toolkit widget, as the keyboard would deliver it to the focused widget.
inline void pressKey(GInteractor& interactor, Qt::Key key, const QString& text = QString()) {
    guitest::onGui([&] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(interactor.getWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(interactor.getWidget(), &release);
    });
}
