// The main of every *_guitests executable: the toolkit's event loop on the main thread (the GUI thread),
// GoogleTest on the program thread, and the tests' result as the exit status.
//
// It follows the library's own start-up except in two points: no crash handlers are installed (they are
// process-wide and would turn a failing test into a crash report), and the process ends by returning from
// main rather than through exitGraphics, so that GoogleTest's output is complete.
#include "guitest.h"

#include "qtgui.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace guitest {

bool waitUntil(const std::function<bool()>& condition, long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        GThread::getCurrentThread()->sleep(1);
    }
    return true;
}

}  // namespace guitest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time only lists the tests: no toolkit, no threads.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // It would override the library's message pattern.
    unsetenv("QT_MESSAGE_PATTERN");
    // Without it the toolkit warns on every start; a private folder of our own, removed at the end.
    char runtimeDir[] = "/tmp/veltram-guitest-XXXXXX";
    const bool ownRuntimeDir = getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtimeDir) != nullptr;
    if (ownRuntimeDir) {
        setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
    }

    GThread::setGuiThread();
    QtGui* gui = QtGui::instance();
    gui->setArgs(argc, argv);
    gui->initializeQt();

    static std::atomic<int> result{1};
    GThread::startStudentThread([]() -> int {
        result = RUN_ALL_TESTS();
        GThread::runOnQtGuiThreadAsync([]() { QCoreApplication::exit(0); });
        return result;
    });
    gui->startEventLoop(false);
    GThread::getStudentThread()->join();
    if (ownRuntimeDir) {
        rmdir(runtimeDir);
    }
    return result;
}
