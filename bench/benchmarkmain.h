#pragma once
// The body of a benchmark's own main for benchmarks that use the toolkit: they run the way a program does,
// started by the library's own start-up, with the event loop on the main thread and the benchmarks on the
// program thread. A bench file that includes this still defines `int main(` itself, which is how the build
// tells it apart from the benchmarks that take Google Benchmark's main.
#include "gthread.h"
#include "libraryentry.h"

#include <benchmark/benchmark.h>

#include <QWidget>

#include <cstdlib>
#include <memory>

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

// An interactor shown inside a window of the given size that is never closed while the benchmarks run, so
// that its events are built and it is painted as in a program. The interactor is made from the arguments
// and the window as its parent, and fills the window.
template <typename Interactor>
struct ShownInWindow {
    template <typename... Arguments>
    ShownInWindow(int width, int height, Arguments... arguments) {
        GThread::runOnQtGuiThread([this, width, height]() {
            window = new QWidget();
            window->setAttribute(Qt::WA_QuitOnClose, false);
            window->resize(width, height);
        });
        interactor = std::make_unique<Interactor>(arguments..., window);
        GThread::runOnQtGuiThread([this, width, height]() {
            interactor->getWidget()->setGeometry(0, 0, width, height);
            interactor->getWidget()->show();
            window->show();
        });
    }
    ~ShownInWindow() {
        interactor.reset();
        GThread::runOnQtGuiThread([this]() { delete window; });
    }

    QWidget* window = nullptr;
    std::unique_ptr<Interactor> interactor;
};

}  // namespace benchmarkmain
