// Cost of opening a comparison window for 10,000-line texts (one changed line in every hundred): the
// whole window, built as it is (each text pane in one pass), against filling one pane the way a caller of
// the text area would, with two formatted appends per line. Runs the way a program does: the event loop on
// the main thread, the benchmarks on the program thread.
#include "benchmarkmain.h"
#include "gdiffgui.h"
#include "gtextarea.h"
#include "gthread.h"
#include "gwindow.h"
#include "stringlib.h"

#include <benchmark/benchmark.h>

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

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
