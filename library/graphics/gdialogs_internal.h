#pragma once
// What the standard dialogs (option pane, choosers and the image comparison dialog) share on the GUI thread:
// how a toolkit dialog is prepared and run modally, and Escape on widgets that fire no key events. Library
// sources only.

#include "gwindow.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>

namespace dialogs_internal {

// The toolkit window a dialog with a window parent belongs to; none for a null window.
inline QWidget* toolkitParent(const GWindow* window) {
    return window == nullptr ? nullptr : window->getWidget();
}

// A closed dialog must never end the event loop: a parentless dialog shown while no other window is open
// would otherwise count as the last window closing, and the whole program would quit with it. An empty
// title leaves the toolkit's own title in place.
inline void prepare(QDialog* dialog, const std::string& title) {
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    if (!title.empty()) {
        dialog->setWindowTitle(QString::fromStdString(title));
    }
}

// Runs the dialog's modal loop, then hands the dialog and whether it was accepted to readAnswer, and deletes
// it. The dialog lives on the heap behind a guard: its parent may be destroyed while the modal loop runs, and
// a parent deletes its children, so the answer is then the one a cancelled dialog gives.
template <typename Dialog, typename Answer, typename ReadAnswer>
Answer runModal(Dialog* dialog, Answer cancelled, ReadAnswer readAnswer) {
    QPointer<Dialog> guard(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (guard.isNull()) {
        return cancelled;
    }
    Answer answer = readAnswer(*dialog, accepted);
    delete dialog;
    return answer;
}

// Hands Escape pressed on a toolkit widget to the action, for widgets whose toolkit side turns no key
// presses into events (the button's does not). Owned by the widget it watches.
class EscapeKeyFilter : public QObject {
public:
    EscapeKeyFilter(QWidget* watched, std::function<void()> action)
        : QObject(watched), _action(std::move(action)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            _action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _action;
};

}  // namespace dialogs_internal
