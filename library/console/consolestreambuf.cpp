/*
 * Turns stream output into console pieces and console lines into stream input. Written characters
 * gather in the put area until it fills or the stream syncs; overflow then cuts them at line feeds
 * and hands them to myPutConsole and myEndLineConsole. Reads go through underflow, which fetches
 * one line at a time from myGetLineConsole and then asks myInputEndedConsole whether that read
 * ended the input. The Qt class sends all of this to the single GConsoleWindow instance.
 */
#include "consolestreambuf.h"

#include "errorexception.h"
#include "gconsolewindow.h"

#include <cstdio>
#include <cstring>

namespace veltramlib {

ConsoleStreambuf::ConsoleStreambuf() {
    // An empty get area makes the first read call underflow.
    setg(_inputBuffer, _inputBuffer, _inputBuffer);
    setp(_outputBuffer, _outputBuffer + BUFFER_SIZE);
}

ConsoleStreambuf::~ConsoleStreambuf() = default;

bool ConsoleStreambuf::isBlocked() const {
    return _blockedCount > 0;
}

int ConsoleStreambuf::overflow(int ch) {
    return overflow(ch, false);
}

int ConsoleStreambuf::overflow(int ch, bool isError) {
    // One piece per line: the text before each line feed (even when empty), then a line end of its own.
    const char* start = pbase();
    const char* end = pptr();
    const char* lineStart = start;
    // With "ab\n\ncd" this puts "ab", ends the line, puts "", ends the line, and leaves "cd" for
    // the last piece.
    for (const char* at = start; at < end; ++at) {
        if (*at == '\n') {
            myPutConsole(std::string(lineStart, at), isError);
            myEndLineConsole(isError);
            lineStart = at + 1;
        }
    }
    if (lineStart < end) {
        myPutConsole(std::string(lineStart, end), isError);
    }
    setp(_outputBuffer, _outputBuffer + BUFFER_SIZE);
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return 0;
    }
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);  // the character is the first of the new put area, not lost
    return 1;
}

int ConsoleStreambuf::sync() {
    return overflow(traits_type::eof());
}

int ConsoleStreambuf::sync(bool isError) {
    return overflow(traits_type::eof(), isError);
}

int ConsoleStreambuf::underflow() {
    _blockedCount++;
    std::string line;
    try {
        line = myGetLineConsole();
    } catch (...) {
        // The count must drop on a throw too, or isBlocked would stay true for good.
        _blockedCount--;
        throw;
    }
    _blockedCount--;
    const bool inputEnded = myInputEndedConsole();
    std::fflush(stdout);
    if (inputEnded) {
        return traits_type::eof();
    }
    if (line.length() > static_cast<std::size_t>(MAX_LINE_LENGTH)) {
        // The get area is still used up here, so the next read asks for a new line.
        error("ConsoleStreambuf::underflow: String too long");
    }
    std::memcpy(_inputBuffer, line.data(), line.length());
    _inputBuffer[line.length()] = '\n';
    _inputBuffer[line.length() + 1] = '\0';
    // The zero byte stays outside the get area: "abc" gives four readable characters, an empty
    // line just its line feed.
    setg(_inputBuffer, _inputBuffer, _inputBuffer + line.length() + 1);
    // As an unsigned code: a byte of 0x80 or above is a character, never the end-of-file value.
    return traits_type::to_int_type(_inputBuffer[0]);
}

namespace qtgui {

ConsoleStreambufQt::ConsoleStreambufQt(bool isErrorBuffer) : _isErrorBuffer(isErrorBuffer) {}

ConsoleStreambufQt::~ConsoleStreambufQt() {}

void ConsoleStreambufQt::myEndLineConsole(bool) {
    GConsoleWindow::instance()->println(_isErrorBuffer);
}

std::string ConsoleStreambufQt::myGetLineConsole() {
    return GConsoleWindow::instance()->readLine(_lastReadEndedInput);
}

// The argument is ignored: the flag given at construction picks the error or normal style, even
// when sync() passes false.
void ConsoleStreambufQt::myPutConsole(const std::string& text, bool) {
    GConsoleWindow::instance()->print(text, _isErrorBuffer);
}

bool ConsoleStreambufQt::myInputEndedConsole() {
    return _lastReadEndedInput;
}

void putConsoleQt(const std::string& text, bool isError) {
    GConsoleWindow::instance()->print(text, isError);
}

void endLineConsoleQt(bool isError) {
    GConsoleWindow::instance()->println(isError);
}

std::string getLineConsoleQt() {
    return GConsoleWindow::instance()->readLine();
}

}  // namespace qtgui
}  // namespace veltramlib
