#pragma once
// What happens when a program ends or crashes: the replacement for exit(), and the crash report written by
// the terminate and signal handlers.
//
// A crash on the GUI thread ends the process. A crash on any other thread is reported and ends only that
// thread (the console is told, the windows stay open): a thread body run through runThreadBodyGuarded
// returns; an unguarded thread is parked for good, since Linux cannot unwind it out of the terminate handler.

#include <csignal>
#include <exception>
#include <functional>
#include <string>

#include "vector.h"

namespace veltramlib {

bool exitEnabled();
void setExitEnabled(bool enabled);

}  // namespace veltramlib

namespace std {
// Ends the process with the status (the standard streams flushed first) while exit is enabled; otherwise
// raises "Program tried to call exit(<status>) to quit. " and two more lines.
void __veltramlib__exitLibrary(int status);
}  // namespace std

namespace exceptions {

// True when the process's terminate handler is the library's.
bool getTopLevelExceptionHandlerEnabled();
// True: installs the terminate handler (remembering the one it replaces) and the signal handlers.
// False: puts the remembered terminate handler back and the signals to their default actions.
void setTopLevelExceptionHandlerEnabled(bool enabled);
std::string getProgramName();
void setProgramName(const char* programName);

// Probes once for an attached debugger with a trap; later calls stop in the debugger only if one was found.
void interruptIfDebug();
// Gives the calling thread an alternate signal stack for the rest of its life (once), so that a fault from
// a stack overflow on it can still be reported. The program thread gets one at its start.
void installAlternateSignalStack();

// Runs a thread's body so that an error that escapes it, or a fault while the crash handlers are on, is
// reported and ends only this thread: true when the body ran to its end, false after a crash (the report
// written, the debugger probed and the console told). Off the GUI thread only.
bool runThreadBodyGuarded(const std::function<void()>& body);

// The crash report's message and details for an exception (the terminate handler's table).
void describeException(std::exception_ptr exception, std::string& message, std::string& details);
// Writes the crash report to the standard error stream, flushing at every line end.
void reportFatalEvent(const std::string& message, const std::string& details);

// The signals handled: SIGSEGV, SIGILL, SIGFPE, SIGABRT.
const Vector<int>& s_SIGNALS_HANDLED();
// -1 not yet probed, 1 a debugger took the trap, 0 none.
extern volatile sig_atomic_t gStatus;

void veltramLibTerminateHandler();
void veltramLibSignalHandler(int sig);
void signalHandlerDisable();
void local_handler(int sig);

}  // namespace exceptions
