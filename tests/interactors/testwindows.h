#pragma once
// Stand-ins for a window in tests: a shown toolkit window to put widgets in, and a container shown as if it
// were a window's region container. Made from the program thread (the test body).

#include "gcontainer.h"
#include "guitest.h"

#include <QWidget>

namespace testwindows {

// A shown top-level toolkit widget of the given size; delete it with closeWindow.
inline QWidget* openWindow(int width = 400, int height = 300) {
    return guitest::onGui([width, height] {
        auto* widget = new QWidget();
        // Closing the last shown window would otherwise end the toolkit's event loop.
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        widget->resize(width, height);
        widget->show();
        return widget;
    });
}

inline void closeWindow(QWidget* window) {
    guitest::onGui([window] { delete window; });
}

// A toolkit window that lives as long as the object.
class Host {
public:
    Host() : _widget(openWindow()) {}
    ~Host() { closeWindow(_widget); }
    QWidget* widget() const { return _widget; }

private:
    QWidget* _widget;
};

// Shows a container's toolkit widget as a window of its own, the way a window shows its region container
// (a container that is in no container cannot be shown through setVisible).
inline void showAsWindow(GContainer& container, int width = 400, int height = 300) {
    guitest::onGui([&container, width, height] {
        QWidget* widget = container.getWidget();
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        widget->resize(width, height);
        widget->show();
    });
}

}  // namespace testwindows
