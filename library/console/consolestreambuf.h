#pragma once
// The stream buffers that carry the standard streams through the console: output is cut into lines (the
// text before each line feed, then a separate line end; a last piece without one), input comes one line per
// read. ConsoleStreambuf holds the buffering; a concrete buffer says where the pieces go and where lines come
// from. One stream uses a buffer from one thread at a time; the input and output of the shared buffer of the
// standard input and output streams use separate get and put areas.

#include <streambuf>
#include <string>

namespace veltramlib {

class ConsoleStreambuf : public std::streambuf {
public:
    // Room for the longest line (4094 characters), its line feed and a terminating zero byte.
    static constexpr int BUFFER_SIZE = 4096;
    static constexpr int MAX_LINE_LENGTH = BUFFER_SIZE - 2;

    ConsoleStreambuf();
    ~ConsoleStreambuf() override;

    // Whether a read is waiting for a line.
    bool isBlocked() const;
    // Hands the put area's text on and starts a new put area holding the character (unless it is the
    // end-of-file value); 1 for a character, 0 for the end-of-file value.
    virtual int overflow(int ch, bool isError);
    virtual int sync(bool isError);

protected:
    int overflow(int ch) override;
    int sync() override;
    // Reads the next line; the end-of-file value when the input has ended. A line longer than
    // MAX_LINE_LENGTH raises "ConsoleStreambuf::underflow: String too long".
    int underflow() override;

    virtual void myEndLineConsole(bool isError) = 0;
    // The next input line, without its line end; waits for one. "" when the input has ended.
    virtual std::string myGetLineConsole() = 0;
    virtual void myPutConsole(const std::string& text, bool isError) = 0;
    // Whether the last myGetLineConsole ended because the input has ended rather than with a line. Asked on
    // the reading thread right after it, so the answer belongs to that read.
    virtual bool myInputEndedConsole() = 0;

private:
    char _inputBuffer[BUFFER_SIZE];
    char _outputBuffer[BUFFER_SIZE];
    int _blockedCount = 0;
};

namespace qtgui {

// The console window's buffers: one, not an error buffer, for the standard input and output streams,
// another, an error buffer, for the standard error stream. Each makes sure the window exists first.
class ConsoleStreambufQt : public ConsoleStreambuf {
public:
    explicit ConsoleStreambufQt(bool isErrorBuffer);
    ~ConsoleStreambufQt() override;

protected:
    void myEndLineConsole(bool isError) override;
    std::string myGetLineConsole() override;
    void myPutConsole(const std::string& text, bool isError) override;
    bool myInputEndedConsole() override;

private:
    const bool _isErrorBuffer;
    bool _lastReadEndedInput = false;  // the reading thread's own
};

// The same calls without a stream; each makes sure the console window exists.
void putConsoleQt(const std::string& text, bool isError);
void endLineConsoleQt(bool isError);
std::string getLineConsoleQt();

}  // namespace qtgui
}  // namespace veltramlib
