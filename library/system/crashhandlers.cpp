#include "crashhandlers.h"

#include "consoleseam.h"
#include "crashhandlers_internal.h"
#include "crashreport.h"
#include "gthread.h"
#include "libraryentry.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iostream>
#include <string>

#include <csetjmp>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

volatile sig_atomic_t exceptions::gStatus = -1;

namespace {

std::terminate_handler rememberedTerminateHandler = nullptr;

// The standard error stream's own buffer. A fault's report goes to the process's standard error (the only
// output safe in a signal handler); when the console has replaced the buffer, the guard copies the report
// into the console's window too.
std::streambuf* const originalErrorBuffer = std::cerr.rdbuf();

// Enough for the handler and what it calls, even in a build with sanitizers.
const size_t ALTERNATE_STACK_SIZE = 256 * 1024;

// The innermost jump point of runThreadBodyGuarded on this thread (the shared core, crashhandlers.h, says
// what the jump back leaves behind). It has a pointer of its own, apart from the test runner's guard: a test
// runs inside the program thread's guard, and each guard's handlers must find their own point. What differs
// is the guard's whole purpose: this one serves the process-wide handlers that the program switches on (the
// four signals, and an error escaping a thread's body), reports the crash and ends the thread's body; the
// test runner's own handlers are on only during a test (SIGBUS too) and turn a crash into a test's result.
// A fault's value is its signal; 0 says the terminate handler has written the report already.
thread_local exceptions::CrashJumpPoint* currentGuard = nullptr;

// Appends to a fixed buffer without allocating; the text is cut to fit.
void appendText(char* buffer, size_t size, const char* text) {
    const size_t used = std::strlen(buffer);
    std::strncat(buffer, text, size - used - 1);
}

void appendNumber(char* buffer, size_t size, int number) {
    char digits[16];
    int count = 0;
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    char text[18];
    int at = 0;
    if (number < 0) {
        text[at++] = '-';
    }
    while (count > 0) {
        text[at++] = digits[--count];
    }
    text[at] = '\0';
    appendText(buffer, size, text);
}

// The GUI thread is always the process's first thread (the library's entry runs there); asking the toolkit
// which thread this is may allocate, which a signal handler must not.
bool onFirstThread() {
    return syscall(SYS_gettid) == getpid();
}

// A thread that cannot be ended from where it stands sleeps for good; the rest of the process goes on.
[[noreturn]] void parkThisThread() {
    for (;;) {
        pause();
    }
}

// What a crashed thread does after its report: stop in an attached debugger, then tell the console.
void finishCrashedThread() {
    exceptions::interruptIfDebug();
    veltramlib::studentThreadHasExited("Terminated");
}

// A thread's own alternate signal stack. It lives as long as the thread, since the thread may crash at any
// moment of its life, and is taken down when the thread ends: the previous stack is put back first (the
// sanitizers' thread clean-up unmaps the stack it finds there and must find its own, or none).
struct AlternateSignalStack {
    char* memory = nullptr;
    stack_t previous{};

    ~AlternateSignalStack() {
        if (memory != nullptr) {
            sigaltstack(&previous, nullptr);
            delete[] memory;
        }
    }
};

// Runs the body, turning an error that escapes it into a report; false when that happened.
__attribute__((noinline)) bool runCatchingErrors(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const abi::__forced_unwind&) {
        throw;  // a cancelled thread must go on unwinding
    } catch (...) {
        exceptions::signalHandlerDisable();
        std::string message;
        std::string details;
        exceptions::describeException(std::current_exception(), message, details);
        exceptions::reportFatalEvent(message, details);
        if (GThread::iAmRunningOnTheQtGuiThread()) {
            std::abort();
        }
        finishCrashedThread();
        return false;
    }
}

// A fault's report: what it was, and the details for a learner. Safe in a signal handler.
void describeFault(int sig, char (&message)[128], const char*& details) {
    message[0] = '\0';
    details = "No details were provided about the error";
    if (sig == SIGABRT) {
        appendText(message, sizeof(message), "An abort error (SIGABRT) was raised");
        details = "This error is raised by system functions that detect corrupt state";
    } else if (sig == SIGFPE) {
        appendText(message, sizeof(message), "An arithmetic error (SIGFPE) occurred");
        details = "This error happens when dividing by zero or producing numeric overflow";
    } else if (sig == SIGSEGV) {
        appendText(message, sizeof(message), "A segmentation fault (SIGSEGV) occurred");
        details =
            "This error indicates your program attempted to dereference a pointer\n"
            "to an invalid memory address (possibly out of bounds, deallocated, nullptr, ...)";
    } else {
        appendText(message, sizeof(message), "A fatal error (signal ");
        appendNumber(message, sizeof(message), sig);
        appendText(message, sizeof(message), ") was received");
    }
    appendText(message, sizeof(message), " during program execution");
}

}  // namespace

