#include "exitlibrary.h"

#define VELTRAM_INTERNAL_INCLUDE 1
#include "console.h"
#include "errorexception.h"
#include "gthread.h"
#include "libraryentry.h"
#include "qtgui.h"
#include "stringlib.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iostream>
#include <typeinfo>

#include <csetjmp>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

volatile sig_atomic_t exceptions::gStatus = -1;

namespace {

std::atomic<bool> exitIsEnabled{true};
std::terminate_handler rememberedTerminateHandler = nullptr;

// The standard error stream's own buffer. A signal handler writes its report to the process's standard error
// (nothing else is safe there); when the console has replaced the buffer, the report is copied into the
// console's window once the thread has left the handler.
std::streambuf* const originalErrorBuffer = std::cerr.rdbuf();

// The application name, kept where a signal handler can read it without allocating.
char cachedApplicationName[256] = "";

// Enough for the handler and what it calls, even in a build with sanitizers.
const size_t ALTERNATE_STACK_SIZE = 256 * 1024;

const char* const UNKNOWN_EXCEPTION_MESSAGE = "An exception was thrown during program execution";
const char* const UNKNOWN_EXCEPTION_DETAILS = "(details of exception unknown)";

// Where runThreadBodyGuarded waits for a crashed thread to come back to.
struct ThreadGuard {
    sigjmp_buf jump;
    volatile sig_atomic_t copyToConsole = 0;
    char message[128] = "";
    const char* details = "";
};

thread_local ThreadGuard* currentGuard = nullptr;

// ---- the report, written the same way to either sink ----

// Writes straight to the process's standard error: the only output a signal handler may do.
struct FileDescriptorSink {
    void write(const char* text, size_t length) {
        while (length > 0) {
            const ssize_t written = ::write(STDERR_FILENO, text, length);
            if (written <= 0) {
                return;
            }
            text += written;
            length -= static_cast<size_t>(written);
        }
    }
    void endLine() { write("\n", 1); }
};

struct ErrorStreamSink {
    void write(const char* text, size_t length) {
        std::cerr.write(text, static_cast<std::streamsize>(length));
    }
    void endLine() { std::cerr << std::endl; }
};

template <typename Sink>
void writeText(Sink& sink, const char* text) {
    sink.write(text, std::strlen(text));
}

template <typename Sink>
void writeReport(Sink& sink, const char* applicationName, const char* message, const char* details) {
    sink.endLine();
    writeText(sink, "*** VELTRAM LIBRARY");
    sink.endLine();
    writeText(sink, "*** The ");
    writeText(sink, applicationName);
    writeText(sink, " program has terminated unexpectedly (crashed)");
    sink.endLine();
    writeText(sink, "*** ");
    writeText(sink, message);
    sink.endLine();
    sink.endLine();
    writeText(sink, "    ");
    for (const char* line = details;;) {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) {
            writeText(sink, line);
            break;
        }
        sink.write(line, static_cast<size_t>(end - line));
        sink.endLine();
        writeText(sink, "    ");
        line = end + 1;
    }
    sink.endLine();
    sink.endLine();
    writeText(sink, "*** To get more information about a program crash,");
    sink.endLine();
    writeText(sink, "*** run your program again under the debugger.");
    sink.endLine();
    sink.endLine();
}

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

void cacheApplicationName() {
    std::string name;
    if (QCoreApplication::instance() != nullptr) {
        name = QCoreApplication::applicationName().toStdString();
    } else {
        name = exceptions::getProgramName();
    }
    std::strncpy(cachedApplicationName, name.c_str(), sizeof(cachedApplicationName) - 1);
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

}  // namespace

// ---- exit ----

namespace veltramlib {

bool exitEnabled() {
    return exitIsEnabled;
}

void setExitEnabled(bool enabled) {
    exitIsEnabled = enabled;
}

}  // namespace veltramlib

