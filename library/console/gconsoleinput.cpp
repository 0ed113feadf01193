// The console's input: reading a line for the program, input scripts, and the process's own standard input
// when there is no display.
#include "gconsolewindow.h"

#include "consolestreambuf.h"
#include "fileutils.h"
#include "gconsolewindow_internal.h"
#include "gfilechooser.h"
#include "gtextarea.h"
#include "gthread.h"
#include "processinputreader.h"
#include "terminalanswers.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

using veltramlib::consolewindow::formatOf;

namespace {

// The platforms without a window system, where raising a window only brings a warning.
bool hasWindowSystem() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

}  // namespace

// ---- reading ----

std::string GConsoleWindow::readLine() {
    bool inputEnded = false;
    return readLine(inputEnded);
}

std::string GConsoleWindow::readLine(bool& inputEnded) {
    inputEnded = false;
    if (_shutDown) {
        inputEnded = true;
        return "";
    }
    // The prompt is on screen, and on the real output when echoed, before the wait begins.
    waitUntilOutputIsShown();
    std::fflush(stdout);
    std::fflush(stderr);
    GThread::runOnQtGuiThread([this]() {
        QTextEdit* edit = directTextAreaEditor();
        edit->moveCursor(QTextCursor::End);
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        if (hasWindowSystem()) {
            edit->window()->raise();
        }
        edit->setFocus(Qt::OtherFocusReason);
    });
    _waitingForInput = true;
    const ConsoleInputQueue::TakenLine taken = _input.takeLine();
    _waitingForInput = false;
    if (ProcessInputReader* reader = _processInput.load();
        reader != nullptr && !taken.fromScript && !taken.inputEnded) {
        reader->lineTaken();
    }
    if (taken.fromScript) {
        // Shown as if typed; the reader does not wait for it.
        std::lock_guard<std::mutex> lock(_outputMutex);
        recordEnteredLine(taken.line);
        addPendingPiece(taken.line + "\n", PieceKind::SCRIPT_INPUT);
        if (!_showScheduled) {
            _showScheduled = true;
            scheduleShow();
        }
    }
    if (_echo && (_echoTypedLines || taken.fromScript)) {
        const std::string echoed = taken.line + "\n";
        std::fwrite(echoed.data(), 1, echoed.size(), stdout);
        std::fflush(stdout);
    }
    inputEnded = taken.inputEnded;
    return taken.line;
}
// ---- input scripts ----

void GConsoleWindow::loadInputScript(int number) {
    const NumberedScriptFiles files = findNumberedScriptFiles(number);
    if (!_shutDown && !files.inputScript.empty()) {
        loadInputScript(files.inputScript);
        pause(50);
    }
    if (!files.expectedOutput.empty()) {
        const std::string expected = files.expectedOutput;
        GThread::runInNewThreadAsync(
            [this, expected]() {
                GThread* program = GThread::getStudentThread();
                if (program == nullptr) {
                    return;
                }
                for (int i = 0; i < 400 && program->isRunning(); i++) {
                    GThread::getCurrentThread()->sleep(50);
                }
                if (!program->isRunning()) {
                    compareOutput(expected);
                }
            },
            "Compare Output");
    }
}

void GConsoleWindow::loadInputScript(const std::string& filename) {
    if (_shutDown) {
        return;
    }
    const InputScript script = readInputScript(filename);
    switch (script.status) {
        case InputScript::NOT_FOUND:
            break;
        case InputScript::REFUSED:
            println(script.problem, /* isError */ true);
            break;
        case InputScript::UNREADABLE:
            _input.clearScript();
            break;
        case InputScript::LOADED:
            _input.loadScript(script.lines);
            break;
    }
}

void GConsoleWindow::showInputScriptDialog() {
    if (_shutDown) {
        return;
    }
    const std::string filename = GFileChooser::showOpenDialog(getWidget(), "Select an input script file");
    if (!filename.empty() && fileExists(filename)) {
        loadInputScript(filename);
    }
}

// ---- the process's own standard input, without a display ----

namespace {

// A dialog's answer asked on the terminal: the next line the console hands out, as a read of the program's
// would take it, so that the dialog and the program share one order of lines.
bool readAnswerThroughTheConsole(std::string& line) {
    GConsoleWindow* console = GConsoleWindow::instance();
    bool inputEnded = false;
    if (!GThread::iAmRunningOnTheQtGuiThread()) {
        line = console->readLine(inputEnded);
        return !inputEnded;
    }
    // On the GUI thread the lines arrive through its own event loop: the read waits on a thread of its own
    // while this one goes on with its events, as in a dialog's modal loop.
    QEventLoop loop;
    std::thread reading([&]() {
        line = console->readLine(inputEnded);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    reading.join();
    return !inputEnded;
}

}  // namespace
void GConsoleWindow::enterOutsideLine(const std::string& line) {
    if (_shutDown) {
        return;
    }
    waitUntilOutputIsShown();
    QTextEdit* edit = directTextAreaEditor();
    QTextCursor cursor(edit->document());
    cursor.setPosition(getUserInputStart());
    cursor.insertText(QString::fromStdString(line), formatOf(getUserInputColor(), true));
    cursor.insertText("\n", formatOf(getUserInputColor(), false));
    {
        std::lock_guard<std::mutex> lock(_outputMutex);
        recordEnteredLine(line);
    }
    _input.enterLine(line);
}
void GConsoleWindow::startReadingProcessInput() {
    _readsProcessInput = true;
    // A terminal already shows what was typed: echoing the line again would show it twice.
    _echoTypedLines = !isatty(STDIN_FILENO);
    veltramlib::setAnswerLineReader(readAnswerThroughTheConsole);
    ProcessInputReader* reader = new ProcessInputReader(
        STDIN_FILENO, static_cast<std::size_t>(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH));
    _processInput = reader;
    GThread::runOnQtGuiThread([this, reader]() {
        QSocketNotifier* notifier =
            new QSocketNotifier(reader->wakeUpDescriptor(), QSocketNotifier::Read, directTextAreaEditor());
        QObject::connect(notifier, &QSocketNotifier::activated, directTextAreaEditor(),
                         [this]() { takeProcessInput(); });
    });
    reader->start();
}

void GConsoleWindow::takeProcessInput() {
    const std::size_t longest = static_cast<std::size_t>(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH);
    for (const ProcessInputReader::Arrival& arrival : _processInput.load()->takeArrivals()) {
        switch (arrival.kind) {
            case ProcessInputReader::Arrival::LINE:
                enterOutsideLine(arrival.line);
                break;
            case ProcessInputReader::Arrival::SKIPPED_LINE:
                println("(an input line longer than " + std::to_string(longest) + " characters was skipped)",
                        /* isError */ true);
                break;
            case ProcessInputReader::Arrival::END:
                // After the lines above, which the queue hands out first.
                _input.endInput();
                break;
        }
    }
}
