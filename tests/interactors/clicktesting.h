#pragma once
// For tests of clickable widgets: mouse presses and double clicks sent straight to a toolkit widget (on the
// GUI thread), a counter for a toolkit signal named by its text, a recorder of the events a widget's
// listeners receive, and small pictures written to files.

#include "gevent.h"
#include "gthread.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace clicktesting {

// On the GUI thread: what the toolkit delivers for one press and release of the button at pos.
inline void click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, pos, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// On the GUI thread: what the toolkit delivers for a double click: press, release, double click, release.
inline void doubleClick(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    click(widget, pos, button);
    QMouseEvent second(QEvent::MouseButtonDblClick, pos, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Counts the emissions of a toolkit signal named by its text, such as SIGNAL(doubleClicked()), for classes
// whose definition the test cannot see. The signal is relayed through an action's trigger slot; direct
// connections, so the count is up to date as soon as the emitting code returns.
class SignalCounter {
public:
    SignalCounter(QObject* sender, const char* signal) {
        _connected = static_cast<bool>(
            QObject::connect(sender, signal, &_relay, SLOT(trigger()), Qt::DirectConnection));
        QObject::connect(
            &_relay, &QAction::triggered, &_relay, [this]() { _count++; }, Qt::DirectConnection);
    }
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;

    bool connected() const { return _connected; }
    int count() const { return _count.load(); }

private:
    QAction _relay;
    bool _connected = false;
    std::atomic<int> _count{0};
};

// What a listener saw of one event, and on which thread.
struct SeenEvent {
    int eventClass;
    int type;
    std::string name;
    std::string actionCommand;
    int button;
    double x;
    double y;
    bool onGuiThread;
};

// Listeners that record every event they receive.
class EventRecorder {
public:
    GEventListener listener() {
        return [this](GEvent event) {
            std::lock_guard<std::mutex> guard(_mutex);
            _events.push_back({event.getEventClass(), event.getEventType(), event.getName(),
                               event.getActionCommand(), event.getButton(), event.getX(), event.getY(),
                               GThread::iAmRunningOnTheQtGuiThread()});
        };
    }
    std::vector<SeenEvent> events() const {
        std::lock_guard<std::mutex> guard(_mutex);
        return _events;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const SeenEvent& event : events()) {
            result.push_back(event.name);
        }
        return result;
    }

private:
    mutable std::mutex _mutex;
    std::vector<SeenEvent> _events;
};

// A small picture of the given size and colour, written to path; false when it could not be written.
inline bool writePicture(const std::string& path, int width, int height, Qt::GlobalColor color = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace clicktesting
