#pragma once
// The body of a benchmark's own main for benchmarks that use the toolkit: they run the way a program does,
// started by the library's own start-up, with the event loop on the main thread and the benchmarks on the
// program thread. A bench file that includes this still defines `int main(` itself, which is how the build
// tells it apart from the benchmarks that take Google Benchmark's main.
#include "libraryentry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchmarkmain {

// Without a display the toolkit runs offscreen, unless the environment chose another platform.
inline int runOnProgramThread(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    veltramlib::ProgramOptions benchmarkRunner;
    benchmarkRunner.main = []() {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    };
    benchmarkRunner.crashHandlers = false;
    benchmarkRunner.end = veltramlib::ProgramEnd::ReturnTheResult;
    return veltramlib::runProgram(argc, argv, benchmarkRunner);
}

}  // namespace benchmarkmain
