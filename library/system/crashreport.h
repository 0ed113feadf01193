#pragma once
// The crash report: what a crash is called (the message and details of an escaped exception) and the report
// written to the standard error stream. The crash handlers write it; see crashhandlers.h for when.

#include <exception>
#include <string>

namespace exceptions {

// The program name the report falls back to before the toolkit's application exists (start-up stores the
// first argument).
std::string getProgramName();
void setProgramName(const char* programName);

// The report's message and details for an exception (null: none in flight).
void describeException(std::exception_ptr exception, std::string& message, std::string& details);
// Writes the report to the standard error stream, flushing at every line end:
//
//   *** VELTRAM LIBRARY
//   *** The <application> program has terminated unexpectedly (crashed)
//   *** <message>
//
//       <details, every line indented by four blanks>
//
//   *** To get more information about a program crash,
//   *** run your program again under the debugger.
//
// with an empty line before and after. The application is the toolkit's application name (before the
// application exists, the name remembered last).
void reportFatalEvent(const std::string& message, const std::string& details);

// The program's standard output, flushed, so that what it wrote just before a crash comes before the report
// in a transcript (a pipe, or a terminal with a line not yet ended). reportFatalEvent does this first; a
// signal handler must not (the stream may be in the middle of the write that faulted).
void flushProgramOutput();

// For a signal handler, which may not allocate, lock or use a stream:
// keeps the application name where reportFatalEventSignalSafe reads it (the handlers call this when they
// are installed) ...
void rememberApplicationName();
// ... and writes the same report with that name straight to the process's standard error.
void reportFatalEventSignalSafe(const char* message, const char* details);

}  // namespace exceptions
