#pragma once
// The crash handlers' own parts, for library sources only: the state they keep and the handlers themselves.
// A program switches them with setTopLevelExceptionHandlerEnabled (crashhandlers.h).

#include <csignal>

#include "vector.h"

namespace exceptions {

// The signals handled: SIGSEGV, SIGILL, SIGFPE, SIGABRT.
const Vector<int>& s_SIGNALS_HANDLED();
// -1 not yet probed, 1 a debugger took the trap, 0 none.
extern volatile sig_atomic_t gStatus;

void veltramLibTerminateHandler();
void veltramLibSignalHandler(int sig);
// Sets every handled signal back to its default action.
void signalHandlerDisable();
// The debugger probe's one-shot trap handler.
void local_handler(int sig);

}  // namespace exceptions
