#pragma once
// Timing helpers for every benchmark that sets a library operation beside the bare toolkit doing the same
// work in the same process: the machine is shared and its load changes from minute to minute, so only a
// ratio taken within one round means much. Wall-clock time, medians (which a loaded machine disturbs far
// less than totals), the spread of several rounds, and the cost of the hand-offs alone, so that a ratio can
// be shown with and without them.
#include "gthread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace anchortiming {

inline double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double microsSince(std::chrono::steady_clock::time_point start) {
    return millisSince(start) * 1000;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return millisSince(start) / 1000;
}

inline double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Sets name_min, name_median and name_max from the values of the rounds.
inline void reportRounds(benchmark::State& state, const std::string& name, std::vector<double> values) {
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_median"] = values[values.size() / 2];
    state.counters[name + "_max"] = values.back();
}

// The median time of one empty synchronous hand-off from the calling thread to the GUI thread, over that
// many in a row, in microseconds.
inline double emptyHandOffMedianMicros(int count) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        const auto start = std::chrono::steady_clock::now();
        GThread::runOnQtGuiThread([]() {});
        micros.push_back(microsSince(start));
    }
    return medianOf(std::move(micros));
}

// One library run of `calls` single calls beside the toolkit doing the same work.
struct AnchoredRun {
    int calls = 0;
    double libraryMillis = 0;        // the calls from the program thread, in a row
    double medianMicros = 0;         // the median of one such call
    double onGuiThreadMillis = 0;    // the same calls made on the GUI thread, which needs no hand-off
    double toolkitMillis = 0;        // the bare toolkit doing the same work
    double handOffMedianMicros = 0;  // the median of one empty hand-off
};

// The counters every anchored benchmark shows: the toolkit's time per call, the medians, and the ratios to
// the toolkit of the totals, of the medians, of the medians less an empty hand-off's, and on the GUI thread.
inline void reportAgainstToolkit(benchmark::State& state, const AnchoredRun& run) {
    const double toolkitMicrosPerCall = run.toolkitMillis * 1000 / run.calls;
    state.counters["median_us"] = run.medianMicros;
    state.counters["qt_us"] = toolkitMicrosPerCall;
    state.counters["handoff_us"] = run.handOffMedianMicros;
    state.counters["x_qt"] = run.libraryMillis / run.toolkitMillis;
    state.counters["x_qt_median"] = run.medianMicros / toolkitMicrosPerCall;
    state.counters["x_qt_median_without_handoff"] =
        (run.medianMicros - run.handOffMedianMicros) / toolkitMicrosPerCall;
    state.counters["x_qt_on_gui_thread"] = run.onGuiThreadMillis / run.toolkitMillis;
}

}  // namespace anchortiming
