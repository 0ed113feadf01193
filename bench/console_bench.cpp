// The console under a flood of output and the latency of a typed line, run the way a program runs: the event
// loop on the main thread, this program's body on the program thread, started by the library's own start-up.
//
//   - 100,000 lines of 10 characters through std::cout, then one line of 1,000,000 characters, with echo on
//     (the real standard output sent to /dev/null) and off: the time until the last line is shown in the
//     window, and the GUI thread's longest stall meanwhile (the lateness of a 5 ms timer); five rounds with
//     echo off, reported as min/median/max;
//   - the same long line in a bare toolkit text edit set up as the console's is (wrapping anywhere, the
//     vertical scroll bar always on, ASCII without shaping), in the same process and the same rounds: the
//     anchor for what the toolkit itself costs, with the console's ratio to it;
//   - progress output: updates that each return to the start of the line and never end it, 6 MB of
//     "\rProgress: step N" and 2 MB of the shortest kind, "\rN%" (its lines pass 8,388,607 pixels, where
//     the toolkit's layout of one large change can run forever; progressflood_bench shows it on a bare edit);
//   - the time from a Return pressed in the window to readLine returning the line (median of 200).
//
// Targets: 100,000 lines in under 2 s, the long line in under 1 s, no stall over 100 ms (or, for the long
// line, at most 1.2 times the bare edit's and never over 150 ms), the progress output in a few seconds, and
// a median latency under 5 ms. Not a timed test: run it by hand (./run bench).
#include "gconsolewindow.h"
#include "guistallmeter.h"
#include "gtextarea.h"
#include "gthread.h"
#include "libraryentry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QTextEdit* editor() {
    return static_cast<QTextEdit*>(GConsoleWindow::instance()->getTextArea()->getWidget());
}

int documentLength() {
    int length = 0;
    GThread::runOnQtGuiThread([&length]() { length = editor()->document()->characterCount() - 1; });
    return length;
}

void clearDocument() {
    GThread::runOnQtGuiThread([]() { editor()->clear(); });
}

// Waits until the document holds the length: everything printed is shown.
void waitUntilShown(int length) {
    while (documentLength() < length) {
        GThread::getCurrentThread()->sleep(1);
    }
}

struct Summary {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    std::string text() const {
        char line[96];
        std::snprintf(line, sizeof line, "min %7.1f  median %7.1f  max %7.1f",
                      *std::min_element(values.begin(), values.end()), median(),
                      *std::max_element(values.begin(), values.end()));
        return line;
    }
};

// Standard output to /dev/null while it lives, so the echo costs what a terminal that keeps up would.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        _saved = dup(STDOUT_FILENO);
        _devNull = open("/dev/null", O_WRONLY);
        dup2(_devNull, STDOUT_FILENO);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
        close(_devNull);
    }

private:
    int _saved = -1;
    int _devNull = -1;
};

// Lets the window paint what it was given, with the stall meter still running.
void settle() {
    GThread::getCurrentThread()->sleep(300);
}

struct Measured {
    double ms = 0;
    double stallMs = 0;
};

// Prints through std::cout, then waits until the document holds the length and the window has painted it.
Measured printRound(const std::function<void()>& print, int shownLength) {
    clearDocument();
    StallMeter meter;
    meter.start();
    const Clock::time_point start = Clock::now();
    print();
    waitUntilShown(shownLength);
    Measured result;
    result.ms = millisecondsSince(start);
    settle();
    result.stallMs = meter.stop();
    return result;
}

Measured linesRound() {
    const int lines = 100000;
    return printRound(
        [lines]() {
            for (int i = 0; i < lines; i++) {
                std::cout << "0123456789" << std::endl;
            }
        },
        lines * 11);
}

Measured longLineRound() {
    const std::string longLine(1000000, 'x');
    return printRound([&longLine]() { std::cout << longLine << std::endl; }, 1000001);
}

// The bare anchor: a toolkit text edit beside the console, set up as the console's own.
Measured bareLongLineRound() {
    static QTextEdit* bare = nullptr;
    GThread::runOnQtGuiThread([]() {
        if (bare == nullptr) {
            bare = new QTextEdit();
            bare->setFont(editor()->font());
            bare->setWordWrapMode(QTextOption::WrapAnywhere);
            bare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            bare->document()->setUndoRedoEnabled(false);
            bare->resize(editor()->size());
            bare->show();
        }
        bare->clear();
    });
    StallMeter meter;
    meter.start();
    std::atomic<bool> done{false};
    const Clock::time_point start = Clock::now();
    GThread::runOnQtGuiThreadAsync([&done]() {
        QTextCharFormat format;
        format.setFontStyleStrategy(QFont::PreferNoShaping);
        QTextCursor cursor(bare->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString(1000000, 'x') + "\n", format);
        bare->moveCursor(QTextCursor::End);
        done = true;
    });
    while (!done) {
        GThread::getCurrentThread()->sleep(1);
    }
    Measured result;
    result.ms = millisecondsSince(start);
    settle();
    result.stallMs = meter.stop();
    return result;
}

