#pragma once
// Where a dialog asked on the terminal reads its answer, when the library runs without windows for want of a
// display. The console, which then reads the process's standard input itself, installs a reader here that
// hands its lines on, so that nothing reads the standard input beside it; without the console the answers
// come straight from the standard input stream. The console layer fills this in, so that the dialogs need
// no console header.

#include <string>

namespace veltramlib {

// Reads one line without its line end; false (and "") at the end of the input.
using AnswerLineReader = bool (*)(std::string& line);

// The console's reader, installed while it reads the process's standard input; null for the default.
void setAnswerLineReader(AnswerLineReader reader);

// One answer line through the installed reader, else from std::cin; false (and "") at the end of the input.
bool readAnswerLine(std::string& line);

}  // namespace veltramlib
