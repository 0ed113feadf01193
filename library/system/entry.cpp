// The process entry. The library is a static archive, so this member is linked only into executables that
// define no `main` of their own (a test executable names its own main before the library); keep every other
// definition out of this file, or linking it would drag this `main` in as well.
#include "exitlibrary.h"
#include "libraryentry.h"
#include "qtgui.h"

int libraryMain(int argc, char** argv) {
    veltramlib::initializeLibrary(argc, argv);
    QtGui::instance()->startBackgroundEventLoop(
        []() -> int {
            int result = 0;
            exceptions::runThreadBodyGuarded([&result]() { result = studentMain(); });
            return result;
        },
        /* exitAfter */ true);
    veltramlib::shutdownLibrary();
    return 0;
}

int qMain(int argc, char** argv) {
    return libraryMain(argc, argv);
}

int main(int argc, char** argv) {
    return libraryMain(argc, argv);
}
