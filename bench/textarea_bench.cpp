// Cost of appending output to a shown text area, the way the console writes: 100,000 short coloured lines,
// the total time and the cost of the last 1,000 appends against the first 1,000 (an append must not grow
// dearer as the document grows). Two roads: every append called from the program thread (each one hand-off
// to the GUI thread, with the event loop free to lay out and paint in between), and all appends made inside
// one GUI-thread closure (the document's own cost). Runs the way a program does: the event loop on the main
// thread, the benchmarks on the program thread.
#include "gtextarea.h"
#include "gthread.h"
#include "qtgui.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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
        driver([&](int i) {
            if (i == 0 || i == LINES - WINDOW) {
                windowStart = Clock::now();
            }
            area->appendFormattedText(lineText(i), i % 7 == 0 ? "red" : "blue");
            if (i == WINDOW - 1) {
                firstMs = std::chrono::duration<double, std::milli>(Clock::now() - windowStart).count();
            } else if (i == LINES - 1) {
                lastMs = std::chrono::duration<double, std::milli>(Clock::now() - windowStart).count();
            }
        });
        const double totalS = std::chrono::duration<double>(Clock::now() - start).count();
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GThread::setGuiThread();
    QtGui* gui = QtGui::instance();
    gui->setArgs(argc, argv);
    gui->initializeQt();
    GThread::startStudentThread([]() -> int {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        GThread::runOnQtGuiThreadAsync([]() { QCoreApplication::exit(0); });
        return 0;
    });
    gui->startEventLoop(false);
    GThread::getStudentThread()->join();
    return 0;
}
