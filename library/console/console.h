#pragma once
// The console for a program: including this header switches the graphical console on during static
// initialisation (through the object at the end of this file), so the program's file holding studentMain
// includes it. No library source includes it (the include check in tools/ refuses that); they include
// gconsolewindow.h or consolesettings.h.

#include "consolesettings.h"
#include "gconsolewindow.h"

namespace veltramlib {
namespace qtgui {

class QtConsoleInitializer_private {
public:
    QtConsoleInitializer_private() { setConsoleEnabled(true); }
};

static QtConsoleInitializer_private __qt_console_init;

}  // namespace qtgui
}  // namespace veltramlib
