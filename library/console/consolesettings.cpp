/*
 * Plain functions over the one console window. Many getters simply forward to getConsoleWindow;
 * many setters wrap their change in a small function and hand it to unlessLocked, which drops it
 * silently while the settings are locked. A few setters go straight to the window, among them the
 * one that sets the lock.
 */
#include "consolesettings.h"

#include "crashhandlers.h"
#include "gconsolewindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The setters' lock rule: nothing while the window exists and is locked; else the window, made if needed.
void unlessLocked(const std::function<void(GConsoleWindow*)>& change) {
    if (GConsoleWindow::isInitialized() && GConsoleWindow::instance()->isLocked()) {
        return;
    }
    // The change has run by the time this returns, so the setters can capture string arguments by
    // reference.
    change(GConsoleWindow::instance());
}

bool isMinusOne(double value) {
    // Allows for rounding only: near -1 the tolerance is about 2.2e-16, so -1.001 does not count.
    return std::fabs(value + 1) <= std::numeric_limits<double>::epsilon() * std::max(std::fabs(value), 1.0);
}

}  // namespace

void clearConsole() {
    getConsoleWindow()->clearConsole();
}

bool getConsoleClearEnabled() {
    return getConsoleWindow()->isClearEnabled();
}

GWindow::CloseOperation getConsoleCloseOperation() {
    return getConsoleWindow()->getCloseOperation();
}

bool getConsoleEcho() {
    return getConsoleWindow()->isEcho();
}

bool getConsoleEventOnClose() {
    // Fixed, whatever was passed to setConsoleEventOnClose, which ignores its argument.
    return true;
}

bool getConsoleExitProgramOnClose() {
    // Derived from the close operation, so setConsoleCloseOperation changes this answer too;
    // anything but CLOSE_EXIT gives false.
    return getConsoleWindow()->getCloseOperation() == GWindow::CLOSE_EXIT;
}

std::string getConsoleFont() {
    return getConsoleWindow()->getFont();
}

double getConsoleHeight() {
    return getConsoleWindow()->getHeight();
}

GPoint getConsoleLocation() {
    return getConsoleWindow()->getLocation();
}

bool getConsoleLocationSaved() {
    return getConsoleWindow()->isLocationSaved();
}

bool getConsolePrintExceptions() {
    return exceptions::getTopLevelExceptionHandlerEnabled();
}

bool getConsoleSettingsLocked() {
    // Without a window the answer is false, and asking does not create one.
    return GConsoleWindow::isInitialized() && GConsoleWindow::instance()->isLocked();
}

GDimension getConsoleSize() {
    return getConsoleWindow()->getSize();
}

double getConsoleWidth() {
    return getConsoleWindow()->getWidth();
}

std::string getConsoleWindowTitle() {
    return getConsoleWindow()->getTitle();
}

void setConsoleClearEnabled(bool value) {
    unlessLocked([value](GConsoleWindow* console) { console->setClearEnabled(value); });
}

void setConsoleCloseOperation(GWindow::CloseOperation op) {
    unlessLocked([op](GConsoleWindow* console) { console->setCloseOperation(op); });
}

void setConsoleEcho(bool echo) {
    unlessLocked([echo](GConsoleWindow* console) { console->setEcho(echo); });
}

void setConsoleEventOnClose(bool) {}

void setConsoleErrorColor(const std::string& color) {
    unlessLocked([&color](GConsoleWindow* console) { console->setErrorColor(color); });
}

void setConsoleExitProgramOnClose(bool exitOnClose) {
    unlessLocked([exitOnClose](GConsoleWindow* console) { console->setExitOnClose(exitOnClose); });
}

void setConsoleFont(const std::string& font) {
    unlessLocked([&font](GConsoleWindow* console) { console->setFont(font); });
}

void setConsoleLocation(double x, double y) {
    unlessLocked([x, y](GConsoleWindow* console) {
        // Both must be -1 to centre: (-1, -1) centres, while (-1, 40) is used as a position.
        if (isMinusOne(x) && isMinusOne(y)) {
            console->center();
        } else {
            console->setLocation(x, y);
        }
    });
}

void setConsoleLocationSaved(bool value) {
    getConsoleWindow()->setLocationSaved(value);
}

void setConsoleOutputColor(const std::string& color) {
    getConsoleWindow()->setOutputColor(color);
}

void setConsoleSettingsLocked(bool value) {
    // Does not go through unlessLocked, which would drop the very call that unlocks a locked
    // window.
    getConsoleWindow()->setLocked(value);
}

void setConsoleSize(double width, double height) {
    unlessLocked([width, height](GConsoleWindow* console) { console->setConsoleSize(width, height); });
}

void setConsoleWindowTitle(const std::string& title) {
    unlessLocked([&title](GConsoleWindow* console) { console->setTitle(title); });
}

// The size comes before centring because the centred position depends on it. Each step tests the
// lock itself, so with the settings locked the call changes nothing.
void setConsolePropertiesQt() {
    setConsoleSize(900, 500);
    unlessLocked([](GConsoleWindow* console) { console->center(); });
    setConsoleEcho(true);
    setConsoleExitProgramOnClose(true);
}
