#pragma once
// Helpers for the console's tests in the GUI harness: the console window and its editor, keys pressed into
// it on the GUI thread, the document's text and formats, reads started on a thread of their own, and the
// real standard output captured around a case.

#include "gconsolewindow.h"
#include "gtextarea.h"
#include "guitest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace consoletest {

inline GConsoleWindow* console() {
    return GConsoleWindow::instance();
}

inline QTextEdit* editor() {
    return static_cast<QTextEdit*>(console()->getTextArea()->getWidget());
}

// After everything printed before it is shown: the show is queued ahead of this closure.
inline std::string documentText() {
    return guitest::onGui([] { return editor()->toPlainText().toStdString(); });
}

// A key press as the window system delivers it, then its release.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = QString()) {
    guitest::onGui([&] {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(editor(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(editor(), &up);
    });
}

inline void type(const std::string& text) {
    for (char c : text) {
        // The toolkit's key codes for printable ASCII are the upper-case characters' codes.
        const QString character(QChar::fromLatin1(c));
        press(character.toUpper()[0].unicode(), Qt::NoModifier, character);
    }
}

struct CharacterFormat {
    std::string color;
    bool bold = false;
};

// The format of the character at the position (the one after it, as the document stores it).
inline CharacterFormat formatAt(int position) {
    return guitest::onGui([position] {
        QTextCursor cursor(editor()->document());
        cursor.setPosition(position + 1);
        const QTextCharFormat format = cursor.charFormat();
        return CharacterFormat{format.foreground().color().name().toStdString(),
                               format.fontWeight() == QFont::Bold};
    });
}

inline int cursorPosition() {
    return guitest::onGui([] { return editor()->textCursor().position(); });
}

struct Read {
    std::string line;
    bool inputEnded = false;
};

// A read on a thread of its own, waiting in the console as the program thread would.
inline std::future<Read> startRead() {
    auto pending = std::async(std::launch::async, [] {
        Read read;
        read.line = console()->readLine(read.inputEnded);
        return read;
    });
    // Until the read is waiting, keys that act only then would be refused.
    guitest::waitUntil([] { return console()->isWaitingForInput(); });
    return pending;
}

inline bool isDone(std::future<Read>& pending, long ms = 2000) {
    return pending.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

// Captures the real standard output (file descriptor 1) while it lives.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        char path[] = "/tmp/veltram-stdout-XXXXXX";
        _file = mkstemp(path);
        unlink(path);
        _saved = dup(STDOUT_FILENO);
        dup2(_file, STDOUT_FILENO);
    }
    ~StdoutCapture() { stop(); }
    std::string stop() {
        if (_saved >= 0) {
            std::fflush(stdout);
            dup2(_saved, STDOUT_FILENO);
            close(_saved);
            _saved = -1;
            lseek(_file, 0, SEEK_SET);
            char buffer[4096];
            ssize_t count;
            while ((count = read(_file, buffer, sizeof buffer)) > 0) {
                _text.append(buffer, static_cast<std::size_t>(count));
            }
            close(_file);
        }
        return _text;
    }

private:
    int _file = -1;
    int _saved = -1;
    std::string _text;
};

}  // namespace consoletest
