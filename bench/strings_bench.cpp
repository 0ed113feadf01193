// Cost of the string functions that run over whole texts: each is measured at two sizes, and the time per
// byte should stay the same (linear growth).

#include "stringlib.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr long kMegabyte = 1L << 20;

// Words of 1 to 8 letters separated by single blanks, with a doubled blank now and then: one long line.
std::string lineWithBlanks(long bytes) {
    std::string text;
    text.reserve(static_cast<std::size_t>(bytes));
    int word = 0;
    while (static_cast<long>(text.size()) < bytes) {
        text.append(static_cast<std::size_t>(1 + word % 8), static_cast<char>('a' + word % 26));
        text += word % 13 == 0 ? "  " : " ";
        ++word;
    }
    text.resize(static_cast<std::size_t>(bytes));
    return text;
}

// Runs the operation over the text once per iteration and reports the bytes and the size for the fit.
template <typename Operation>
void measureOverText(benchmark::State& state, const std::string& text, Operation operation) {
    for (auto _ : state) {
        auto result = operation(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
    state.SetComplexityN(static_cast<long>(text.size()));
}

void BM_StringSplitAtBlanks(benchmark::State& state) {
    measureOverText(state, lineWithBlanks(state.range(0)),
                    [](const std::string& text) { return stringSplit(text, ' ', -1); });
}
BENCHMARK(BM_StringSplitAtBlanks)
    ->Arg(kMegabyte)
    ->Arg(10 * kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// White space around a short core, so trimming has to walk almost the whole text.
void BM_Trim(benchmark::State& state) {
    const std::size_t half = static_cast<std::size_t>(state.range(0) / 2);
    measureOverText(state, std::string(half, ' ') + "core" + std::string(half, '\t'),
                    [](const std::string& text) { return trim(text); });
}
BENCHMARK(BM_Trim)
    ->Arg(kMegabyte)
    ->Arg(4 * kMegabyte)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_ToLowerCase(benchmark::State& state) {
    measureOverText(state, toUpperCase(lineWithBlanks(state.range(0))),
                    [](const std::string& text) { return toLowerCase(text); });
}
BENCHMARK(BM_ToLowerCase)
    ->Arg(kMegabyte)
    ->Arg(4 * kMegabyte)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
