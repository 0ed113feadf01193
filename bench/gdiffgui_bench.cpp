// Cost of opening a comparison window for 10,000-line texts (one changed line in every hundred): the
// whole window, built as it is (each text pane in one pass), against filling one pane the way a caller of
// the text area would, with two formatted appends per line. Then expected outputs of 1, 3 and 15 MB (the
// largest inside the console's 16 MB cap): the time until showDialog returns, until every pane holds all
// of its text, and the GUI thread's longest stall meanwhile (target: never over 100 ms). Runs the way a
// program does: the event loop on the main thread, the benchmarks on the program thread.
#include "benchmarkmain.h"
#include "gdiffgui.h"
#include "guistallmeter.h"
#include "gtextarea.h"
#include "gthread.h"
#include "gwindow.h"
#include "stringlib.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <string>

namespace {

const int LINES = 10000;

std::string text(bool changed) {
    std::string result;
    for (int i = 0; i < LINES; i++) {
        result += (changed && i % 100 == 7) ? "a changed line\n"
                                            : "line " + std::to_string(i) + " of the program's output\n";
    }
    return result;
}

void BM_OpenComparisonWindow(benchmark::State& state) {
    const std::string expected = text(false);
    const std::string actual = text(true);
    for (auto _ : state) {
        GDiffGui::showDialog("Expected Output", expected, "Your Output", actual, 0, false);
    }
    state.SetItemsProcessed(state.iterations() * 2 * LINES);
}
BENCHMARK(BM_OpenComparisonWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FillOnePaneByAppends(benchmark::State& state) {
    const Vector<std::string> lines = stringSplit(text(false), "\n");
    for (auto _ : state) {
        GThread::runOnQtGuiThread([&lines]() {
            GWindow* window = new GWindow(800, 600, true);
            GTextArea* area = new GTextArea("");
            area->setLineWrap(false);
            window->addToRegion(area, "Center");
            for (int i = 0; i < lines.size(); i++) {
                area->appendFormattedText(padLeft(std::to_string(i), 5) + "  ", "#888888");
                area->appendFormattedText(lines[i] + "\n", "black");
            }
            window->hide();
        });
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_FillOnePaneByAppends)->Iterations(1)->Unit(benchmark::kMillisecond);

// Lines of about 40 bytes up to the size, one in every hundred changed in the actual text.
std::string sizedText(std::size_t bytes, bool changed) {
    std::string result;
    for (int i = 0; result.size() < bytes; i++) {
        result += (changed && i % 100 == 7) ? "a changed line of the program's output\n"
                                            : "line " + std::to_string(i) + " of the program's output here\n";
    }
    return result;
}

// The block counts of every text area in the comparison windows open now.
std::vector<int> comparisonBlockCounts() {
    std::vector<int> counts;
    GThread::runOnQtGuiThread([&counts]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == "Compare Output" && widget->isVisible()) {
                for (QTextEdit* edit : widget->findChildren<QTextEdit*>()) {
                    counts.push_back(edit->document()->blockCount());
                }
            }
        }
    });
    return counts;
}

void hideComparisonWindows() {
    GThread::runOnQtGuiThread([]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == "Compare Output") {
                widget->hide();
            }
        }
    });
}

void BM_OpenLargeComparison(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1000 * 1000;
    const std::string expected = sizedText(bytes, false);
    const std::string actual = sizedText(bytes, true);
    double openMs = 0, completeMs = 0, stallMs = 0;
    for (auto _ : state) {
        hideComparisonWindows();
        StallMeter meter;
        meter.start();
        const Clock::time_point start = Clock::now();
        GDiffGui::showDialog("Expected Output", expected, "Your Output", actual, 0, false);
        openMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Complete once no area has grown for a while: the parts follow each other turn after turn.
        std::vector<int> last;
        int unchanged = 0;
        Clock::time_point lastGrowth = Clock::now();
        while (unchanged < 10) {
            GThread::getCurrentThread()->sleep(20);
            const std::vector<int> now = comparisonBlockCounts();
            if (now == last) {
                unchanged++;
            } else {
                unchanged = 0;
                last = now;
                lastGrowth = Clock::now();
            }
        }
        completeMs = std::chrono::duration<double, std::milli>(lastGrowth - start).count();
        stallMs = meter.stop();
    }
    hideComparisonWindows();
    state.counters["open_ms"] = openMs;
    state.counters["complete_ms"] = completeMs;
    state.counters["longest_gui_stall_ms"] = stallMs;
}
BENCHMARK(BM_OpenLargeComparison)->Arg(1)->Arg(3)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
