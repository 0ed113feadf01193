#pragma once
// Answers a modal dialog for a test: made in the test body just before the call that shows the dialog, it
// polls on the GUI thread (inside the dialog's own modal loop) until a modal dialog is active and then runs
// the answer on it, once. A watchdog closes any modal dialog still open after the time limit (so a dialog
// that ignores its answer never hangs the test), and the test fails unless it allowed that.
//
//   DialogAnswerer answerer(dialoganswerer::pressButton("Yes"));
//   EXPECT_EQ(GOptionPane::showConfirmDialog("Go on?"), 1);
//   EXPECT_TRUE(answerer.answered());
//
// The answer runs on the GUI thread and may use EXPECT_* (not ASSERT_*, which only leaves the answer).

#include "guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace dialoganswerer {

using Answer = std::function<void(QWidget* dialog)>;

// A button's text as shown, without its mnemonic marks.
inline std::string shownText(const QAbstractButton* button) {
    return button->text().remove('&').toStdString();
}

// The dialog's button whose shown text is the given one, or null.
inline QAbstractButton* findButton(QWidget* dialog, const std::string& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (shownText(button) == text) {
            return button;
        }
    }
    return nullptr;
}

// Clicks the button with that shown text; a missing button fails the test and leaves the dialog open.
inline Answer pressButton(const std::string& text) {
    return [text](QWidget* dialog) {
        QAbstractButton* button = findButton(dialog, text);
        EXPECT_NE(button, nullptr) << "no button \"" << text << "\"";
        if (button != nullptr) {
            button->click();
        }
    };
}

// What the window system delivers for one press and release of the key in the dialog.
inline void typeKey(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

inline Answer pressKey(int key, const QString& text = QString()) {
    return [key, text](QWidget* dialog) { typeKey(dialog, key, text); };
}

inline Answer pressEscape() {
    return pressKey(Qt::Key_Escape);
}

// What the window's close button does: a close request to the dialog.
inline Answer closeDialog() {
    return [](QWidget* dialog) { dialog->close(); };
}

// The dialog as the kind a test expects; the test fails when it is another kind.
template <typename Dialog>
Dialog* as(QWidget* dialog) {
    auto* typed = qobject_cast<Dialog*>(dialog);
    EXPECT_NE(typed, nullptr) << "the active dialog is of another kind";
    return typed;
}

// Chooses the path in the file dialog and presses its accept button.
inline Answer choosePath(const std::string& path) {
    return [path](QWidget* dialog) {
        if (auto* files = as<QFileDialog>(dialog)) {
            files->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(files)->accept();  // the file dialog's own accept is not public
        }
    };
}

// Runs first on the dialog, then answers with next.
inline Answer after(std::function<void(QWidget*)> first, Answer next) {
    return [first, next](QWidget* dialog) {
        first(dialog);
        next(dialog);
    };
}

class DialogAnswerer {
public:
    explicit DialogAnswerer(Answer answer, long watchdogMs = 10000) : _state(std::make_shared<State>()) {
        std::shared_ptr<State> state = _state;
        state->answer = std::move(answer);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(watchdogMs);
        guitest::onGui([state, deadline]() {
            state->timer = new QTimer();
            state->timer->setInterval(10);
            QObject::connect(state->timer, &QTimer::timeout, [state, deadline]() { state->tick(deadline); });
            state->timer->start();
        });
    }

    ~DialogAnswerer() {
        std::shared_ptr<State> state = _state;
        guitest::onGui([state]() { delete state->timer; });
        if (!_timeoutAllowed) {
            EXPECT_FALSE(timedOut()) << "the dialog was still open when the watchdog closed it";
        }
    }

    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // The answer has run on a modal dialog.
    bool answered() const { return _state->answered; }
    // The watchdog had to close a modal dialog.
    bool timedOut() const { return _state->timedOut; }
    // For a test that shows a dialog ignoring its answer: the watchdog closing it is no failure.
    void allowTimeout() { _timeoutAllowed = true; }

private:
    struct State {
        Answer answer;
        QTimer* timer = nullptr;
        std::atomic<bool> answered{false};
        std::atomic<bool> timedOut{false};

        void tick(std::chrono::steady_clock::time_point deadline) {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                return;
            }
            if (!answered) {
                answered = true;
                answer(dialog);
            } else if (std::chrono::steady_clock::now() >= deadline) {
                timedOut = true;
                if (auto* modalDialog = qobject_cast<QDialog*>(dialog)) {
                    modalDialog->reject();
                } else {
                    dialog->hide();
                }
            }
        }
    };

    std::shared_ptr<State> _state;
    bool _timeoutAllowed = false;
};

}  // namespace dialoganswerer