void std::__veltramlib__exitLibrary(int status) {
    if (veltramlib::exitEnabled()) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::exit(status);
    }
    error("Program tried to call exit(" + std::to_string(status) +
          ") to quit. \n"
          "*** This function has been disabled; main should end through \n"
          "*** normal program control flow.\n");
}

// ---- handlers ----

namespace exceptions {

const Vector<int>& s_SIGNALS_HANDLED() {
    static const Vector<int>& handledSignals = *new Vector<int>({SIGSEGV, SIGILL, SIGFPE, SIGABRT});
    return handledSignals;
}

namespace {

std::string& programName() {
    static std::string& name = *new std::string();
    return name;
}

}  // namespace

std::string getProgramName() {
    return programName();
}

void setProgramName(const char* name) {
    programName() = name == nullptr ? "" : name;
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
        cacheApplicationName();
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
    ::installAlternateSignalStack();
}

void describeException(std::exception_ptr exception, std::string& message, std::string& details) {
    message = UNKNOWN_EXCEPTION_MESSAGE;
    details = UNKNOWN_EXCEPTION_DETAILS;
    if (!exception) {
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const ErrorException& ex) {
        message = "A fatal error was reported:";
        details = ex.what();
    } catch (const std::exception& ex) {
        message = "A C++ standard exception was thrown during program execution";
        const char* rawName = typeid(ex).name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(rawName, nullptr, nullptr, &status);
        details = std::string(status == 0 && demangled != nullptr ? demangled : rawName) + " " + ex.what();
        std::free(demangled);
    } catch (const std::string& text) {
        details = text;
    } catch (const char* text) {
        details = text == nullptr ? "" : text;
    } catch (int number) {
        details = "int exception " + std::to_string(number);
    } catch (double number) {
        details = "double exception " + realToString(number);
    } catch (...) {
        message = "An unexpected exception was thrown during program execution";
    }
}

void reportFatalEvent(const std::string& message, const std::string& details) {
    std::string applicationName = cachedApplicationName;
    if (QCoreApplication::instance() != nullptr) {
        applicationName = QCoreApplication::applicationName().toStdString();
    }
    ErrorStreamSink sink;
    writeReport(sink, applicationName.c_str(), message.c_str(), details.c_str());
    std::cerr.flush();
}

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
    if (ThreadGuard* guard = currentGuard) {
        guard->copyToConsole = 0;
        siglongjmp(guard->jump, 1);
    }
    finishCrashedThread();
    parkThisThread();
}

// Runs after a fault, so it does only what is safe there: no allocation, no locks, no streams.
void veltramLibSignalHandler(int sig) {
    signalHandlerDisable();
    char message[128] = "";
    const char* details = "No details were provided about the error";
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

    FileDescriptorSink sink;
    writeReport(sink, cachedApplicationName, message, details);
    if (onFirstThread()) {
        // Handled by default now: delivered when the handler returns, it ends the process as it demands.
        raise(sig);
        return;
    }
    if (ThreadGuard* guard = currentGuard) {
        // When the console holds the standard error stream, the guard shows the report in its window too,
        // once the thread has left the handler and may use the stream.
        guard->copyToConsole = std::cerr.rdbuf() != originalErrorBuffer ? 1 : 0;
        std::memcpy(guard->message, message, sizeof(message));
        guard->details = details;
        siglongjmp(guard->jump, 1);
    }
    interruptIfDebug();
    parkThisThread();
}

bool runThreadBodyGuarded(const std::function<void()>& body) {
    ThreadGuard guard;
    ThreadGuard* volatile outer = currentGuard;
    currentGuard = &guard;
    if (sigsetjmp(guard.jump, 1) != 0) {
        // Back from a crash handler: the rest of the body is abandoned.
        currentGuard = outer;
        if (guard.copyToConsole) {
            reportFatalEvent(guard.message, guard.details);
        }
        finishCrashedThread();
        return false;
    }
    const bool completed = runCatchingErrors(body);
    currentGuard = outer;
    return completed;
}

}  // namespace exceptions
