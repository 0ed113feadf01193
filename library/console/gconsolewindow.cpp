#include "gconsolewindow.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace {

std::atomic<bool> consoleEnabled{false};
std::atomic<bool> consoleInitialized{false};
std::atomic<bool> consoleShutdown{false};

// Immortal: the program thread may still read the title while the process ends.
std::mutex& titleMutex() {
    static std::mutex& mutex = *new std::mutex();
    return mutex;
}
std::string& consoleTitle() {
    static std::string& title = *new std::string();
    return title;
}

}  // namespace

GConsoleWindow* GConsoleWindow::instance() {
    static GConsoleWindow* const window = new GConsoleWindow();
    return window;
}

void GConsoleWindow::shutdown(const std::string& reason) {
    consoleShutdown = true;
    std::cout.flush();
    std::cerr.flush();
    {
        std::lock_guard<std::mutex> lock(titleMutex());
        std::string& title = consoleTitle();
        if (!reason.empty() && title.find(reason) == std::string::npos) {
            title += " [" + reason + "]";
        }
    }
}

bool GConsoleWindow::isShutdown() const {
    return consoleShutdown;
}

bool GConsoleWindow::isLocked() const {
    return false;
}

std::string GConsoleWindow::getTitle() const {
    std::lock_guard<std::mutex> lock(titleMutex());
    return consoleTitle();
}

bool getConsoleEnabled() {
    return consoleEnabled;
}

void setConsoleEnabled(bool enabled) {
    consoleEnabled = enabled;
}

GConsoleWindow* getConsoleWindow() {
    return GConsoleWindow::instance();
}

void initializeQtGraphicalConsole() {
    if (consoleInitialized.exchange(true)) {
        return;
    }
    // Makes sure the standard stream objects are constructed before anything writes to them.
    static std::ios_base::Init streamsInitialized;
    if (getConsoleEnabled()) {
        getConsoleWindow();
    }
}

void shutdownConsole() {
    if (getConsoleEnabled() && !getConsoleWindow()->isLocked()) {
        getConsoleWindow()->shutdown("Shutdown");
    }
}

namespace veltramlib {

void shutdownConsoleWindow(const std::string& reason) {
    if (getConsoleEnabled()) {
        if (GConsoleWindow* console = getConsoleWindow()) {
            console->shutdown(reason);
        }
    }
}

std::string getConsoleTitle() {
    return getConsoleWindow()->getTitle();
}

}  // namespace veltramlib
