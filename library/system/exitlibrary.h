#pragma once
// The library's replacement for exit(): it ends the process with the standard streams flushed, or, while
// exit is disabled, raises an error instead. (A program's ordinary end and a crash are the start-up path's
// and the crash handlers' concern: libraryentry.h, crashhandlers.h.)

namespace veltramlib {

bool exitEnabled();
void setExitEnabled(bool enabled);

}  // namespace veltramlib

namespace std {
// Ends the process with the status (the standard streams flushed first) while exit is enabled; otherwise
// raises "Program tried to call exit(<status>) to quit. " and two more lines.
void __veltramlib__exitLibrary(int status);
}  // namespace std
