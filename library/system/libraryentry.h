#pragma once
// The life of a program, from `main` to the end of the process. The library owns the process entry: `main`
// hands the program's own main function, `studentMain`, to runProgram, which starts the toolkit on the first
// thread (the GUI thread for the whole run), runs `studentMain` on a second thread (the program thread) and
// ends the process by the end rule. The GUI test harness and the benchmarks start through runProgram too.

#include <functional>
#include <optional>
#include <string>

// Supplied by the program: its own main function. Its result never becomes the exit status.
int studentMain();

// The process entry's body: runs studentMain as a program; in an ordinary run it never returns.
int libraryMain(int argc, char** argv);

// The same entry as `main`, under another name.
int qMain(int argc, char** argv);

// The toolkit's writable folder for generic data followed by "/dx417"; nothing is created on disk.
std::string installed_location();

namespace veltramlib {

// How the process ends once the program thread has ended.
enum class ProgramEnd {
    // A program's end: with no window open, or on the offscreen platform (where no one can see or close a
    // window), the process ends at once, with status 0 after a normal end and 1 after a crash; otherwise it
    // ends with status 0 when its last window closes.
    WhenNoWindowIsOpen,
    // A test or benchmark runner's end: the event loop stops and runProgram returns the main function's
    // result (1 after a crash), so that the runner can finish its own output and choose the status.
    ReturnTheResult,
};

// What differs between a program and a runner that starts the same way.
struct ProgramOptions {
    // Runs on the program thread.
    std::function<int()> main;
    // Whether the program thread installs the crash handlers. They are process-wide: a test runner leaves
    // them off, so that a failing test stays a test failure instead of becoming a crash report.
    bool crashHandlers = true;
    ProgramEnd end = ProgramEnd::WhenNoWindowIsOpen;
};

// The whole run, on the process's first thread: the toolkit and the console, the program thread (crash
// handlers, the main function, its last step), the event loop, and the end rule. Returns only with
// ProgramEnd::ReturnTheResult (or should the event loop ever come back): the result, then 0 for a program.
int runProgram(int argc, char** argv, const ProgramOptions& options);

// Acts once: records the GUI thread, stores the program name, leaves an application bundle, creates the
// toolkit application, registers the compiled-in images and opens the console.
void initializeLibrary(int argc, char** argv);
// Shuts the console down with the reason "Shutdown" (when enabled and not locked).
void shutdownLibrary();

// The program thread's first step: installs the crash handlers for the whole process and gives the calling
// thread an alternate signal stack, so that a stack overflow can still be reported.
void initializeStudentThread();
// The program thread's last step ("Completed", or "Terminated" after a crash): yields, sleeps 1 ms and shuts
// the console down with the reason. Acts once per thread; the crash handlers run it on any crashed thread.
void studentThreadHasExited(const std::string& reason);

// On the GUI thread, when a window has taken a close request: once the program thread of a program (not a
// runner) has ended, closing the last shown window ends the process with status 0. Windows do not stop the
// event loop when they close, so the end rule cannot wait for that.
void windowHasClosed();

// On the GUI thread, as the process ends: once the program thread of a program has finished its main
// function and its last step, waits until the thread itself is gone, so that its own clean-up (the
// toolkit's data for the thread) cannot run while the process's statics are destroyed.
void waitForTheEndedProgramThread();

// The folder to change into for a program started from inside an application bundle: the text before the
// last "/" that precedes the first ".app/Contents/" (a "/" at position 0 does not count); none otherwise.
std::optional<std::string> bundleParentDirectory(const std::string& programPath);

}  // namespace veltramlib
