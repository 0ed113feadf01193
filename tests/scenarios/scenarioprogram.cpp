// A program on the library's own entry, built the way a learner's is. Its studentMain acts out the scenario
// named by VELTRAM_SCENARIO, from the table below. The scenarios that crash with "a window" first open one,
// so that the process lives on after the program thread has gone; a timer on the GUI thread then reports what
// it sees and ends the process as a closed window would.
#include "console.h"
#include "crashhandlers.h"
#include "crashreport.h"
#include "errorexception.h"
#include "exitlibrary.h"
#include "gbutton.h"
#include "gthread.h"
#include "gwindow.h"
#include "libraryentry.h"
#include "osthreadname.h"
#include "qtgui.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// Outside any namespace: the report names the type as the program wrote it.
struct BadThing : std::exception {
    const char* what() const noexcept override { return "oops"; }
};

struct Foreign {};

namespace {

// The terminate handler the process had before the library installed its own.
const std::terminate_handler originalTerminateHandler = std::get_terminate();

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

// A scenario that crashes after opening a window.
std::function<int()> withAWindow(std::function<void()> crash) {
    return [crash]() {
        keepAWindowOpen();
        crash();
        return 0;
    };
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

int echoTheInput() {
    std::string line;
    int lines = 0;
    while (std::getline(std::cin, line)) {
        std::cout << "read: " << line << std::endl;
        lines++;
    }
    std::cout << lines << " lines, all done!" << std::endl;
    return 0;
}

// The process's resident memory, in kilobytes.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    long kilobytes = 0;
    while (status >> field) {
        if (field == "VmRSS:") {
            status >> kilobytes;
            break;
        }
    }
    return kilobytes;
}

// Reads a few lines slowly, as a program that thinks between reads, and says how much the process grew
// meanwhile: an endless input must wait for it, not fill the memory.
int readSlowly() {
    std::string line;
    std::getline(std::cin, line);
    std::cout << "read: " << line << std::endl;
    const long before = residentKilobytes();
    for (int i = 0; i < 4; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::getline(std::cin, line);
        std::cout << "read: " << line << std::endl;
    }
    std::cout << "grew by " << (residentKilobytes() - before) / 1024 << " MB" << std::endl;
    return 0;
}

int describeTheStartUp() {
    char cwd[4096] = "";
    std::cout << "gui thread: " << GThread::getQtGuiThread()->name() << "\n"
              << "application: " << (QtGui::instance()->getApplication() != nullptr) << "\n"
              << "console enabled: " << getConsoleEnabled() << "\n"
              << "program thread: " << osThreadName() << "\n"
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
    return 0;
}

int callExitWhileDisabled() {
    veltramlib::setExitEnabled(false);
    try {
        std::__veltramlib__exitLibrary(3);
    } catch (const ErrorException& ex) {
        std::cout << "[" << ex.getMessage() << "]" << std::endl;
    }
    veltramlib::setExitEnabled(true);
    return 0;
}

// Straight to the process's standard output, past the console and the streams: for the process's last
// moments.
void writeOut(const std::string& text) {
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
    }
}

// What a learner's program does at its end: says goodbye, with a window open or not, then returns or calls
// the C library's exit. As the process ends, the console's transcript follows on standard output.
std::function<int()> sayGoodbye(bool withAWindow, int exitStatus = -1) {
    return [withAWindow, exitStatus]() {
        std::atexit([]() { writeOut("[transcript: " + getConsoleWindow()->getAllOutput() + "]\n"); });
        if (withAWindow) {
            GWindow* window = new GWindow(300, 200);
            window->addToRegion(new GButton("OK"), "South");
        }
        std::cout << "Goodbye!" << std::endl;
        if (exitStatus >= 0) {
            exit(exitStatus);
        }
        return 0;
    };
}

// Stands for the toolkit's own data for the program thread, which goes as the thread ends: slowly, so that
// the exit handlers would run first if the process did not wait for the thread.
struct SlowThreadEnd {
    ~SlowThreadEnd() {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        writeOut("program thread gone\n");
    }
};

// An uncaught error (or a runaway recursion first) on the GUI thread, while the program thread waits.
std::function<int()> crashOnTheGuiThread(bool recursion) {
    return [recursion]() -> int {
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
    };
}

