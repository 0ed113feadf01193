// Canvas costs as a program sees them: one repaint of a shown canvas holding 10,000 retained shapes, and
// 10,000 pixels written one setPixel at a time from the program thread (each a hand-off to the GUI thread)
// against the same pixels written through one batched setPixels. The one-at-a-time run also times the bare
// toolkit (the same pixels written into a QImage on the GUI thread, then one update of a shown widget, in
// this process) and as many empty hand-offs, and reports the ratios to the toolkit: per round (the fewest,
// the median and the most) of the totals, of the same calls made on the GUI thread, which needs no hand-off,
// and of the empty hand-offs, and the ratio of the totals to the empty hand-offs'; then, from one run with
// every call timed, of the per-call medians and of the medians once an empty hand-off's median is taken out.
// Runs the way a program does: the event loop on the main thread, the benchmarks on the program thread,
// started by the library's own start-up.
#include "anchortiming.h"
#include "benchmarkmain.h"
#include "gcanvas.h"
#include "gthread.h"

#include <benchmark/benchmark.h>

#include <QWidget>

#include <QImage>

#include <chrono>
#include <memory>
#include <vector>

namespace {

const int kShapes = 10000;
const int kSide = 100;  // 100 x 100 = 10,000 pixels

// A shown canvas of the given size.
struct ShownCanvas : benchmarkmain::ShownInWindow<GCanvas> {
    ShownCanvas(int width, int height) : ShownInWindow(width, height, width, height, 0xffffff) {}
};

void BM_RepaintTenThousandShapes(benchmark::State& state) {
    ShownCanvas shown(800, 600);
    GCanvas& canvas = *shown.interactor;
    std::vector<std::unique_ptr<GObject>> shapes;
    shapes.reserve(kShapes);
    canvas.setAutoRepaint(false);  // building the scene is not what is measured
    for (int i = 0; i < kShapes; i++) {
        const double x = (i * 37) % 780;
        const double y = (i * 53) % 580;
        std::unique_ptr<GObject> shape;
        if (i % 2 == 0) {
            shape = std::make_unique<GRect>(x, y, 12, 9);
        } else {
            shape = std::make_unique<GOval>(x, y, 10, 10);
        }
        shape->setFilled(i % 3 == 0);
        shape->setColor(i % 5 == 0 ? "red" : "blue");
        canvas.add(shape.get());
        shapes.push_back(std::move(shape));
    }
    for (auto _ : state) {
        // The toolkit's immediate repaint, as a shape change makes it; it returns when the paint is done.
        GThread::runOnQtGuiThread([&canvas]() { canvas.getWidget()->repaint(); });
    }
    canvas.removeAll();
    state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_RepaintTenThousandShapes)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bare toolkit: the pixels written one by one into an image of the canvas's size on the GUI thread,
// then one update of the shown widget; answers the milliseconds that took.
double toolkitPixelLoopMillis(QWidget* shownWidget, int color) {
    double millis = 0;
    GThread::runOnQtGuiThread([&millis, shownWidget, color]() {
        QImage image(kSide, kSide, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
        const auto start = std::chrono::steady_clock::now();
        for (int y = 0; y < kSide; y++) {
            for (int x = 0; x < kSide; x++) {
                image.setPixel(x, y, 0xFF000000u | static_cast<unsigned>(color));
            }
        }
        shownWidget->update();
        millis = anchortiming::millisSince(start);
        benchmark::DoNotOptimize(image.constBits());
    });
    return millis;
}

// The same pixels written one setPixel at a time into the canvas, answering the milliseconds that took: from
// the calling thread, with no clock read between two calls.
double setPixelLoopMillis(GCanvas& canvas, int color) {
    const auto start = std::chrono::steady_clock::now();
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            canvas.setPixel(x, y, color);
        }
    }
    return anchortiming::millisSince(start);
}

// As many empty synchronous hand-offs in a row as there are pixels: the floor under the program thread's run.
double emptyHandOffsMillis() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSide * kSide; i++) {
        GThread::runOnQtGuiThread([]() {});
    }
    return anchortiming::millisSince(start);
}

