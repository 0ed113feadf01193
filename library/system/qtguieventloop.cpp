// QtGui's event loop, the start of the program thread and the end of the process. Kept apart from qtgui.cpp
// so that executables that run the loop themselves and end by returning from main (the test harness) link
// without the exit and crash-handling layer these steps call.
#include "qtgui.h"

#include "errorexception.h"
#include "gthread.h"

#include <cstdlib>
#include <iostream>

// The exit and crash-handling layer.
namespace std {
void __veltramlib__exitLibrary(int status);
}
namespace veltramlib {
void initializeStudentThread();
void studentThreadHasExited(const std::string& reason);
}  // namespace veltramlib

namespace {

const int WINDOW_CLOSE_EXIT_CODE = 106;

}  // namespace

void QtGui::startBackgroundEventLoop(std::function<int()> mainFunc, bool exitAfter) {
    GThread::ensureThatThisIsTheQtGuiThread("QtGui::startBackgroundEventLoop");
    native_set_thread_name("Qt GUI Event Loop");
    if (GThread::studentThreadExists()) {
        return;
    }
    // The body keeps its own copy of the main function: without exitAfter this call returns while the
    // program thread may still run it.
    GThread::startStudentThread([mainFunc]() -> int {
        veltramlib::initializeStudentThread();
        const int result = mainFunc();
        veltramlib::studentThreadHasExited("Completed");
        return result;
    });
    startEventLoop(exitAfter);
}

void QtGui::startEventLoop(bool exitAfter) {
    GThread::ensureThatThisIsTheQtGuiThread("QtGui::startEventLoop");
    if (_app == nullptr) {
        error("QtGui::startEventLoop: need to initialize Qt first");
    }
    const int result = _app.load()->exec();
    if (exitAfter) {
        exitGraphics(result);
    }
}

void QtGui::exitGraphics(int exitCode) {
    if (exitCode == WINDOW_CLOSE_EXIT_CODE) {
        std::cout << std::endl;
        std::cout << std::endl;
        std::cout << "[Program exiting due to window close event]" << std::endl;
        exitCode = 0;
    }
    if (_app == nullptr) {
        std::__veltramlib__exitLibrary(exitCode);
        return;
    }
    _app.load()->quit();
    _app = nullptr;
    std::exit(exitCode);
}
