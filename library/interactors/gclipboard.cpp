#include "gclipboard.h"

#include "gthread.h"
#include "require.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The clipboard exists once a GUI application object does. Checked on the caller's thread, before the
// hand-off, so that the error reaches the caller; asking the toolkit for the clipboard itself would create it
// on whichever thread asked.
void requireClipboard(const char* caller) {
    require::nonNull(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), caller, "clipboard");
}

bool shortcutHeld(const QKeyEvent* event) {
    return (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

bool shiftHeld(const QKeyEvent* event) {
    return (event->modifiers() & Qt::ShiftModifier) != 0;
}

}  // namespace

// The clipboard is a GUI-thread object (it owns the system selection and signals its changes there), so both
// operations run on the GUI thread even when called from the program thread.
void GClipboard::set(const std::string& text) {
    requireClipboard("GClipboard::set");
    GThread::runOnQtGuiThread([&text]() {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
        }
    });
}

std::string GClipboard::get() {
    requireClipboard("GClipboard::get");
    std::string text;
    GThread::runOnQtGuiThread([&text]() {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            text = clipboard->text(QClipboard::Clipboard).toStdString();
        }
    });
    return text;
}

bool GClipboard::isCopy(QKeyEvent* event) {
    require::nonNull(event, "GClipboard::isCopy", "event");
    return shortcutHeld(event) && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert);
}

bool GClipboard::isCut(QKeyEvent* event) {
    require::nonNull(event, "GClipboard::isCut", "event");
    return (shortcutHeld(event) && event->key() == Qt::Key_X) ||
           (shiftHeld(event) && event->key() == Qt::Key_Delete);
}

bool GClipboard::isPaste(QKeyEvent* event) {
    require::nonNull(event, "GClipboard::isPaste", "event");
    return (shortcutHeld(event) && event->key() == Qt::Key_V) ||
           (shiftHeld(event) && event->key() == Qt::Key_Insert);
}
