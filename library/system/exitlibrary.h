#pragma once
// The library's replacement for exit(): it ends the process with the standard streams flushed, or, while
// exit is disabled, raises an error instead. A program's own calls of exit() reach it too (the `veltram`
// target links programs so that they do: entry.cpp). A program's ordinary end and a crash are the start-up
// path's and the crash handlers' concern: libraryentry.h, crashhandlers.h.

namespace veltramlib {

bool exitEnabled();
void setExitEnabled(bool enabled);

// The process's last step, on the calling thread: the standard streams flushed, then the C library's exit
// with the status (the exit handlers and static destructors run). Only the first thread to get here ends the
// process; any other waits for that end, since two threads running the exit handlers would destroy the
// same statics twice. With a toolkit application, QtGui::endProcess is the way here.
[[noreturn]] void exitTheProcess(int status);
// True on the thread that has begun exitTheProcess.
bool thisThreadIsExitingTheProcess();
// The end of the program with the status, whether exit is enabled or not: with a toolkit application through
// QtGui::endProcess (which does not return while the application object exists), otherwise, or once it has
// gone, through exitTheProcess. Both the exit replacement and QtGui::exitGraphics end the process here.
[[noreturn]] void endTheProgram(int status);

}  // namespace veltramlib

namespace std {
// Ends the process with the status while exit is enabled: with a toolkit application through
// QtGui::endProcess, which lets the console show what the program printed and ends on the GUI thread;
// otherwise at once. While exit is disabled it raises "Program tried to call exit(<status>) to quit. " and
// two more lines.
void __veltramlib__exitLibrary(int status);
}  // namespace std
