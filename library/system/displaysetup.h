#pragma once
// Where the toolkit shows the program's windows, settled before the toolkit starts, so that a program
// started where there is no display (a terminal over ssh, a CI job) still runs, and one whose display cannot
// be opened says so in one line instead of a page of toolkit warnings and an abort.

#include <functional>

namespace veltramlib {

// Before the toolkit starts:
// - with neither DISPLAY nor WAYLAND_DISPLAY set and no platform chosen (QT_QPA_PLATFORM), the toolkit runs
//   on its offscreen platform, and one line on standard error says so;
// - with no XDG_RUNTIME_DIR, the run gets a private one (mode 0700, in the temporary folder), removed when
//   the process ends through exit.
void prepareDisplayEnvironment();

// True when prepareDisplayEnvironment chose the offscreen platform because there was no display.
bool runsWithoutDisplay();

// True when the toolkit runs on its offscreen platform, whoever chose it: the program's windows can then be
// neither seen nor closed, so none of them may keep the process alive.
bool runsOffscreen();

// Runs createApplication, which creates the toolkit's application object, so that the toolkit cannot abort
// the process over a display it cannot open: its messages are held back meanwhile. When it gives up, one
// line on standard error says what failed and what to set, and the process ends with status 1; otherwise
// the messages held back are passed on as usual. Afterwards, when the library chose the offscreen platform,
// the platform's warnings about window requests it ignores (size hints, raising, opacity and the like, asked
// for by every window and dialog) are dropped: the user was told once that there are no windows.
void createToolkitApplication(const std::function<void()>& createApplication);

}  // namespace veltramlib
