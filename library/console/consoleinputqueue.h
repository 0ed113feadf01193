#pragma once
// The console's input lines on their way to the program: lines the user entered, lines of the loaded input
// script, the command history, and the end of input. The GUI thread adds (entered lines, scripts, the
// end-of-input key); the program thread takes, one line per read, waiting until one arrives. Also the
// finding and reading of input scripts, which know nothing of the window.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "queue.h"
#include "vector.h"

class ConsoleInputQueue {
public:
    struct TakenLine {
        std::string line;
        bool fromScript = false;
        bool inputEnded = false;  // no line: the input has ended or the console has shut down
    };

    // An entered line (empty lines too) waits for the program and joins the history; the history index
    // moves past its end. After the end of input it joins the history only.
    void enterLine(const std::string& line);
    // Replaces the script lines not yet read; entered lines stay queued.
    void loadScript(const Vector<std::string>& lines);
    void clearScript();
    bool hasScript() const;

    // The next line: a script line first, else an entered one. Waits until there is one, or until the input
    // ends or the console shuts down: then inputEnded, once the lines entered before the end are taken,
    // and every later call returns at once.
    TakenLine takeLine();

    // Sticky: every later read ends at once.
    void endInput();
    bool inputEnded() const;
    void shutDown();

    // Moves the history index by the step, kept from -1 to the history's size; the entry there, or "" when
    // the index lies outside the history.
    std::string stepHistory(int step);
    Vector<std::string> history() const;

private:
    mutable std::mutex _queueLock;
    std::condition_variable _lineArrived;
    Queue<std::string> _typedLines;
    Queue<std::string> _scriptLines;
    Vector<std::string> _history;
    int _historyIndex = -1;
    std::atomic<bool> _inputEnded{false};
    std::atomic<bool> _shutDown{false};
};

// Input scripts are files of lines the console feeds to the program as if typed.
struct InputScript {
    enum Status { NOT_FOUND, REFUSED, UNREADABLE, LOADED };
    Status status = NOT_FOUND;
    Vector<std::string> lines;
    std::string problem;  // for REFUSED: why, in a sentence for the user
};

// Larger files are refused: a script is a handful of answers, and the file is read on the GUI thread.
constexpr long MAX_INPUT_SCRIPT_BYTES = 4L * 1024 * 1024;

// NOT_FOUND for an empty name or a path that does not exist; REFUSED for anything but a regular file (a
// folder, a pipe, a device would block or never end), for a file over the cap, or for a line over the
// longest line the console's input takes; UNREADABLE when it cannot be read.
InputScript readInputScript(const std::string& path);

struct NumberedScriptFiles {
    std::string inputScript;     // "" when none
    std::string expectedOutput;  // "" when none
};
// Searches ".", "./input" and "./output", each folder's entries in sorted order: the first path that
// contains "input-<number>" and ends in ".txt" is the script, the first other one that contains
// "expected-output-<number>" and ends in ".txt" the expected output.
NumberedScriptFiles findNumberedScriptFiles(int number);
