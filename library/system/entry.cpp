// The process entry: what a program links the `veltram` archive for. The rest of the library is the
// veltram_core archive, which tests and benchmarks link with a main of their own; this file alone refers to
// the program's studentMain, so keep every other definition out of it.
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
