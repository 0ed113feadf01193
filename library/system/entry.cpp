// The process entry: what a program links the `veltram` archive for. The rest of the library is the
// veltram_core archive, which tests and benchmarks link with a main of their own. This file alone refers to
// the program's studentMain and to the names that only a program's link provides (the C library's exit,
// renamed there), so keep every other definition out of it.
#include "exitlibrary.h"
#include "libraryentry.h"

int libraryMain(int argc, char** argv) {
    veltramlib::ProgramOptions program;
    program.main = studentMain;
    return veltramlib::runProgram(argc, argv, program);
}

int qMain(int argc, char** argv) {
    return libraryMain(argc, argv);
}

int main(int argc, char** argv) {
    return libraryMain(argc, argv);
}

// A program is linked with --wrap=exit (the `veltram` target asks for it), so that every call of exit() in
// the program's own code, in whichever of its files, comes here instead of to the C library, and ends the
// process as the library does: run on the program thread while the GUI thread draws, the C library's exit
// would destroy the toolkit's statics under it. The library's own last step reaches the real exit.
extern "C" [[noreturn]] void __real_exit(int status);

extern "C" void __wrap_exit(int status) {
    if (veltramlib::thisThreadIsExitingTheProcess()) {
        __real_exit(status);
    }
    std::__veltramlib__exitLibrary(status);
    __real_exit(status);  // not reached: the replacement ends the process or raises its error
}
