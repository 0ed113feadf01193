// A table of 100,000 cells on screen: setting every cell one by one from the program thread (each call one
// hand-off to the GUI thread; per-call median and 99th percentile), the same with a "tableupdate" listener,
// filling it in one call, and a resize that adds 100,000 styled cells. The one-by-one runs also time the bare
// toolkit doing the same (100,000 QTableWidget::setItem calls on the GUI thread, in this process) and as many
// empty hand-offs, and report the ratios to the toolkit: of the totals, of the per-call medians, of the
// medians once an empty hand-off's median is taken out, and of the same calls made on the GUI thread, which
// needs no hand-off. Runs
// the way a program does: the event loop on the main thread, the benchmarks on the program thread, started
// by the library's own start-up.
#include "anchortiming.h"
#include "benchmarkmain.h"
#include "gtable.h"
#include "gthread.h"

#include <benchmark/benchmark.h>

#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

const int ROWS = 1000;
const int COLUMNS = 100;

// A shown window with the table in it, so that the table's events are built and its cells painted.
struct ShownTable : benchmarkmain::ShownInWindow<GTable> {
    ShownTable(int rows, int columns) : ShownInWindow(800, 600, rows, columns, 0, 0) {}
};

std::string cellText(int row, int column) {
    return "r" + std::to_string(row) + "c" + std::to_string(column);
}

// The bare toolkit: every cell of a shown table of the same size set with one setItem call, on the GUI
// thread; answers the milliseconds the calls took.
double toolkitSetItemMillis() {
    double millis = 0;
    GThread::runOnQtGuiThread([&millis]() {
        QWidget window;
        window.setAttribute(Qt::WA_QuitOnClose, false);
        window.resize(800, 600);
        auto* table = new QTableWidget(ROWS, COLUMNS, &window);
        table->setGeometry(0, 0, 800, 600);
        window.show();
        const auto start = std::chrono::steady_clock::now();
        for (int row = 0; row < ROWS; row++) {
            for (int column = 0; column < COLUMNS; column++) {
                table->setItem(row, column,
                               new QTableWidgetItem(QString::fromStdString(cellText(row, column))));
            }
        }
        millis = anchortiming::millisSince(start);
    });
    return millis;
}

// Runs once (Iterations(1)): the table is made before the timed loop and destroyed after it.
void setEveryCell(benchmark::State& state, bool withListener) {
    const double toolkitMillis = toolkitSetItemMillis();
    const double handOffMicros = anchortiming::emptyHandOffMedianMicros(ROWS * COLUMNS);
    ShownTable shown(ROWS, COLUMNS);
    std::atomic<long> heard{0};
    if (withListener) {
        shown.interactor->setEventListener("tableupdate",
                                           [&heard]() { heard.fetch_add(1, std::memory_order_relaxed); });
    }
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(ROWS) * COLUMNS);
    double libraryMillis = 0;
    for (auto _ : state) {
        const auto loopStart = std::chrono::steady_clock::now();
        for (int row = 0; row < ROWS; row++) {
            for (int column = 0; column < COLUMNS; column++) {
                const std::string value = cellText(row, column);
                const auto start = std::chrono::steady_clock::now();
                shown.interactor->set(row, column, value);
                micros.push_back(anchortiming::microsSince(start));
            }
        }
        libraryMillis = anchortiming::millisSince(loopStart);
    }
    // The same calls made on the GUI thread itself, where no hand-off is needed: the library's own share.
    double onGuiThreadMillis = 0;
    GTable& table = *shown.interactor;
    GThread::runOnQtGuiThread([&table, &onGuiThreadMillis]() {
        const auto start = std::chrono::steady_clock::now();
        for (int row = 0; row < ROWS; row++) {
            for (int column = 0; column < COLUMNS; column++) {
                table.set(row, column, cellText(column, row));
            }
        }
        onGuiThreadMillis = anchortiming::millisSince(start);
    });
    shown.interactor->removeEventListener("tableupdate");
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["updates_heard"] = static_cast<double>(heard.load());
    anchortiming::reportAgainstToolkit(state, {ROWS * COLUMNS, libraryMillis, micros[micros.size() / 2],
                                               onGuiThreadMillis, toolkitMillis, handOffMicros});
    state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}

void BM_SetCellsOneByOne(benchmark::State& state) {
    setEveryCell(state, false);
}
BENCHMARK(BM_SetCellsOneByOne)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SetCellsOneByOneWithListener(benchmark::State& state) {
    setEveryCell(state, true);
}
BENCHMARK(BM_SetCellsOneByOneWithListener)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FillInOneCall(benchmark::State& state) {
    ShownTable shown(ROWS, COLUMNS);
    int round = 0;
    for (auto _ : state) {
        shown.interactor->fill("value " + std::to_string(round++));
    }
    state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_FillInOneCall)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ResizeAddsStyledCells(benchmark::State& state) {
    ShownTable shown(0, COLUMNS);
    shown.interactor->setColumnBackground(3, 0x336699);
    shown.interactor->setFont("Monospaced-12");
    for (auto _ : state) {
        shown.interactor->resize(ROWS, COLUMNS);  // four formatting writes for each new cell
    }
    state.SetItemsProcessed(state.iterations() * ROWS * COLUMNS);
}
BENCHMARK(BM_ResizeAddsStyledCells)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
