#include "gwindow.h"

#include <QObject>
#include <QWidget>

#include <atomic>

namespace {

// Written on the GUI thread, read by whichever thread makes a widget.
std::atomic<QWidget*> lastWindow{nullptr};

// Compared by address only: when the toolkit reports a destroyed window, only its QObject part is left, so
// the pointer may not be converted back to a widget.
void clearIfStill(const void* toolkitWindow) {
    QWidget* current = lastWindow.load();
    while (current != nullptr && static_cast<const void*>(current) == toolkitWindow &&
           !lastWindow.compare_exchange_weak(current, nullptr)) {
    }
}

}  // namespace

QWidget* GWindow::getLastWindow() {
    return lastWindow.load();
}

void GWindow::recordLastWindow(QWidget* toolkitWindow) {
    if (toolkitWindow == nullptr) {
        return;
    }
    lastWindow.store(toolkitWindow);
    // A toolkit window may be destroyed without its window (its toolkit parent deletes it): never hand out a
    // destroyed one. The pointer is only compared, never used, once destroyed has been emitted.
    QObject::connect(toolkitWindow, &QObject::destroyed,
                     [](QObject* gone) { clearIfStill(static_cast<const void*>(gone)); });
}

void GWindow::forgetLastWindow(QWidget* toolkitWindow) {
    clearIfStill(static_cast<const void*>(toolkitWindow));
}
