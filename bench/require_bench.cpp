// Cost of a passing argument check, as a per-pixel or per-cell loop pays it: the caller's name is a
// literal longer than a short string holds, and the check passes. A passing check should cost a comparison
// or two, never the allocation and number formatting of its message.

#include "require.h"

#include <benchmark/benchmark.h>

namespace {

// Runs the check once per iteration with a value that moves through its range, so nothing is folded away.
template <typename Check>
void measurePassing(benchmark::State& state, Check check) {
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(step);
        check(step);
        step = (step + 1) % 400;
    }
}

void BM_RequireInRangeIntPassing(benchmark::State& state) {
    measurePassing(state,
                   [](int step) { require::inRange(step, 0, 1000, "GTable::setColumnWidth", "column"); });
}
BENCHMARK(BM_RequireInRangeIntPassing);

void BM_RequireInRangeDoublePassing(benchmark::State& state) {
    measurePassing(state, [](int step) { require::inRange(step / 400.0, 0.0, 1.0, "GObject::setOpacity"); });
}
BENCHMARK(BM_RequireInRangeDoublePassing);

void BM_RequireInRange2DIntPassing(benchmark::State& state) {
    measurePassing(state, [](int step) {
        require::inRange2D(step, 3, 999, 999, "GTable::clearCellFormatting", "row", "column");
    });
}
BENCHMARK(BM_RequireInRange2DIntPassing);

void BM_RequireInRange2DDoublePassing(benchmark::State& state) {
    measurePassing(state, [](int step) {
        require::inRange2D(static_cast<double>(step), 7.0, 639.0, 479.0, "GCanvas::setPixelARGB", "x", "y");
    });
}
BENCHMARK(BM_RequireInRange2DDoublePassing);

void BM_RequireNonNegativePassing(benchmark::State& state) {
    measurePassing(state, [](int step) { require::nonNegative(step * 0.5, "GThread::sleep", "delay (ms)"); });
}
BENCHMARK(BM_RequireNonNegativePassing);

}  // namespace
