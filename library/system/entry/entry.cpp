// The process entry. Kept out of the library archive (this folder is not part of it) and compiled into the
// program itself: an archive member defining `main` would be pulled into every test executable whose main
// comes from a library linked after this one, and would then need a `studentMain` there.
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
