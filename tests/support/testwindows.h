#pragma once
// Stand-ins for a window in tests: a toolkit window to put widgets in (shown, or to be shown by the test),
// and a widget shown as if it were a window's region container. Made from the program thread (the test body)
// or inside onGui.

#include "ginteractor.h"
#include "guitest.h"

#include <QWidget>

namespace testwindows {

// A top-level toolkit widget of the given size, not shown yet; delete it with closeWindow.
inline QWidget* makeWindow(int width = 400, int height = 300) {
    return guitest::onGui([width, height] {
        auto* widget = new QWidget();
        // Closing the last shown window would otherwise end the toolkit's event loop, and with it the tests
        // that follow.
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        widget->resize(width, height);
        return widget;
    });
}

// The same, shown.
inline QWidget* openWindow(int width = 400, int height = 300) {
    QWidget* widget = makeWindow(width, height);
    guitest::onGui([widget] { widget->show(); });
    return widget;
}

inline void closeWindow(QWidget* window) {
    guitest::onGui([window] { delete window; });
}

// A shown toolkit window that lives as long as the object.
class Host {
public:
    Host() : _widget(openWindow()) {}
    ~Host() { closeWindow(_widget); }
    QWidget* widget() const { return _widget; }

private:
    QWidget* _widget;
};

// Shows an interactor's toolkit widget as a window of its own, the way a window shows its region container
// (a container that is in no container cannot be shown through setVisible); events flow only then.
inline void showAsWindow(GInteractor& interactor, int width = 400, int height = 300) {
    guitest::onGui([&interactor, width, height] {
        QWidget* widget = interactor.getWidget();
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        widget->resize(width, height);
        widget->show();
    });
}

}  // namespace testwindows
