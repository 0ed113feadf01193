// A program on the library's own entry. Each scenario ends the way its name says; the ones that crash
// first open a window, so that the process lives on after the program thread has gone, and a timer on the
// GUI thread then reports what it sees and ends the process as a closed window would.
#include "console.h"
#include "errorexception.h"
#include "crashhandlers.h"
#include "crashreport.h"
#include "exitlibrary.h"
#include "gthread.h"
#include "libraryentry.h"
#include "qtgui.h"

#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

struct BadThing : std::exception {
    const char* what() const noexcept override { return "oops"; }
};

struct Foreign {};

// The terminate handler the process had before the library installed its own.
const std::terminate_handler originalTerminateHandler = std::get_terminate();

namespace {

void keepAWindowOpen(std::function<void()> afterTheProgram = nullptr) {
    GThread::runOnQtGuiThread([afterTheProgram]() {
        (new QWidget())->show();
        QTimer* timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, [timer, afterTheProgram]() {
            if (GThread::getStudentThread()->isRunning()) {
                return;
            }
            timer->stop();
            std::cout << "after the program: running=" << GThread::getStudentThread()->isRunning()
                      << " result=" << GThread::getStudentThread()->getResult()
                      << " console title=" << getConsoleWindow()->getTitle() << std::endl;
            if (afterTheProgram) {
                afterTheProgram();
            }
            QtGui::instance()->exitGraphics(106);
        });
        timer->start(10);
    });
}

void segfault() {
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Never ends: the limit is out of reach of any stack.
volatile int recursionLimit = 1 << 30;

int recurse(int depth) {
    volatile char frame[256];
    frame[depth % 256] = static_cast<char>(depth);
    if (depth >= recursionLimit) {
        return 0;
    }
    return recurse(depth + 1) + frame[0];
}

[[noreturn]] void throwBadThing() {
    throw BadThing();
}

void throwFromNoexcept() noexcept {
    throwBadThing();
}

std::string threadName() {
    std::ifstream comm("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

int studentMain() {
    const char* chosen = std::getenv("VELTRAM_SCENARIO");
    const std::string scenario = chosen == nullptr ? "" : chosen;
    if (scenario == "normal") {
        std::cout << "hello from the program" << std::endl;
        return 7;
    } else if (scenario == "completed") {
        keepAWindowOpen();
        return 7;
    } else if (scenario == "echo") {
        std::string line;
        int lines = 0;
        while (std::getline(std::cin, line)) {
            std::cout << "read: " << line << std::endl;
            lines++;
        }
        std::cout << lines << " lines, all done!" << std::endl;
    } else if (scenario == "startup") {
        char cwd[4096] = "";
        std::cout << "gui thread: " << GThread::getQtGuiThread()->name() << "\n"
                  << "application: " << (QtGui::instance()->getApplication() != nullptr) << "\n"
                  << "console enabled: " << getConsoleEnabled() << "\n"
                  << "program thread: " << threadName() << "\n"
                  << "handlers: " << exceptions::getTopLevelExceptionHandlerEnabled() << "\n"
                  << "program name: " << exceptions::getProgramName() << "\n"
                  << "cwd: " << getcwd(cwd, sizeof(cwd)) << std::endl;
        // Installing twice still remembers the handler from before the first time.
        exceptions::setTopLevelExceptionHandlerEnabled(true);
        exceptions::setTopLevelExceptionHandlerEnabled(false);
        std::cout << "handlers after switching off: " << exceptions::getTopLevelExceptionHandlerEnabled()
                  << ", original back: " << (std::get_terminate() == originalTerminateHandler) << std::endl;
        exceptions::setTopLevelExceptionHandlerEnabled(true);
        veltramlib::initializeLibrary(0, nullptr);
        std::cout << "initialized twice, still: " << exceptions::getProgramName() << std::endl;
    } else if (scenario == "exit106") {
        GThread::runOnQtGuiThread([]() { QtGui::instance()->exitGraphics(106); });
    } else if (scenario == "exit3") {
        std::cout << "written without a line end";
        std::__veltramlib__exitLibrary(3);
    } else if (scenario == "exitdisabled") {
        veltramlib::setExitEnabled(false);
        try {
            std::__veltramlib__exitLibrary(3);
        } catch (const ErrorException& ex) {
            std::cout << "[" << ex.getMessage() << "]" << std::endl;
        }
        veltramlib::setExitEnabled(true);
    } else if (scenario == "error") {
        keepAWindowOpen();
        error("boom");
    } else if (scenario == "int") {
        keepAWindowOpen();
        throw 42;
    } else if (scenario == "double") {
        keepAWindowOpen();
        throw 2.5;
    } else if (scenario == "string") {
        keepAWindowOpen();
        throw std::string("line one\nline two");
    } else if (scenario == "badthing") {
        keepAWindowOpen();
        throw BadThing();
    } else if (scenario == "foreign") {
        keepAWindowOpen();
        throw Foreign();
    } else if (scenario == "noexcept") {
        keepAWindowOpen();
        throwFromNoexcept();
    } else if (scenario == "segv") {
        keepAWindowOpen();
        segfault();
    } else if (scenario == "segv_redirected") {
        // Standard error taken over, as the console does: the report goes to both.
        keepAWindowOpen();
        std::cerr.rdbuf(std::cout.rdbuf());
        segfault();
    } else if (scenario == "sigfpe") {
        keepAWindowOpen();
        std::raise(SIGFPE);
    } else if (scenario == "abort") {
        keepAWindowOpen();
        std::abort();
    } else if (scenario == "sigill") {
        keepAWindowOpen();
        std::raise(SIGILL);
    } else if (scenario == "recursion") {
        keepAWindowOpen();
        return recurse(0);
    } else if (scenario == "error_alone") {
        std::cout << "before the crash" << std::endl;
        error("boom");
    } else if (scenario == "segv_alone") {
        segfault();
    } else if (scenario == "segv_twice") {
        // The first fault is reported; the handlers are then off, so the second one ends the process.
        keepAWindowOpen([]() { segfault(); });
        segfault();
    } else if (scenario == "gui_error" || scenario == "gui_recursion") {
        const bool recursion = scenario == "gui_recursion";
        std::cout << "written without a line end";
        GThread::runOnQtGuiThread([recursion]() {
            QTimer::singleShot(0, [recursion]() {
                if (recursion) {
                    recurse(0);
                }
                error("gui boom");
            });
        });
        for (;;) {
            GThread::getCurrentThread()->sleep(100);
        }
    } else {
        std::cerr << "unknown scenario " << scenario << std::endl;
    }
    return 0;
}
