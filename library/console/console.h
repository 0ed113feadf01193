#pragma once
// Console settings as start-up, exit and crash handling use them. Every source file that includes this header
// switches the console on during static initialisation (through the object at the end of this file).
//
// Until the graphical console window exists the console only keeps its state: it is enabled, initialised
// and shut down (with a reason), and the standard streams stay the process's own. When the program thread
// has ended and no window is open, nothing is left to look at, so the process ends with status 0.
//
// The library's own sources define VELTRAM_INTERNAL_INCLUDE before including this header, so that linking
// the library alone leaves the console disabled.

#include <string>

// The console window as the runtime sees it: shutting it down with a reason.
class GConsoleWindow {
public:
    static GConsoleWindow* instance();

    // Marks the console as shut down, flushes the standard streams and adds " [reason]" to the title
    // (unless the reason is empty or the title already holds it).
    void shutdown(const std::string& reason);
    bool isShutdown() const;
    bool isLocked() const;
    std::string getTitle() const;

private:
    GConsoleWindow() = default;
};

bool getConsoleEnabled();
void setConsoleEnabled(bool enabled);
// The console window singleton, made on first use.
GConsoleWindow* getConsoleWindow();

// Acts once: makes sure the standard streams exist and, with the console enabled, creates the console.
void initializeQtGraphicalConsole();
// With the console enabled and not locked: shuts it down with the reason "Shutdown".
void shutdownConsole();

namespace veltramlib {
namespace qtgui {

class QtConsoleInitializer_private {
public:
    QtConsoleInitializer_private();
};

#ifndef VELTRAM_INTERNAL_INCLUDE
static QtConsoleInitializer_private __qt_console_init;
#endif

}  // namespace qtgui
}  // namespace veltramlib
