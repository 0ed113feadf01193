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

#include <csetjmp>
#include <csignal>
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

// ---- the core that every crash guard shares ----
//
// A point that a crashed thread is brought back to, from a fault's signal handler or the terminate handler,
// the rest of the guarded body abandoned. runThreadBodyGuarded and the test runner's guard around a single
// test (testing/) are built on it. The jump back skips every frame between the crash and the guard without
// running a destructor: whatever a skipped frame held stays held, and a library lock taken there is never
// released (the next thread that takes it hangs for good). So no library lock may be held across anything
// that can fault or throw a program's error: a listener, a closure handed in by the program, or a call into
// the program's own code. Take the lock, copy what is needed, release it, then call out.
struct CrashJumpPoint {
    // What runWithCrashJumpPoint answers when the body returned.
    static constexpr int RETURNED = -1;

    sigjmp_buf jump;
    volatile sig_atomic_t value = 0;  // what the handler handed to jumpBackFromCrash
};

// Runs the body with `innermost` (the guard's own thread-local pointer, which its handlers look at) pointing
// at a fresh jump point, and puts the earlier pointer back afterwards, also when an exception leaves the body
// (it goes on). Answers CrashJumpPoint::RETURNED when the body returned, else the value handed to
// jumpBackFromCrash. The signal mask is saved with the point and is the same again after the jump back.
int runWithCrashJumpPoint(CrashJumpPoint*& innermost, const std::function<void()>& body);
// Safe in a signal handler: brings the calling thread back to the point, which must be one of its own, with
// the value (0 or above: the guard gives it its meaning).
[[noreturn]] void jumpBackFromCrash(CrashJumpPoint& point, int value);

}  // namespace exceptions
