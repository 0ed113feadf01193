#pragma once
// Timing helpers for the benchmarks that set a library operation beside the bare toolkit doing the same
// work in the same process: wall-clock milliseconds, and the cost of the hand-offs alone, so that a ratio
// can be shown with and without them.
#include "gthread.h"

#include <chrono>

namespace anchortiming {

inline double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// That many empty synchronous hand-offs from the calling thread to the GUI thread, in milliseconds.
inline double emptyHandOffMillis(int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; i++) {
        GThread::runOnQtGuiThread([]() {});
    }
    return millisSince(start);
}

}  // namespace anchortiming
