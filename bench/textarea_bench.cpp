// Cost of appending output to a shown text area, the way the console writes: 100,000 short coloured lines,
// the total time and the cost of the last 1,000 appends against the first 1,000 (an append must not grow
// dearer as the document grows). Two roads: every append called from the program thread (each one hand-off
// to the GUI thread, with the event loop free to lay out and paint in between), and all appends made inside
// one GUI-thread closure (the document's own cost). Then rounds side by side with a bare toolkit editor
// filled by a cursor-insert loop on the GUI thread: the area's appends from the program thread, with a
// "textchange" listener, against that loop; with the GUI thread's longest stall. Runs
// the way a program does: the event loop on the main thread, the benchmarks on the program thread.
#include "anchortiming.h"
#include "benchmarkmain.h"
#include "gtextarea.h"
#include "gthread.h"
#include "guistallmeter.h"

#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int LINES = 100000;
const int WINDOW = 1000;  // appends timed at each end

using Clock = std::chrono::steady_clock;

std::unique_ptr<GTextArea> shownTextArea() {
    auto area = std::make_unique<GTextArea>();
    GThread::runOnQtGuiThread([&area]() {
        QWidget* widget = area->getWidget();
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        widget->resize(900, 500);
        widget->show();  // as the console window shows it
    });
    return area;
}

std::string lineText(int i) {
    return "line " + std::to_string(i) + ": some output of the program\n";
}

// Appends LINES lines through appendOne and reports the times of the whole run and of both ends.
void runAppends(benchmark::State& state, const std::function<void(const std::function<void(int)>&)>& driver) {
    for (auto _ : state) {
        std::unique_ptr<GTextArea> area = shownTextArea();
        double firstMs = 0;
        double lastMs = 0;
        Clock::time_point windowStart;
        const Clock::time_point start = Clock::now();
        // Appends return before their text is in: a getter at both ends of a window puts every earlier one
        // into the document, so the window's time is that of its own appends going in.
        driver([&](int i) {
            if (i == 0 || i == LINES - WINDOW) {
                area->getCursorPosition();
                windowStart = Clock::now();
            }
            area->appendFormattedText(lineText(i), i % 7 == 0 ? "red" : "blue");
            if (i == WINDOW - 1) {
                area->getCursorPosition();
                firstMs = anchortiming::millisSince(windowStart);
            } else if (i == LINES - 1) {
                area->getCursorPosition();
                lastMs = anchortiming::millisSince(windowStart);
            }
        });
        const double totalS = anchortiming::secondsSince(start);
        state.counters["total_s"] = totalS;
        state.counters["first1000_ms"] = firstMs;
        state.counters["last1000_ms"] = lastMs;
        state.counters["last_vs_first"] = firstMs > 0 ? lastMs / firstMs : 0;
        state.SetIterationTime(totalS);
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}

void BM_AppendLinesFromProgramThread(benchmark::State& state) {
    runAppends(state, [](const std::function<void(int)>& appendOne) {
        for (int i = 0; i < LINES; i++) {
            appendOne(i);
        }
    });
}
BENCHMARK(BM_AppendLinesFromProgramThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AppendLinesOnGuiThread(benchmark::State& state) {
    runAppends(state, [](const std::function<void(int)>& appendOne) {
        GThread::runOnQtGuiThread([&appendOne]() {
            for (int i = 0; i < LINES; i++) {
                appendOne(i);
            }
        });
    });
}
BENCHMARK(BM_AppendLinesOnGuiThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// LINES appends from the program thread; the time until the last one is in the document.
double libraryAppendSeconds(int& textChanges, double& longestStallMs) {
    std::unique_ptr<GTextArea> area = shownTextArea();
    textChanges = 0;
    area->setTextChangeListener([&textChanges]() { textChanges++; });
    StallMeter meter;
    meter.start();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < LINES; i++) {
        area->appendFormattedText(lineText(i), i % 7 == 0 ? "red" : "blue");
    }
    area->getCursorPosition();  // a getter: the last appends are in the document
    const double seconds = anchortiming::secondsSince(start);
    longestStallMs = meter.stop();
    return seconds;
}

// The same lines into a bare editor of the same size, in one loop on the GUI thread.
double anchorAppendSeconds() {
    double seconds = 0;
    GThread::runOnQtGuiThread([&seconds]() {
        QTextEdit edit;
        edit.setAttribute(Qt::WA_QuitOnClose, false);
        edit.resize(900, 500);
        edit.show();
        QTextCharFormat red;
        red.setForeground(QColor(Qt::red));
        QTextCharFormat blue;
        blue.setForeground(QColor(Qt::blue));
        const Clock::time_point start = Clock::now();
        QTextCursor cursor(edit.document());
        for (int i = 0; i < LINES; i++) {
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QString::fromStdString(lineText(i)), i % 7 == 0 ? red : blue);
        }
        seconds = anchortiming::secondsSince(start);
    });
    return seconds;
}

void BM_AppendsAgainstBareTextEdit(benchmark::State& state) {
    const int ROUNDS = 5;
    for (auto _ : state) {
        std::vector<double> library;
        std::vector<double> anchor;
        std::vector<double> ratios;
        std::vector<double> stalls;
        int textChanges = 0;
        for (int round = 0; round < ROUNDS; round++) {
            double stallMs = 0;
            library.push_back(libraryAppendSeconds(textChanges, stallMs));
            anchor.push_back(anchorAppendSeconds());
            ratios.push_back(library.back() / anchor.back());
            stalls.push_back(stallMs);
            if (textChanges != LINES) {
                state.SkipWithError("not one textchange per append");
            }
        }
        anchortiming::reportRounds(state, "library_s", library);
        anchortiming::reportRounds(state, "anchor_s", anchor);
        anchortiming::reportRounds(state, "ratio", ratios);
        anchortiming::reportRounds(state, "longest_stall_ms", stalls);
        state.counters["textchanges_per_round"] = textChanges;
    }
}
BENCHMARK(BM_AppendsAgainstBareTextEdit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
