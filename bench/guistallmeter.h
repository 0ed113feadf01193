#pragma once
// The GUI thread's longest stall while a benchmark runs: how late a repeating 5 ms timer on that thread
// fires. For the benchmarks that run the way a program does (the event loop on the main thread, the
// benchmark on the program thread).
#include "gthread.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

// Measures how late a repeating timer on the GUI thread fires: the longest time the thread was busy.
class StallMeter {
public:
    static constexpr int INTERVAL_MS = 5;

    void start() {
        GThread::runOnQtGuiThread([this]() {
            _timer = new QTimer();
            _last = std::chrono::steady_clock::now();
            QObject::connect(_timer, &QTimer::timeout, [this]() {
                const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
                const double gap = std::chrono::duration<double, std::milli>(now - _last).count();
                _longestMs = std::max(_longestMs.load(), gap - INTERVAL_MS);
                _last = now;
            });
            _timer->start(INTERVAL_MS);
        });
    }
    double stop() {
        GThread::runOnQtGuiThread([this]() {
            _timer->stop();
            delete _timer;
        });
        return _longestMs;
    }

private:
    QTimer* _timer = nullptr;
    std::chrono::steady_clock::time_point _last;
    std::atomic<double> _longestMs{0};
};
