#include "libraryentry.h"

#include "consoleseam.h"
#include "crashhandlers.h"
#include "crashreport.h"
#include "displaysetup.h"
#include "gthread.h"
#include "qtgui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QWidget>

#include <atomic>
#include <memory>

#include <unistd.h>

// The console's images are compiled in from resources/veltram.qrc. In a static library nothing refers to
// the generated registration code, so it must be called by name (outside any namespace, as the toolkit's
// macro declares it where it stands), and only when the build compiled the file in (the build defines
// VELTRAM_HAS_RESOURCES then).
static void registerCompiledResources() {
#ifdef VELTRAM_HAS_RESOURCES
    Q_INIT_RESOURCE(veltram);
#endif
}

namespace veltramlib {

namespace {

std::function<int()> programThread(const ProgramOptions& options,
                                   std::shared_ptr<std::atomic<int>> runnerResult);
void applyTheEndRule(ProgramEnd end, int status);

bool libraryInitialized = false;
// Set by the program thread of a program (not a runner) before it asks the GUI thread for the end rule.
std::atomic<bool> programHasEnded{false};

bool aWindowIsShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- the run, in the order it happens ----

int runProgram(int argc, char** argv, const ProgramOptions& options) {
    // 1. Where the windows go, the toolkit and the console; this thread becomes the GUI thread.
    initializeLibrary(argc, argv);

    // 2. The program thread, and the event loop on this thread. A program's run ends inside this call: by the
    //    end rule when the program thread ends, or through exitGraphics when the last window closes.
    auto runnerResult = std::make_shared<std::atomic<int>>(0);
    const bool exitWhenTheLoopEnds = options.end == ProgramEnd::WhenNoWindowIsOpen;
    QtGui::instance()->startBackgroundEventLoop(programThread(options, runnerResult), exitWhenTheLoopEnds);

    // 3. A runner comes back here once its main function has returned and the loop has stopped.
    if (options.end == ProgramEnd::ReturnTheResult) {
        GThread::getStudentThread()->join();
    }
    shutdownLibrary();
    return options.end == ProgramEnd::ReturnTheResult ? runnerResult->load() : 0;
}

namespace {

// The program thread's whole life: the crash handlers, the main function under the crash guard, the last
// step, and the end rule. Its result (the main function's, 0 after a crash) is the thread's getResult.
std::function<int()> programThread(const ProgramOptions& options,
                                   std::shared_ptr<std::atomic<int>> runnerResult) {
    return [main = options.main, crashHandlers = options.crashHandlers, end = options.end,
            runnerResult]() -> int {
        if (crashHandlers) {
            initializeStudentThread();
        }
        int result = 0;
        // A crash is reported by the guard, which abandons the rest of the main function and tells the
        // console "Terminated"; this thread then goes on below.
        const bool completed = exceptions::runThreadBodyGuarded([&result, &main]() { result = main(); });
        studentThreadHasExited("Completed");  // after a crash the guard has taken this step already
        const int crashStatus = 1;
        if (end == ProgramEnd::ReturnTheResult) {
            runnerResult->store(completed ? result : crashStatus);
        }
        applyTheEndRule(end, completed ? 0 : crashStatus);
        return result;
    };
}

void applyTheEndRule(ProgramEnd end, int status) {
    if (end == ProgramEnd::ReturnTheResult) {
        GThread::runOnQtGuiThreadAsync([]() { QCoreApplication::exit(0); });
        return;
    }
    // With no window left to look at, the end of the program is the end of the process. A window that is
    // open keeps it alive; closing the last one ends the event loop, and with it the process (status 0).
    if (QtGui::instance()->getApplication() == nullptr) {
        return;
    }
    // Set before the check is handed over: a window closing in between then finds it and ends the process.
    programHasEnded = true;
    GThread::runOnQtGuiThreadAsync([status]() {
        // On the offscreen platform nobody could ever close the windows that are open.
        if (!aWindowIsShown() || runsOffscreen()) {
            QtGui::instance()->endProcess(status);
        }
    });
}

}  // namespace

// ---- the steps ----

void windowHasClosed() {
    if (!programHasEnded) {
        return;
    }
    // The toolkit hides a closed window only after its close handler has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        []() {
            if (!aWindowIsShown()) {
                QtGui::instance()->endProcess(0);
            }
        },
        Qt::QueuedConnection);
}

void waitForTheEndedProgramThread() {
    if (programHasEnded) {
        GThread::getStudentThread()->join();
    }
}

void initializeLibrary(int argc, char** argv) {
    if (libraryInitialized) {
        return;
    }
    libraryInitialized = true;
    // Before anything of the toolkit: where its windows go, and the private folder it wants.
    prepareDisplayEnvironment();
    GThread::setGuiThread();
    // Listeners run here: a runaway recursion in one must still find a stack to report on.
    exceptions::installAlternateSignalStack();
    if (argc >= 1 && argv != nullptr && argv[0] != nullptr) {
        exceptions::setProgramName(argv[0]);
        if (std::optional<std::string> folder = bundleParentDirectory(argv[0])) {
            // A failed change is ignored: the program runs where it was started.
            if (chdir(folder->c_str()) != 0) {
            }
        }
    }
    QtGui* gui = QtGui::instance();
    if (argc >= 1) {
        gui->setArgs(argc, argv);
    } else {
        // The toolkit needs at least a program name; the count it is given must outlive the application.
        static int noArgCount = 1;
        static char emptyName[] = "";
        static char* noArgs[] = {emptyName, nullptr};
        gui->setArgs(noArgCount, noArgs);
    }
    gui->initializeQt();
    registerCompiledResources();
    initializeQtGraphicalConsole();
}

void initializeStudentThread() {
    exceptions::installAlternateSignalStack();
    exceptions::setTopLevelExceptionHandlerEnabled(true);
}

void studentThreadHasExited(const std::string& reason) {
    // A crashed thread has already ended with "Terminated"; the ordinary end must not follow it.
    thread_local bool hasExited = false;
    if (hasExited) {
        return;
    }
    hasExited = true;
    GThread::getCurrentThread()->yield();
    GThread::getCurrentThread()->sleep(1);
    shutdownConsoleWindow(reason);
}

void shutdownLibrary() {
    shutdownConsole();
}

std::optional<std::string> bundleParentDirectory(const std::string& programPath) {
    const std::string::size_type match = programPath.find(".app/Contents/");
    if (match == std::string::npos || match < 1) {
        return std::nullopt;
    }
    for (std::string::size_type i = match; i >= 1; i--) {
        if (programPath[i] == '/') {
            return programPath.substr(0, i);
        }
    }
    return std::nullopt;
}

}  // namespace veltramlib

std::string installed_location() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/dx417";
}
