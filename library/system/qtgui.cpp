#include "qtgui.h"

#include "displaysetup.h"
#include "errorexception.h"
#include "exitlibrary.h"
#include "geventqueue.h"
#include "gthread.h"
#include "libraryentry.h"

#include <clocale>
#include <cstdlib>
#include <iostream>

QtGui* QtGui::_instance = nullptr;
std::atomic<QVTLApplication*> QtGui::_app{nullptr};

namespace {

// Each toolkit message as five lines; every stack frame on a line of its own, indented by six blanks.
const char* const MESSAGE_PATTERN =
    "Qt internal warning: %{message}\n"
    "  - pid: %{pid}\n"
    "  - thread: %{threadid}\n"
    "  - stack:\n"
    "      %{backtrace depth=20 separator=\"\n      \"}";

const int WINDOW_CLOSE_EXIT_CODE = 106;

}  // namespace

QVTLApplication::QVTLApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QVTLApplication::notify(QObject* receiver, QEvent* event) {
    return QApplication::notify(receiver, event);
}

QtGui::QtGui() {
    // Queued even from the GUI thread itself, which signals when it leaves queued work behind for the event
    // loop's next turn: a direct call would serve it at once, inside the serving that is giving the turn up.
    connect(GEventQueue::instance(), &GEventQueue::eventReady, this, &QtGui::processEventFromQueue,
            Qt::QueuedConnection);
}

QtGui* QtGui::instance() {
    if (_instance == nullptr) {
        _instance = new QtGui();
    }
    return _instance;
}

void QtGui::setArgs(int argc, char** argv) {
    _argc = argc;
    _argv = argv;
}

int QtGui::getArgc() const {
    return _argc;
}

char** QtGui::getArgv() const {
    return _argv;
}

QVTLApplication* QtGui::getApplication() {
    return _app;
}

std::string QtGui::getApplicationDisplayName() const {
    if (_app == nullptr) {
        return "";
    }
    return QGuiApplication::applicationDisplayName().toStdString();
}

void QtGui::initializeQt() {
    if (_app != nullptr) {
        return;
    }
    GThread::runOnQtGuiThread([this]() {
        if (_app != nullptr) {
            return;
        }
        qSetMessagePattern(MESSAGE_PATTERN);
        veltramlib::createToolkitApplication([this]() { _app = new QVTLApplication(_argc, _argv); });
        // The application object switches the process to the user's locale; numbers keep their C form
        // (a decimal point, whatever the user's language).
        std::setlocale(LC_NUMERIC, "C");
    });
}

void QtGui::startBackgroundEventLoop(std::function<int()> mainFunc, bool exitAfter) {
    GThread::ensureThatThisIsTheQtGuiThread("QtGui::startBackgroundEventLoop");
    native_set_thread_name("Qt GUI Event Loop");
    if (GThread::studentThreadExists()) {
        return;
    }
    GThread::startStudentThread(std::move(mainFunc));
    startEventLoop(exitAfter);
}

void QtGui::startEventLoop(bool exitAfter) {
    GThread::ensureThatThisIsTheQtGuiThread("QtGui::startEventLoop");
    QVTLApplication* app = _app;
    if (app == nullptr) {
        error("QtGui::startEventLoop: need to initialize Qt first");
    }
    const int result = app->exec();
    if (exitAfter) {
        exitGraphics(result);
    }
}

void QtGui::exitGraphics(int exitCode) {
    if (exitCode == WINDOW_CLOSE_EXIT_CODE) {
        std::cout << std::endl;
        std::cout << std::endl;
        std::cout << "[Program exiting due to window close event]" << std::endl;
        exitCode = 0;
    }
    // A closed window or the end of the event loop is the library's own end of the program, not a call of
    // exit() by the program: with the toolkit application it ends the process even while exit is disabled.
    if (_app == nullptr) {
        std::__veltramlib__exitLibrary(exitCode);
    }
    veltramlib::endTheProgram(exitCode);
}

void QtGui::endProcess(int status) {
    if (_app == nullptr) {
        return;
    }
    if (!GThread::iAmRunningOnTheQtGuiThread()) {
        // The GUI thread ends the process itself: ended from here, it could find the application object
        // gone while it is still starting its event loop, or be in the middle of toolkit work while the
        // process's statics are destroyed. The closure waits for the loop if it has not started yet; this
        // thread waits for the end. What the program printed is shown first, in the console's window and on
        // the terminal, and the standard streams are the process's own again when the exit handlers run.
        veltramlib::studentThreadHasExited("Completed");
        GThread::runOnQtGuiThreadAsync([this, status]() { endProcess(status); });
        for (;;) {
            GThread::getCurrentThread()->sleep(1000);
        }
    }
    veltramlib::waitForTheEndedProgramThread();
    _app.load()->quit();
    _app = nullptr;
    veltramlib::exitTheProcess(status);
}

void QtGui::processEventFromQueue() {
    GEventQueue::instance()->serveFunctions();
}
