#pragma once
// What happens when a thread crashes: an error escapes its body, or a fault (SIGSEGV, SIGILL, SIGFPE,
// SIGABRT) arrives while the crash handlers are on. The program thread switches them on at its start.
//
// A crash on the GUI thread is reported and ends the process (an abort, or the fault's own default action).
// A crash on any other thread is reported and ends only that thread: the debugger is probed, the console is
// told ("Terminated") and the windows stay open. A thread body run through runThreadBodyGuarded returns (the
// library runs every thread body it starts that way); an unguarded thread is parked for good, since Linux
// cannot unwind it out of the terminate handler. The first report switches the signal handlers off, so a
// second fault ends the process by its default action; the terminate handler stays.

#include <functional>

namespace exceptions {

// True when the process's terminate handler is the library's.
bool getTopLevelExceptionHandlerEnabled();
// True: installs the terminate handler (remembering the one it replaces) and the signal handlers.
// False: puts the remembered terminate handler back and the signals to their default actions.
void setTopLevelExceptionHandlerEnabled(bool enabled);

// Probes once for an attached debugger with a trap; later calls stop in the debugger only if one was found.
void interruptIfDebug();
// Gives the calling thread an alternate signal stack for the rest of its life (once), so that a fault from
// a stack overflow on it can still be reported. The program thread gets one at its start.
void installAlternateSignalStack();

// Runs a thread's body so that an error that escapes it, or a fault while the crash handlers are on, is
// reported and ends only this thread: true when the body ran to its end, false after a crash (the report
// written, the debugger probed and the console told). Off the GUI thread only.
bool runThreadBodyGuarded(const std::function<void()>& body);

}  // namespace exceptions
