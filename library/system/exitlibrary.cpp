#include "exitlibrary.h"

#include "errorexception.h"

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
        std::exit(status);
    }
    error("Program tried to call exit(" + std::to_string(status) +
          ") to quit. \n"
          "*** This function has been disabled; main should end through \n"
          "*** normal program control flow.\n");
}
