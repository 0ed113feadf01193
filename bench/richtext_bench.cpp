// What rich text costs when it names images the guard must hold down, and what a large page costs in the
// browser pane: the time to show the page in a shown pane (set, laid out, painted) and the process's memory
// afterwards and at its peak. Run one benchmark per process (--benchmark_filter) for a peak of its own.
//   BM_OnePictureUnderSixteenNames  a page naming one PNG of 5,000 x 6,000 (132 KB) sixteen times
//   BM_HugeCanvasGifFourTimes       a page of a few hundred bytes naming a 38-byte GIF of a 62,992 x 4,096
//                                   canvas four times
//   BM_PageOfMegabytes/N            a page of N MB of paragraphs
// Runs the way a program does: the event loop on the main thread, the benchmarks on the program thread.
#include "benchmarkmain.h"
#include "gbrowserpane.h"
#include "gthread.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTextBrowser>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

std::string base64(const QByteArray& bytes) {
    return bytes.toBase64().toStdString();
}

std::string pngOfOneColour(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 9);
    return base64(bytes);
}

// A GIF whose first frame is one pixel on a logical screen of 62,992 x 4,096.
std::string hugeCanvasGif() {
    const char bytes[] =
        "GIF89a\x10\xf6\x00\x10\x80\x00\x00\x00\x00\x00\xff\xff\xff"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";
    return base64(QByteArray(bytes, sizeof bytes - 1));
}

void showPage(benchmark::State& state, const std::string& html) {
    for (auto _ : state) {
        auto pane = std::make_unique<GBrowserPane>();
        GThread::runOnQtGuiThread([&pane]() {
            QWidget* widget = pane->getWidget();
            widget->setAttribute(Qt::WA_QuitOnClose, false);
            widget->resize(700, 600);
            widget->show();
        });
        const double before = statusMegabytes("VmRSS");
        const Clock::time_point start = Clock::now();
        pane->setText(html);
        GThread::runOnQtGuiThread([&pane]() {
            auto* browser = qobject_cast<QTextBrowser*>(pane->getWidget());
            browser->document()->size();
            browser->viewport()->grab();
        });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["show_s"] = seconds;
        state.counters["page_MB"] = html.size() / (1024.0 * 1024.0);
        state.counters["rss_growth_MB"] = statusMegabytes("VmRSS") - before;
        state.counters["peak_MB"] = statusMegabytes("VmHWM");
        state.SetIterationTime(seconds);
        GThread::runOnQtGuiThread([&pane]() { pane.reset(); });
    }
}

void BM_OnePictureUnderSixteenNames(benchmark::State& state) {
    // The picture as a file would do as well; inline, the benchmark needs no folder.
    const std::string picture = "data:image/png;base64," + pngOfOneColour(5000, 6000);
    std::string html = "<p>";
    for (int copy = 0; copy < 16; copy++) {
        html += "<img src='" + picture + "#" + std::to_string(copy) + "'>";
    }
    showPage(state, html + "</p>");
}
BENCHMARK(BM_OnePictureUnderSixteenNames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HugeCanvasGifFourTimes(benchmark::State& state) {
    std::string html = "<p>";
    for (int copy = 0; copy < 4; copy++) {
        html += "<img src='data:image/gif;base64," + hugeCanvasGif() + "#" + std::to_string(copy) + "'>";
    }
    showPage(state, html + "</p>");
}
BENCHMARK(BM_HugeCanvasGifFourTimes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageOfMegabytes(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1024 * 1024;
    const std::string paragraph =
        "<p>Some words of a <b>long</b> page, and a few more of them to fill the line.</p>\n";
    std::string html;
    html.reserve(bytes + paragraph.size());
    while (html.size() < bytes) {
        html += paragraph;
    }
    showPage(state, html);
}
BENCHMARK(BM_PageOfMegabytes)
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchmarkmain::runOnProgramThread(argc, argv);
}