namespace exceptions {

// ---- switching the handlers ----

const Vector<int>& s_SIGNALS_HANDLED() {
    static const Vector<int>& handledSignals = *new Vector<int>({SIGSEGV, SIGILL, SIGFPE, SIGABRT});
    return handledSignals;
}

bool getTopLevelExceptionHandlerEnabled() {
    return std::get_terminate() == veltramLibTerminateHandler;
}

void setTopLevelExceptionHandlerEnabled(bool enabled) {
    if (enabled) {
        const std::terminate_handler previous = std::set_terminate(veltramLibTerminateHandler);
        if (previous != veltramLibTerminateHandler) {
            rememberedTerminateHandler = previous;
        }
        rememberApplicationName();
        struct sigaction action {};
        action.sa_handler = veltramLibSignalHandler;
        sigemptyset(&action.sa_mask);
        for (int sig : s_SIGNALS_HANDLED()) {
            sigaddset(&action.sa_mask, sig);
        }
        // On the alternate stack where the thread has one, so that a stack overflow is reported too.
        action.sa_flags = SA_ONSTACK;
        for (int sig : s_SIGNALS_HANDLED()) {
            sigaction(sig, &action, nullptr);
        }
    } else {
        if (rememberedTerminateHandler != nullptr) {
            std::set_terminate(rememberedTerminateHandler);
        }
        signalHandlerDisable();
    }
}

void signalHandlerDisable() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    const Vector<int>& handledSignals = s_SIGNALS_HANDLED();
    for (int i = 0; i < handledSignals.size(); i++) {
        sigaction(handledSignals[i], &action, nullptr);
    }
}

// ---- the handlers ----

void veltramLibTerminateHandler() {
    signalHandlerDisable();
    std::string message;
    std::string details;
    describeException(std::current_exception(), message, details);
    reportFatalEvent(message, details);
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        std::abort();
    }
    // Unwinding out of the terminate handler is not possible on Linux: a guarded thread jumps back to its
    // guard, which ends it normally; any other thread is parked after the console has been told.
    if (CrashJumpPoint* guard = currentGuard) {
        jumpBackFromCrash(*guard, 0);
    }
    finishCrashedThread();
    parkThisThread();
}

// Runs after a fault, so it does only what is safe there: no allocation, no locks, no streams.
void veltramLibSignalHandler(int sig) {
    signalHandlerDisable();
    CrashJumpPoint* guard = onFirstThread() ? nullptr : currentGuard;
    if (guard != nullptr) {
        // The guard writes the report once the thread has left the handler: there it may flush the program's
        // output first, so that the transcript reads in order.
        jumpBackFromCrash(*guard, sig);
    }
    char message[128];
    const char* details = nullptr;
    describeFault(sig, message, details);
    reportFatalEventSignalSafe(message, details);
    if (onFirstThread()) {
        // Handled by default now: delivered when the handler returns, it ends the process as it demands.
        raise(sig);
        return;
    }
    interruptIfDebug();
    parkThisThread();
}

// ---- the guards ----

int runWithCrashJumpPoint(CrashJumpPoint*& innermost, const std::function<void()>& body) {
    CrashJumpPoint point;
    CrashJumpPoint* volatile outer = innermost;
    if (sigsetjmp(point.jump, 1) != 0) {
        innermost = outer;
        return point.value;
    }
    innermost = &point;
    try {
        body();
    } catch (...) {
        innermost = outer;
        throw;
    }
    innermost = outer;
    return CrashJumpPoint::RETURNED;
}

void jumpBackFromCrash(CrashJumpPoint& point, int value) {
    point.value = value;
    siglongjmp(point.jump, 1);
}

bool runThreadBodyGuarded(const std::function<void()>& body) {
    bool completed = false;
    const int crash =
        runWithCrashJumpPoint(currentGuard, [&body, &completed]() { completed = runCatchingErrors(body); });
    if (crash == CrashJumpPoint::RETURNED) {
        return completed;
    }
    // Back from a crash handler: the rest of the body is abandoned (see CrashJumpPoint for what that means).
    if (crash != 0) {
        char message[128];
        const char* details = nullptr;
        describeFault(crash, message, details);
        flushProgramOutput();
        reportFatalEventSignalSafe(message, details);
        // When the console holds the standard error stream, the report shows in its window too (but is not
        // echoed: it is on the process's standard error already).
        if (std::cerr.rdbuf() != originalErrorBuffer) {
            veltramlib::runWithoutConsoleEcho([&message, details]() { reportFatalEvent(message, details); });
        }
    }
    finishCrashedThread();
    return false;
}

// ---- the debugger probe and the alternate stack ----

void local_handler(int sig) {
    gStatus = 0;
    signal(sig, SIG_DFL);
}

void interruptIfDebug() {
    if (gStatus == -1) {
        gStatus = 1;
        signal(SIGTRAP, local_handler);
        raise(SIGTRAP);
    } else if (gStatus == 1) {
        raise(SIGTRAP);
    }
}

void installAlternateSignalStack() {
    thread_local AlternateSignalStack alternate;
    if (alternate.memory != nullptr) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = new char[ALTERNATE_STACK_SIZE];
    stack.ss_size = ALTERNATE_STACK_SIZE;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, &alternate.previous) != 0) {
        delete[] static_cast<char*>(stack.ss_sp);
        return;
    }
    alternate.memory = static_cast<char*>(stack.ss_sp);
}

}  // namespace exceptions
