// Cost of handing closures to the GUI thread from the program thread: the synchronous round trip (median and
// 99th percentile per call), the same for a closure that keeps the GUI thread busy for a while (what the
// wait adds beyond the closure's own time), the throughput of the asynchronous form, and the round trip side
// by side with the toolkit's own blocking queued call, back to back (the GUI thread still awake) and spaced
// out (asleep by the next call). Runs the way a program does: the event loop on the main thread, the
// benchmarks on the program thread, started by the library's own start-up.
#include "anchortiming.h"
#include "benchmarkmain.h"
#include "gthread.h"
#include "qtgui.h"

#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

int guiCounter = 0;  // touched only on the GUI thread

void BM_SyncHandoffRoundTrip(benchmark::State& state) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GThread::runOnQtGuiThread([]() { guiCounter++; });
        micros.push_back(anchortiming::microsSince(start));
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_SyncHandoffRoundTrip)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A closure busy for the given number of microseconds, longer than the caller's yielding before it blocks:
// overhead_us is what the wait adds to it.
void BM_SyncHandoffBusyClosure(benchmark::State& state) {
    const auto busy = std::chrono::microseconds(state.range(0));
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GThread::runOnQtGuiThread([busy]() {
            const auto until = std::chrono::steady_clock::now() + busy;
            while (std::chrono::steady_clock::now() < until) {
                guiCounter++;
            }
        });
        micros.push_back(anchortiming::microsSince(start));
    }
    std::sort(micros.begin(), micros.end());
    const double busyMicros = static_cast<double>(busy.count());
    state.counters["median_overhead_us"] = micros[micros.size() / 2] - busyMicros;
    state.counters["p99_overhead_us"] = micros[micros.size() * 99 / 100] - busyMicros;
}
BENCHMARK(BM_SyncHandoffBusyClosure)
    ->Arg(300)
    ->Iterations(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AsyncHandoffThroughput(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<int> done{0};
        for (int i = 0; i < batch; i++) {
            GThread::runOnQtGuiThreadAsync([&done]() { done.fetch_add(1, std::memory_order_release); });
        }
        while (done.load(std::memory_order_acquire) < batch) {
            GThread::getCurrentThread()->yield();
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_AsyncHandoffThroughput)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The median of empty round trips through call, pausing the given time before each.
double medianRoundTripMicros(const std::function<void()>& call, std::chrono::microseconds pause) {
    const int CALLS = pause.count() > 0 ? 300 : 2000;
    std::vector<double> micros;
    micros.reserve(CALLS);
    for (int i = 0; i < CALLS; i++) {
        if (pause.count() > 0) {
            std::this_thread::sleep_for(pause);
        }
        const auto start = std::chrono::steady_clock::now();
        call();
        micros.push_back(anchortiming::microsSince(start));
    }
    return anchortiming::medianOf(std::move(micros));
}

// Rounds of the library's empty synchronous hand-off and the toolkit's blocking queued call, one after the
// other; the argument is the pause before each call in microseconds (0: a burst, the GUI thread awake).
void BM_SyncHandoffAgainstBlockingQueuedCall(benchmark::State& state) {
    const int ROUNDS = 7;
    const auto pause = std::chrono::microseconds(state.range(0));
    QObject* guiObject = QtGui::instance();  // lives on the GUI thread
    const std::function<void()> library = []() { GThread::runOnQtGuiThread([]() { guiCounter++; }); };
    const std::function<void()> anchor = [guiObject]() {
        QMetaObject::invokeMethod(
            guiObject, []() { guiCounter++; }, Qt::BlockingQueuedConnection);
    };
    for (auto _ : state) {
        std::vector<double> libraryMicros;
        std::vector<double> anchorMicros;
        std::vector<double> ratios;
        for (int round = 0; round < ROUNDS; round++) {
            libraryMicros.push_back(medianRoundTripMicros(library, pause));
            anchorMicros.push_back(medianRoundTripMicros(anchor, pause));
            ratios.push_back(libraryMicros.back() / anchorMicros.back());
        }
        anchortiming::reportRounds(state, "library_us", libraryMicros);
        anchortiming::reportRounds(state, "anchor_us", anchorMicros);
        anchortiming::reportRounds(state, "ratio", ratios);
    }
}
BENCHMARK(BM_SyncHandoffAgainstBlockingQueuedCall)
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
