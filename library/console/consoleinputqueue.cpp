/*
 * Hands lines of input from the threads that supply them to the thread that reads them, and finds
 * and loads script files that can supply such lines. Suppliers change a queue or a stop flag under
 * one mutex, then notify the condition variable on which takeLine sleeps. The script functions at
 * the end touch no queue: readInputScript returns its lines by value, and loadScript is the way to
 * put them in front of a reader.
 */
#include "consoleinputqueue.h"

#include "consolestreambuf.h"
#include "fileutils.h"
#include "regularfiles.h"
#include "stringlib.h"

#include <sstream>

void ConsoleInputQueue::enterLine(const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        if (!_inputEnded) {  // after the end of input no line reaches the program
            _typedLines.enqueue(line);
        }
        // With three entries the index becomes 3, one past the newest, so the next stepHistory(-1)
        // gives entry 2, the line just entered.
        _history.add(line);
        _historyIndex = _history.size();
    }
    // Notified after the lock is released, so the woken reader does not at once block on the
    // mutex.
    _lineArrived.notify_all();
}

void ConsoleInputQueue::loadScript(const Vector<std::string>& lines) {
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        _scriptLines.clear();
        for (const std::string& line : lines) {
            _scriptLines.enqueue(line);
        }
    }
    _lineArrived.notify_all();
}

// No notification: taking lines away cannot end a reader's wait.
void ConsoleInputQueue::clearScript() {
    std::lock_guard<std::mutex> lock(_queueLock);
    _scriptLines.clear();
}

bool ConsoleInputQueue::hasScript() const {
    std::lock_guard<std::mutex> lock(_queueLock);
    return !_scriptLines.isEmpty();
}

ConsoleInputQueue::TakenLine ConsoleInputQueue::takeLine() {
    std::unique_lock<std::mutex> lock(_queueLock);
    TakenLine taken;
    // Tested and taken under one lock: a script replaced meanwhile cannot leave an empty queue to take from.
    _lineArrived.wait(lock, [this]() {
        // Tested again after each wake-up, so a spurious one, or a script loaded with no lines,
        // sends the reader back to sleep.
        return _shutDown || _inputEnded || !_scriptLines.isEmpty() || !_typedLines.isEmpty();
    });
    // Lines entered before the end of input still reach the program; a shut-down console hands out none.
    if (_shutDown) {
        taken.inputEnded = true;
    } else if (!_scriptLines.isEmpty()) {
        taken.line = _scriptLines.dequeue();
        taken.fromScript = true;
    } else if (!_typedLines.isEmpty()) {
        taken.line = _typedLines.dequeue();
    } else {
        // Reached only when both queues are empty and the input has ended, since the wait lets
        // nothing else through.
        taken.inputEnded = true;
    }
    return taken;
}

void ConsoleInputQueue::endInput() {
    {
        // Under the lock, so a reader between its test and its wait cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(_queueLock);
        _inputEnded = true;
    }
    _lineArrived.notify_all();
}

bool ConsoleInputQueue::inputEnded() const {
    // The flag is atomic, so this read takes no lock.
    return _inputEnded;
}

void ConsoleInputQueue::shutDown() {
    {
        std::lock_guard<std::mutex> lock(_queueLock);
        _shutDown = true;
    }
    _lineArrived.notify_all();
}

std::string ConsoleInputQueue::stepHistory(int step) {
    std::lock_guard<std::mutex> lock(_queueLock);
    // With three entries the index runs from -1 to 3: a step up from 3 stays at 3 and gives "",
    // and a step down from 0 gives "" too.
    _historyIndex = std::max(-1, std::min(_history.size(), _historyIndex + step));
    return _historyIndex >= 0 && _historyIndex < _history.size() ? _history[_historyIndex] : "";
}

Vector<std::string> ConsoleInputQueue::history() const {
    std::lock_guard<std::mutex> lock(_queueLock);
    // The copy is made before the lock is released, so the caller can walk it while more lines are
    // entered.
    return _history;
}

InputScript readInputScript(const std::string& path) {
    InputScript script;
    if (path.empty() || !fileExists(path)) {
        return script;
    }
    // Presumed from here on, so the refusals below only add their reason; the other outcomes
    // overwrite it.
    script.status = InputScript::REFUSED;
    veltramlib::files::ReadRules rules;
    rules.sizeLimit = MAX_INPUT_SCRIPT_BYTES;
    std::string text;
    std::string problem;
    veltramlib::files::ReadProblem why = veltramlib::files::ReadProblem::NONE;
    if (!veltramlib::files::readRegularFile(path, rules, text, problem, &why)) {
        // Judged through the open file, so a folder or a pipe swapped in under the name is refused too.
        if (why == veltramlib::files::ReadProblem::NOT_REGULAR) {
            script.problem = "Input script not loaded: " + path + " is not a regular file.";
        } else if (why == veltramlib::files::ReadProblem::TOO_LARGE) {
            script.problem = "Input script not loaded: " + path + " is larger than " +
                             integerToString(static_cast<int>(MAX_INPUT_SCRIPT_BYTES / 1024 / 1024)) + " MB.";
        } else {
            script.status = InputScript::UNREADABLE;
        }
        return script;
    }
    std::istringstream input(text);
    readEntireFile(input, script.lines);
    for (const std::string& line : script.lines) {
        // The program could not read it: the stream refuses a longer line and loses it.
        if (line.length() > static_cast<std::size_t>(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH)) {
            script.problem = "Input script not loaded: " + path + " has a line longer than " +
                             integerToString(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH) + " characters.";
            // A refused script hands over none of its lines, not even those before the long one.
            script.lines.clear();
            return script;
        }
    }
    script.status = InputScript::LOADED;
    return script;
}

NumberedScriptFiles findNumberedScriptFiles(int number) {
    static const Vector<std::string> folders = {".", "." + getDirectoryPathSeparator() + "input",
                                                "." + getDirectoryPathSeparator() + "output"};
    const std::string scriptMark = "input-" + integerToString(number);
    const std::string expectedMark = "expected-output-" + integerToString(number);
    NumberedScriptFiles found;
    for (const std::string& folder : folders) {
        if (!isDirectory(folder)) {
            continue;
        }
        for (const std::string& entry : listDirectory(folder)) {
            const std::string path = folder + getDirectoryPathSeparator() + entry;
            if (!endsWith(path, ".txt")) {
                continue;
            }
            // A filled slot is not replaced, so a match in the current folder wins over one in
            // input, and input over output.
            if (found.inputScript.empty() && stringContains(path, scriptMark)) {
                found.inputScript = path;
            } else if (found.expectedOutput.empty() && stringContains(path, expectedMark)) {
                found.expectedOutput = path;
            }
        }
    }
    return found;
}
