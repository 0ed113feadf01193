// The console under a flood of output and the latency of a typed line, run the way a program runs: the event
// loop on the main thread, this program's body on the program thread, started by the library's own start-up.
//
//   - 100,000 lines of 10 characters through std::cout, then one line of 1,000,000 characters, with echo on
//     (the real standard output sent to /dev/null) and off: the time until the last line is shown in the
//     window, and the GUI thread's longest stall meanwhile (the lateness of a 5 ms timer);
//   - the time from a Return pressed in the window to readLine returning the line (median of 200).
//
// Targets: 100,000 lines in under 2 s, the long line in under 1 s, no stall over 100 ms, and a median
// latency under 5 ms. Not a timed test: run it by hand (./run bench).
#include "gconsolewindow.h"
#include "gtextarea.h"
#include "gthread.h"
#include "libraryentry.h"

#include <QApplication>
#include <QKeyEvent>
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

// Measures how late a repeating timer on the GUI thread fires: the longest time the thread was busy.
class StallMeter {
public:
    static constexpr int INTERVAL_MS = 5;

    void start() {
        GThread::runOnQtGuiThread([this]() {
            _timer = new QTimer();
            _last = Clock::now();
            QObject::connect(_timer, &QTimer::timeout, [this]() {
                const Clock::time_point now = Clock::now();
                const double gap = std::chrono::duration<double, std::milli>(now - _last).count();
                _longestMs = std::max(_longestMs.load(), gap - INTERVAL_MS);
                _last = now;
            });
            _timer->start(INTERVAL_MS);
        });
    }
    double stop() {
        GThread::runOnQtGuiThread([this]() {
            _timer->stop();
            delete _timer;
        });
        return _longestMs;
    }

private:
    QTimer* _timer = nullptr;
    Clock::time_point _last;
    std::atomic<double> _longestMs{0};
};

// Waits until the document holds the length: everything printed is shown.
void waitUntilShown(int length) {
    while (documentLength() < length) {
        GThread::getCurrentThread()->sleep(1);
    }
}

void floodCase(bool echo) {
    GConsoleWindow* console = GConsoleWindow::instance();
    console->setEcho(echo);
    clearDocument();
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);

    StallMeter linesMeter;
    linesMeter.start();
    const std::string line = "0123456789";
    const int lines = 100000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < lines; i++) {
        std::cout << line << std::endl;
    }
    waitUntilShown(lines * 11);
    const double linesMs = millisecondsSince(start);
    const double linesStall = linesMeter.stop();

    clearDocument();
    StallMeter longMeter;
    longMeter.start();
    const std::string longLine(1000000, 'x');
    start = Clock::now();
    std::cout << longLine << std::endl;
    waitUntilShown(1000001);
    const double longMs = millisecondsSince(start);
    const double longStall = longMeter.stop();

    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    close(devNull);
    std::fprintf(stderr,
                 "echo %-3s  100,000 lines: %7.1f ms (longest GUI stall %6.1f ms)   "
                 "1,000,000-character line: %7.1f ms (longest GUI stall %6.1f ms)\n",
                 echo ? "on" : "off", linesMs, linesStall, longMs, longStall);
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
        floodCase(/* echo */ true);
        floodCase(/* echo */ false);
        latencyCase();
        return 0;
    };
    benchmarkRunner.crashHandlers = false;
    benchmarkRunner.end = veltramlib::ProgramEnd::ReturnTheResult;
    return veltramlib::runProgram(argc, argv, benchmarkRunner);
}
