#include "exitlibrary.h"

#include "errorexception.h"
#include "gthread.h"
#include "qtgui.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::atomic<bool> exitIsEnabled{true};

}  // namespace

namespace veltramlib {

bool exitEnabled() {
    return exitIsEnabled;
}

void setExitEnabled(bool enabled) {
    exitIsEnabled = enabled;
}

}  // namespace veltramlib

void std::__veltramlib__exitLibrary(int status) {
    if (veltramlib::exitEnabled()) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        // The process's statics go while it ends: the GUI thread must not be painting a window meanwhile, so
        // it ends the process itself, as exitGraphics does, while this thread waits.
        if (QtGui::instance()->getApplication() != nullptr && !GThread::iAmRunningOnTheQtGuiThread()) {
            GThread::runOnQtGuiThreadAsync([status]() { std::exit(status); });
            while (true) {
                GThread::getCurrentThread()->sleep(1000);
            }
        }
        std::exit(status);
    }
    error("Program tried to call exit(" + std::to_string(status) +
          ") to quit. \n"
          "*** This function has been disabled; main should end through \n"
          "*** normal program control flow.\n");
}
