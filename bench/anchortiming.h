#pragma once
// Timing helpers for the benchmarks that set a library operation beside the bare toolkit doing the same
// work in the same process: wall-clock time, per-call medians (which a loaded machine disturbs far less
// than totals), and the cost of the hand-offs alone, so that a ratio can be shown with and without them.
#include "gthread.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace anchortiming {

inline double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double microsSince(std::chrono::steady_clock::time_point start) {
    return millisSince(start) * 1000;
}

inline double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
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

}  // namespace anchortiming
