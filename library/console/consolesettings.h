#pragma once
// The free functions through which a program configures its graphical console. Most setters leave a
// locked console alone (they do nothing while the window exists and its settings are locked); the output
// colour, the location-saved flag and the lock itself can always be set. Every getter and setter makes the
// console window when it does not exist yet, except getConsoleEnabled, getConsoleSettingsLocked,
// getConsolePrintExceptions and the event-on-close pair.

#include <string>

#include "consoleseam.h"
#include "geometry.h"
#include "gwindow.h"

class GConsoleWindow;

void clearConsole();
bool getConsoleClearEnabled();
GWindow::CloseOperation getConsoleCloseOperation();
bool getConsoleEcho();
// Always true.
bool getConsoleEventOnClose();
bool getConsoleExitProgramOnClose();
std::string getConsoleFont();
double getConsoleHeight();
GPoint getConsoleLocation();
bool getConsoleLocationSaved();
bool getConsolePrintExceptions();
// False while no console window exists (and makes none).
bool getConsoleSettingsLocked();
GDimension getConsoleSize();
double getConsoleWidth();
GConsoleWindow* getConsoleWindow();
std::string getConsoleWindowTitle();
void setConsoleClearEnabled(bool value);
void setConsoleCloseOperation(GWindow::CloseOperation op);
void setConsoleEcho(bool echo);
void setConsoleEnabled(bool enabled);
// Does nothing.
void setConsoleEventOnClose(bool eventOnClose);
void setConsoleErrorColor(const std::string& color);
void setConsoleExitProgramOnClose(bool exitOnClose);
void setConsoleFont(const std::string& font);
// -1 and -1 centre the window on the screen.
void setConsoleLocation(double x, double y);
void setConsoleLocationSaved(bool value);
void setConsoleOutputColor(const std::string& color);
void setConsoleSettingsLocked(bool value);
void setConsoleSize(double width, double height);
void setConsoleWindowTitle(const std::string& title);
// The start-up properties: 900 by 500, centred, echo on, the process ends when the window closes; each step
// skipped while the console is locked.
void setConsolePropertiesQt();