const std::map<std::string, std::function<int()>>& scenarios() {
    static const std::map<std::string, std::function<int()>> table = {
        // Ordinary ends.
        {"normal",
         []() {
             std::cout << "hello from the program" << std::endl;
             return 7;
         }},
        {"completed",
         []() {
             keepAWindowOpen();
             return 7;
         }},
        {"leavesawindow",
         []() {
             GThread::runOnQtGuiThread([]() { (new QWidget())->show(); });
             std::cout << "window shown" << std::endl;
             return 0;
         }},
        {"windowdialogwarning",
         []() {
             GThread::runOnQtGuiThread([]() {
                 (new QWidget())->show();
                 (new QMessageBox(QMessageBox::Information, "Note", "A dialog"))->show();
             });
             qWarning("a warning of the program's own");
             return 0;
         }},
        {"echo", echoTheInput},
        {"readslowly", readSlowly},
        {"startup", describeTheStartUp},
        {"runtimefolder",
         []() {
             const char* folder = std::getenv("XDG_RUNTIME_DIR");
             struct stat status {};
             if (folder != nullptr && stat(folder, &status) == 0) {
                 std::cout << "runtime folder " << folder << " mode " << std::oct << (status.st_mode & 07777)
                           << std::endl;
             }
             return 0;
         }},
        // Exits.
        {"exit106",
         []() {
             GThread::runOnQtGuiThread([]() { QtGui::instance()->exitGraphics(106); });
             return 0;
         }},
        {"exit3",
         []() {
             std::cout << "written without a line end";
             std::__veltramlib__exitLibrary(3);
             return 0;
         }},
        {"exitdisabled", callExitWhileDisabled},
        {"slowthreadend",
         []() {
             thread_local SlowThreadEnd endsSlowly;
             std::atexit([]() { writeOut("exit handlers\n"); });
             return 0;
         }},
        {"goodbye", sayGoodbye(false)},
        {"goodbye_exit0", sayGoodbye(false, 0)},
        {"goodbye_exit3", sayGoodbye(false, 3)},
        {"goodbye_window", sayGoodbye(true)},
        {"goodbye_window_exit0", sayGoodbye(true, 0)},
        {"goodbye_window_exit3", sayGoodbye(true, 3)},
        // Crashes of the program thread, with a window open.
        {"error", withAWindow([]() { error("boom"); })},
        {"int", withAWindow([]() { throw 42; })},
        {"double", withAWindow([]() { throw 2.5; })},
        {"string", withAWindow([]() { throw std::string("line one\nline two"); })},
        {"badthing", withAWindow([]() { throw BadThing(); })},
        {"foreign", withAWindow([]() { throw Foreign(); })},
        {"noexcept", withAWindow(throwFromNoexcept)},
        {"segv", withAWindow(segfault)},
        // Standard error taken over, as the console does: the report goes to both.
        {"segv_redirected", withAWindow([]() {
             std::cerr.rdbuf(std::cout.rdbuf());
             segfault();
         })},
        {"sigfpe", withAWindow([]() { std::raise(SIGFPE); })},
        {"abort", withAWindow([]() { std::abort(); })},
        {"sigill", withAWindow([]() { std::raise(SIGILL); })},
        {"recursion", withAWindow([]() { recurse(0); })},
        // The first fault is reported; the handlers are then off, so the second one ends the process.
        {"segv_twice",
         []() {
             keepAWindowOpen([]() { segfault(); });
             segfault();
             return 0;
         }},
        // Crashes of the program thread with no window open.
        {"error_alone",
         []() {
             std::cout << "before the crash" << std::endl;
             error("boom");
             return 0;
         }},
        {"segv_alone",
         []() {
             segfault();
             return 0;
         }},
        // What the program wrote just before a crash comes before the report.
        {"error_after_output",
         []() {
             std::cout << "written just before the crash";
             error("boom");
             return 0;
         }},
        {"segv_after_output",
         []() {
             std::cout << "written just before the crash";
             segfault();
             return 0;
         }},
        // Crashes of the GUI thread.
        {"gui_error", crashOnTheGuiThread(false)},
        {"gui_recursion", crashOnTheGuiThread(true)},
    };
    return table;
}

}  // namespace

int studentMain() {
    const char* chosen = std::getenv("VELTRAM_SCENARIO");
    const std::string name = chosen == nullptr ? "" : chosen;
    const auto found = scenarios().find(name);
    if (found == scenarios().end()) {
        std::cerr << "unknown scenario " << name << std::endl;
        return 0;
    }
    return found->second();
}
