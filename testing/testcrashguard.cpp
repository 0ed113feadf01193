// The runner's guard around a single test: a crash in the test ends only that test.
#include "testcrashguard.h"

#include "crashhandlers.h"

#include <csignal>

namespace {

// A fault in a test jumps back to the test's guard instead of ending the process: the rest of the test is
// abandoned where it stands, without running its destructors (whatever it held stays held), and the run goes
// on. A fault on any other thread goes to the handler that was installed before. The jump point is the crash
// handlers' shared one (crashhandlers.h); the rest is the runner's own, since it differs in what a guard is
// for: the library's guard serves handlers the program switches on for the whole process, reports the crash
// and ends a thread's body, while these handlers are on only while a test runs, catch a bus error too, leave
// the exceptions of a test to the runner, and make a crash the test's result.
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Its own pointer, apart from the library's guard around the program thread that the tests run inside.
thread_local exceptions::CrashJumpPoint* activeCrashGuard = nullptr;
struct sigaction actionsBeforeGuard[NSIG];

void forwardToPreviousHandler(int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = actionsBeforeGuard[sig];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        // Delivered again once this handler returns, it then ends the process as it demands.
        signal(sig, SIG_DFL);
        raise(sig);
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
}

void crashSignalHandler(int sig, siginfo_t* info, void* context) {
    if (exceptions::CrashJumpPoint* guard = activeCrashGuard) {
        exceptions::jumpBackFromCrash(*guard, sig);
    }
    forwardToPreviousHandler(sig, info, context);
}

// Installs the guard's handlers for as long as it lives, then puts the earlier ones back.
class CrashHandlersInstalled {
public:
    CrashHandlersInstalled() {
        struct sigaction action {};
        action.sa_sigaction = crashSignalHandler;
        sigemptyset(&action.sa_mask);
        // On the alternate stack, so that a test that overflows its stack is caught too.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        for (int sig : CRASH_SIGNALS) {
            sigaction(sig, &action, &actionsBeforeGuard[sig]);
        }
    }
    ~CrashHandlersInstalled() {
        for (int sig : CRASH_SIGNALS) {
            sigaction(sig, &actionsBeforeGuard[sig], nullptr);
        }
    }
    CrashHandlersInstalled(const CrashHandlersInstalled&) = delete;
    CrashHandlersInstalled& operator=(const CrashHandlersInstalled&) = delete;
};

}  // namespace

namespace SimpleTest {

// Runs the body; 0 when it returned or threw (the exception goes on), else the signal that stopped it.
int runContainingCrashes(const std::function<void()>& body) {
    if (activeCrashGuard != nullptr) {
        body();  // a run inside a test: the outer guard catches
        return 0;
    }
    exceptions::installAlternateSignalStack();
    CrashHandlersInstalled installed;
    const int crash = exceptions::runWithCrashJumpPoint(activeCrashGuard, body);
    return crash == exceptions::CrashJumpPoint::RETURNED ? 0 : crash;
}

std::string describeCrashSignal(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "a segmentation fault (SIGSEGV): a pointer to an invalid\n"
                   "memory address was followed (possibly out of bounds,\n"
                   "deallocated, nullptr, ...)";
        case SIGBUS:
            return "a bus error (SIGBUS): memory that cannot be reached\n"
                   "was accessed";
        case SIGFPE:
            return "an arithmetic error (SIGFPE), such as an integer\n"
                   "division by zero";
        case SIGILL:
            return "an illegal instruction (SIGILL)";
        case SIGABRT:
            return "an abort (SIGABRT), raised by code that found corrupt\n"
                   "state or a failed assert";
        default:
            return "signal " + std::to_string(sig);
    }
}

}  // namespace SimpleTest
