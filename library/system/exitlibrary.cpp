#include "exitlibrary.h"

#include "errorexception.h"
#include "qtgui.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

std::atomic<bool> exitIsEnabled{true};
// Set by the first thread that runs the process's last step; the C library's exit, asked for again on
// that thread (by an exit handler, or through the program's renamed exit), goes through.
std::atomic<bool> processIsExiting{false};
thread_local bool thisThreadExits = false;

}  // namespace

namespace veltramlib {

bool exitEnabled() {
    return exitIsEnabled;
}

void setExitEnabled(bool enabled) {
    exitIsEnabled = enabled;
}

void exitTheProcess(int status) {
    if (!thisThreadExits && processIsExiting.exchange(true)) {
        // Another thread is running the exit handlers: this one stays out of their way until the end.
        for (;;) {
            pause();
        }
    }
    thisThreadExits = true;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(status);
}

bool thisThreadIsExitingTheProcess() {
    return thisThreadExits;
}

void endTheProgram(int status) {
    if (QtGui::instance()->getApplication() != nullptr) {
        QtGui::instance()->endProcess(status);
    }
    exitTheProcess(status);
}

}  // namespace veltramlib

void std::__veltramlib__exitLibrary(int status) {
    if (veltramlib::exitEnabled()) {
        veltramlib::endTheProgram(status);
    }
    error("Program tried to call exit(" + std::to_string(status) +
          ") to quit. \n"
          "*** This function has been disabled; main should end through \n"
          "*** normal program control flow.\n");
}
