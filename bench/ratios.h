#pragma once
// Side-by-side rounds against a bare-toolkit anchor doing the same work in the same process: the machine is
// shared and its load changes from minute to minute, so only a ratio taken within one round means much.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace benchratios {

// Sets name_min, name_median and name_max from the values of the rounds.
inline void report(benchmark::State& state, const std::string& name, std::vector<double> values) {
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_median"] = values[values.size() / 2];
    state.counters[name + "_max"] = values.back();
}

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace benchratios
