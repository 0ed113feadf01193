#pragma once
// The result window's parts that the runner uses; the rest of the window's face is in testinggui.h. For the
// runner's own sources.

#include <string>

class GBrowserPane;

namespace SimpleTest {

// The runner's own style sheet, the one compiled in from beside its sources; "" if it cannot be read.
std::string compiledInStyleSheet();
// Opens a shown result window that stays open after the run (closing it ends the program); its page's pane.
GBrowserPane* openResultWindow();

}  // namespace SimpleTest
