// The test runner over a large suite with its result window: a whole run of 1,000 registered tests (each in
// its type's group and its file's, so 2,000 test runs), against showing the whole page again, synchronously,
// before and after every test. Runs the way a program does: the event loop on the main thread, the
// benchmarks on the program thread.
#include "gbrowserpane.h"
#include "gwindow.h"
#include "libraryentry.h"
#include "testdriver.h"
#include "testinggui.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const int SUITE_SIZE = 1000;

void registerSuite() {
    gTestsMap().clear();
    for (int i = 0; i < SUITE_SIZE; i++) {
        const bool fails = i % 10 == 0;
        TestCaseAdder("suite" + std::to_string(i / 100) + ".cpp", i, "test number " + std::to_string(i),
                      "Bench", [fails]() {
                          if (fails) {
                              doFail("every tenth test fails", 1);
                          }
                      });
    }
}

void BM_RunWithResultWindow(benchmark::State& state) {
    registerSuite();
    std::ostringstream failedList;
    std::streambuf* savedOut = std::cout.rdbuf(failedList.rdbuf());
    for (auto _ : state) {
        runSimpleTests(ALL_TESTS, WINDOW_ONLY);
    }
    std::cout.rdbuf(savedOut);
    state.SetItemsProcessed(state.iterations() * SUITE_SIZE * 2);
}
BENCHMARK(BM_RunWithResultWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The page built whole and shown before and after each test, waiting for each showing: what a run costs
// when every change renders the whole page. Only the first tests of the suite, since each one renders the
// whole 2,000-row page twice.
void BM_WholePageTwicePerTest(benchmark::State& state) {
    registerSuite();
    const int tests = static_cast<int>(state.range(0));
    GWindow window(700, 600, true);
    GBrowserPane pane;
    window.add(&pane);
    for (auto _ : state) {
        Vector<SimpleTest::TestGroup> groups = SimpleTest::prepareGroups(gTestsMap());
        for (SimpleTest::TestGroup& group : groups) {
            group.selected = true;
        }
        int done = 0;
        for (SimpleTest::TestGroup& group : groups) {
            for (SimpleTest::Test& test : group.tests) {
                if (done++ == tests) {
                    break;
                }
                test.result = SimpleTest::RUNNING;
                SimpleTest::displayResults(&pane, "", groups, -1, -1);
                SimpleTest::runSingleTest(test);
                SimpleTest::displayResults(&pane, "", groups, -1, -1);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * tests);
}
BENCHMARK(BM_WholePageTwicePerTest)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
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