void BM_SetPixelOneAtATime(benchmark::State& state) {
    const int ROUNDS = 9;
    ShownCanvas shown(kSide, kSide);
    GCanvas& canvas = *shown.interactor;
    int color = 0;
    for (auto _ : state) {
        // Rounds of the bare toolkit, the canvas from the program thread, the canvas on the GUI thread and
        // the empty hand-offs, one right after the other, each set against the toolkit of its own round: the
        // machine's load changes between rounds far more than within one.
        std::vector<double> ratios;
        std::vector<double> onGuiThreadRatios;
        std::vector<double> handOffRatios;
        std::vector<double> overHandOffRatios;  // the canvas's run to the empty hand-offs' run
        for (int round = 0; round < ROUNDS; round++) {
            color = (color + 1) & 0xFFFFFF;
            // The toolkit's run is short enough for one preemption to double it: the median of a few.
            std::vector<double> toolkitRuns;
            for (int run = 0; run < 5; run++) {
                toolkitRuns.push_back(toolkitPixelLoopMillis(shown.window, color));
            }
            const double toolkitMillis = anchortiming::medianOf(toolkitRuns);
            const double libraryMillis = setPixelLoopMillis(canvas, color);
            ratios.push_back(libraryMillis / toolkitMillis);
            double onGuiThreadMillis = 0;
            GThread::runOnQtGuiThread([&canvas, &onGuiThreadMillis, color]() {
                onGuiThreadMillis = setPixelLoopMillis(canvas, color);
            });
            onGuiThreadRatios.push_back(onGuiThreadMillis / toolkitMillis);
            const double handOffMillis = emptyHandOffsMillis();
            handOffRatios.push_back(handOffMillis / toolkitMillis);
            overHandOffRatios.push_back(libraryMillis / handOffMillis);
        }
        anchortiming::reportRounds(state, "rounds_x_qt", ratios);
        anchortiming::reportRounds(state, "rounds_on_gui_thread_x_qt", onGuiThreadRatios);
        anchortiming::reportRounds(state, "rounds_handoffs_x_qt", handOffRatios);
        anchortiming::reportRounds(state, "rounds_x_handoffs", overHandOffRatios);
    }
    // Once more with every call timed on its own, for the medians (the clock reads lengthen the total).
    const double toolkitMillis = toolkitPixelLoopMillis(shown.window, 0x123456);
    const double handOffMicros = anchortiming::emptyHandOffMedianMicros(kSide * kSide);
    std::vector<double> micros;
    micros.reserve(kSide * kSide);
    const auto start = std::chrono::steady_clock::now();
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            const auto callStart = std::chrono::steady_clock::now();
            canvas.setPixel(x, y, 0x123456);
            micros.push_back(anchortiming::microsSince(callStart));
        }
    }
    const double libraryMillis = anchortiming::millisSince(start);
    double onGuiThreadMillis = 0;
    GThread::runOnQtGuiThread(
        [&canvas, &onGuiThreadMillis]() { onGuiThreadMillis = setPixelLoopMillis(canvas, 0x654321); });
    anchortiming::reportAgainstToolkit(state, {kSide * kSide, libraryMillis, anchortiming::medianOf(micros),
                                               onGuiThreadMillis, toolkitMillis, handOffMicros});
    state.SetItemsProcessed(state.iterations() * ROUNDS * kSide * kSide);
}
BENCHMARK(BM_SetPixelOneAtATime)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SetPixelsBatched(benchmark::State& state) {
    ShownCanvas shown(kSide, kSide);
    GCanvas& canvas = *shown.interactor;
    Grid<int> pixels(kSide, kSide);
    int color = 0;
    for (auto _ : state) {
        color = (color + 1) & 0xFFFFFF;
        for (int y = 0; y < kSide; y++) {
            for (int x = 0; x < kSide; x++) {
                pixels[y][x] = color;
            }
        }
        canvas.setPixels(pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SetPixelsBatched)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
