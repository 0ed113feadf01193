#pragma once
// The library owns the process entry: `main` starts the toolkit on the first thread (the GUI thread for the
// whole run) and runs the program's own main function, `studentMain`, on the program thread.

#include <optional>
#include <string>

// Supplied by the program: its own main function. Its result never becomes the exit status.
int studentMain();

// The start-up sequence; in an ordinary run it never returns (the process ends with the event loop).
int libraryMain(int argc, char** argv);

// The same entry as `main`, under another name.
int qMain(int argc, char** argv);

// The toolkit's writable folder for generic data followed by "/dx417"; nothing is created on disk.
std::string installed_location();

namespace veltramlib {

// Acts once: records the GUI thread, stores the program name, leaves an application bundle, creates the
// toolkit application, registers the compiled-in images and opens the console.
void initializeLibrary(int argc, char** argv);
// Shuts the console down with the reason "Shutdown" (when enabled and not locked).
void shutdownLibrary();

// The folder to change into for a program started from inside an application bundle: the text before the
// last "/" that precedes the first ".app/Contents/" (a "/" at position 0 does not count); none otherwise.
std::optional<std::string> bundleParentDirectory(const std::string& programPath);

}  // namespace veltramlib
