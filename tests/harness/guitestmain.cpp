// The main of every *_guitests executable: the library's own start-up, with GoogleTest as the program's main
// function on the program thread and the tests' result as the exit status.
//
// It starts as a program does, with two differences the options below name: no crash handlers are installed
// (they are process-wide and would turn a failing test into a crash report), and the process ends by
// returning from main rather than through exitGraphics, so that GoogleTest's output is complete.
#include "guitest.h"

#include "libraryentry.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    // Death tests must start a fresh process: forking one that runs toolkit threads is unsafe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // It would override the library's message pattern.
    unsetenv("QT_MESSAGE_PATTERN");

    veltramlib::ProgramOptions testRunner;
    testRunner.main = []() { return RUN_ALL_TESTS(); };
    testRunner.crashHandlers = false;
    testRunner.end = veltramlib::ProgramEnd::ReturnTheResult;
    return veltramlib::runProgram(argc, argv, testRunner);
}
