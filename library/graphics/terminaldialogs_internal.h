#pragma once
// The standard dialogs asked on the terminal, for a program the library runs without windows because there
// is no display: no one could see or answer a dialog there. The question goes to the standard output (the
// console's when it is enabled), the answer is one line of the standard input (through the console when it
// reads that input), and the end of the input answers as closing the dialog does. An empty line answers as
// Enter would in the dialog. Library sources only.

#include <string>

#include "vector.h"

namespace terminal_dialogs {

// Whether the dialogs ask here: the library itself chose to run without windows (a platform the user chose,
// offscreen included, keeps the toolkit's dialogs).
bool askOnTheTerminal();

// A title the caller gave is shown on a line before the message; an empty one shows nothing.

// The answer's button: "yes", "no", "ok" or "cancel", as the type offers them (in any case). An empty line
// answers the default button (No for yes/no, else Cancel), the end of the input what closing answers (No
// for yes/no, else Cancel). Any other answer asks again.
int confirm(const std::string& message, const std::string& title, int type);
// The line as typed; an empty line answers the initial value, the end of the input "".
std::string input(const std::string& message, const std::string& title, const std::string& initialValue);
// Prints the message; reads nothing.
void message(const std::string& message, const std::string& title);
// The options are listed with numbers; an option's number or text chooses it. The first option named
// "Cancel", the end of the input and an empty option list answer "".
std::string option(const std::string& message, const Vector<std::string>& options, const std::string& title);
// A path, relative ones taken from the starting folder: an existing file to open, or a file to save to in an
// existing folder (an existing file only after a yes to replacing it). An empty line or the end of the
// input answers "".
std::string file(const std::string& title, const std::string& currentDir, bool save);
// One line that the chooser (a colour or a font chooser) cannot be answered here; answers "", as
// cancelling does.
std::string cannotChoose(const std::string& what, const std::string& title);

}  // namespace terminal_dialogs