void floodCase(bool echo, int rounds) {
    GConsoleWindow* console = GConsoleWindow::instance();
    console->setEcho(echo);
    Summary linesMs, linesStall, longMs, longStall, bareMs, bareStall;
    {
        QuietStdout quiet;
        for (int round = 0; round < rounds; round++) {
            const Measured lines = linesRound();
            linesMs.add(lines.ms);
            linesStall.add(lines.stallMs);
            const Measured longLine = longLineRound();
            longMs.add(longLine.ms);
            longStall.add(longLine.stallMs);
            if (!echo) {
                const Measured bare = bareLongLineRound();
                bareMs.add(bare.ms);
                bareStall.add(bare.stallMs);
            }
        }
    }
    std::fprintf(stderr, "echo %s, %d round(s), in ms:\n", echo ? "on" : "off", rounds);
    std::fprintf(stderr, "  100,000 lines             time %s\n", linesMs.text().c_str());
    std::fprintf(stderr, "                            stall %s\n", linesStall.text().c_str());
    std::fprintf(stderr, "  1,000,000-character line  time %s\n", longMs.text().c_str());
    std::fprintf(stderr, "                            stall %s\n", longStall.text().c_str());
    if (!echo) {
        std::fprintf(stderr, "  bare text edit, same line time %s\n", bareMs.text().c_str());
        std::fprintf(stderr, "                            stall %s\n", bareStall.text().c_str());
        std::fprintf(stderr, "  console / bare stall, median: %.2f\n",
                     longStall.median() / bareStall.median());
    }
}

// Progress output: updates that each return to the start of the line and never end it, up to the size.
void progressCase(const char* label, std::size_t limit, const std::function<std::string(int)>& update) {
    GConsoleWindow* console = GConsoleWindow::instance();
    console->setEcho(false);
    clearDocument();
    StallMeter meter;
    meter.start();
    std::size_t bytes = 0;
    int updates = 0;
    const Clock::time_point start = Clock::now();
    while (bytes < limit) {
        const std::string text = update(updates++);
        std::cout << text << std::flush;
        bytes += text.size();
    }
    std::cout << std::endl;
    waitUntilShown(static_cast<int>(bytes) + 1);
    const double ms = millisecondsSince(start);
    settle();
    std::fprintf(stderr,
                 "progress output (%s), %zu bytes in %d updates: %.1f ms (longest GUI stall %.1f ms)\n",
                 label, bytes, updates, ms, meter.stop());
}

void latencyCase() {
    GConsoleWindow* console = GConsoleWindow::instance();
    console->setEcho(false);
    clearDocument();
    std::vector<double> micros;
    for (int i = 0; i < 200; i++) {
        std::atomic<bool> pressed{false};
        Clock::time_point pressedAt;
        // The Return comes from the GUI thread once the read waits, as the window system would deliver it.
        GThread::runOnQtGuiThreadAsync([&pressed, &pressedAt, console]() {
            QTimer::singleShot(2, [&pressed, &pressedAt, console]() {
                auto pressWhenWaiting = std::make_shared<std::function<void()>>();
                *pressWhenWaiting = [&pressed, &pressedAt, console, pressWhenWaiting]() {
                    if (!console->isWaitingForInput()) {
                        QTimer::singleShot(1, *pressWhenWaiting);
                        return;
                    }
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                    pressedAt = Clock::now();
                    pressed = true;
                    QApplication::sendEvent(editor(), &down);
                    *pressWhenWaiting = nullptr;  // breaks the cycle
                };
                (*pressWhenWaiting)();
            });
        });
        console->readLine();
        const Clock::time_point returnedAt = Clock::now();
        while (!pressed) {
            GThread::getCurrentThread()->yield();
        }
        micros.push_back(std::chrono::duration<double, std::micro>(returnedAt - pressedAt).count());
    }
    std::sort(micros.begin(), micros.end());
    std::fprintf(stderr, "Return to readLine: median %.0f us, 90th percentile %.0f us, longest %.0f us\n",
                 micros[micros.size() / 2], micros[micros.size() * 9 / 10], micros.back());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    veltramlib::ProgramOptions benchmarkRunner;
    benchmarkRunner.main = []() {
        GConsoleWindow::instance();
        floodCase(/* echo */ true, 1);
        floodCase(/* echo */ false, 5);
        progressCase("\"\\rProgress: step N\"", 6 * 1000 * 1000,
                     [](int step) { return "\rProgress: step " + std::to_string(step); });
        progressCase("\"\\rN%\"", 2 * 1000 * 1000,
                     [](int step) { return "\r" + std::to_string(step % 1000) + "%"; });
        latencyCase();
        return 0;
    };
    benchmarkRunner.crashHandlers = false;
    benchmarkRunner.end = veltramlib::ProgramEnd::ReturnTheResult;
    return veltramlib::runProgram(argc, argv, benchmarkRunner);
}
