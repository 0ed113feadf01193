#pragma once
// The console window and the console's switch, as library sources see them. Programs include console.h,
// which adds the static object that switches the console on; library sources include this header (or the
// runtime's consoleseam.h) instead, so that linking the library alone leaves the console off.
//
// Until the graphical console window exists the console only keeps its state: it is enabled, initialised
// and shut down (with a reason), and the standard streams stay the process's own.

#include "consoleseam.h"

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

void setConsoleEnabled(bool enabled);
// The console window singleton, made on first use.
GConsoleWindow* getConsoleWindow();
