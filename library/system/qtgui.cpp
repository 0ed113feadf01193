#include "qtgui.h"

#include "errorexception.h"
#include "geventqueue.h"
#include "gthread.h"

#include <clocale>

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

}  // namespace

QVTLApplication::QVTLApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QVTLApplication::notify(QObject* receiver, QEvent* event) {
    return QApplication::notify(receiver, event);
}

QtGui::QtGui() {
    connect(GEventQueue::instance(), &GEventQueue::eventReady, this, &QtGui::processEventFromQueue,
            Qt::AutoConnection);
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
        _app = new QVTLApplication(_argc, _argv);
        // The application object switches the process to the user's locale; numbers keep their C form
        // (a decimal point, whatever the user's language).
        std::setlocale(LC_NUMERIC, "C");
    });
}

void QtGui::processEventFromQueue() {
    GEventQueue::instance()->runNextFunction();
}
