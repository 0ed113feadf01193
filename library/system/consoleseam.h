#pragma once
// The console as start-up, exit and crash handling reach it. Declared here and defined by the console layer
// (library/console), so that the runtime includes no console header. Nothing here switches the console
// on: a program does that by including console.h, which no library source includes.

#include <functional>
#include <string>

// Whether the console is enabled.
bool getConsoleEnabled();
// Acts once: makes sure the standard streams exist and, with the console enabled, creates the console.
void initializeQtGraphicalConsole();
// With the console enabled and not locked: shuts it down with the reason "Shutdown".
void shutdownConsole();

namespace veltramlib {

// With the console enabled: shuts the console window down with the reason (the standard streams flushed,
// " [reason]" added to the title unless the reason is empty or the title already holds it).
void shutdownConsoleWindow(const std::string& reason);
// The console window's title.
std::string getConsoleTitle();
// Runs the function with the console's echo of error text to the process's real standard error off for this
// thread, for text that is on that stream already.
void runWithoutConsoleEcho(const std::function<void()>& function);

}  // namespace veltramlib
