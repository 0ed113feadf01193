// The console's stream buffer cut into calls: what a window receives for the text written, and what a
// reading stream gets from the lines the console hands over.
#include "consolestreambuf.h"

#include "errorexception.h"

#include <gtest/gtest.h>

#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Records every call as text: "put:<text>", "endl", "getline".
class RecordingBuffer : public veltramlib::ConsoleStreambuf {
public:
    std::vector<std::string> calls;
    std::deque<std::string> lines;  // handed out one per read; none left means the input has ended

protected:
    void myEndLineConsole(bool isError) override { calls.push_back(isError ? "endl(error)" : "endl"); }
    std::string myGetLineConsole() override {
        calls.push_back("getline");
        _ended = lines.empty();
        if (_ended) {
            return "";
        }
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    void myPutConsole(const std::string& text, bool isError) override {
        calls.push_back((isError ? "put(error):" : "put:") + text);
    }
    bool myInputEndedConsole() override { return _ended; }

private:
    bool _ended = false;
};

using Calls = std::vector<std::string>;

TEST(ConsoleStreambuf, HandsOnEachLineThenItsLineEndAndALastPieceWithoutOne) {
    struct Case {
        const char* written;
        Calls want;
    };
    const Case cases[] = {
        {"a\nb", {"put:a", "endl", "put:b"}},
        {"\n\n", {"put:", "endl", "put:", "endl"}},
        {"", {}},
        {"prompt: ", {"put:prompt: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        RecordingBuffer buffer;
        std::ostream out(&buffer);
        out << c.written << std::flush;
        EXPECT_EQ(buffer.calls, c.want);
    }
}

TEST(ConsoleStreambuf, AFullBufferHandsOnItsTextAndKeepsTheNextCharacter) {
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    out << std::string(5000, 'x');
    ASSERT_EQ(buffer.calls, Calls{"put:" + std::string(4096, 'x')});
    out.flush();
    EXPECT_EQ(buffer.calls, (Calls{"put:" + std::string(4096, 'x'), "put:" + std::string(904, 'x')}));
}

TEST(ConsoleStreambuf, AnErrorFlushCarriesTheFlag) {
    RecordingBuffer buffer;
    buffer.sputn("oops\n", 5);
    buffer.sync(true);
    EXPECT_EQ(buffer.calls, (Calls{"put(error):oops", "endl(error)"}));
}

TEST(ConsoleStreambuf, ReadsOneLinePerLineAndLeavesTheRestOfALineForTheNextRead) {
    RecordingBuffer buffer;
    buffer.lines = {"one two", "", "three"};
    std::istream in(&buffer);
    std::string first, second, empty, third;
    in >> first >> second;
    EXPECT_EQ(first, "one");
    EXPECT_EQ(second, "two");
    EXPECT_EQ(buffer.calls, Calls{"getline"});
    in.ignore();  // the line feed after "two"
    // An empty line is a line: it ends a getline without the end of input.
    ASSERT_TRUE(std::getline(in, empty));
    EXPECT_EQ(empty, "");
    ASSERT_TRUE(std::getline(in, third));
    EXPECT_EQ(third, "three");
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_TRUE(in.eof());
}

TEST(ConsoleStreambuf, AHighByteIsACharacterNotTheEndOfInput) {
    RecordingBuffer buffer;
    buffer.lines = {"\xFF\xE2\x80\x93"};
    std::istream in(&buffer);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "\xFF\xE2\x80\x93");
}

// The buffer's own underflow, called the way a stream calls it, so the error is not swallowed by the stream.
class ReadingBuffer : public RecordingBuffer {
public:
    int read() { return underflow(); }
    std::string rest() { return std::string(gptr(), egptr()); }
};

TEST(ConsoleStreambuf, TakesLinesUpTo4094CharactersAndRefusesLonger) {
    ReadingBuffer buffer;
    buffer.lines = {std::string(4094, 'y'), std::string(4095, 'z')};
    EXPECT_EQ(buffer.read(), 'y');
    EXPECT_EQ(buffer.rest(), std::string(4094, 'y') + "\n");
    try {
        buffer.read();
        FAIL() << "no error";
    } catch (const ErrorException& e) {
        EXPECT_NE(std::string(e.what()).find("ConsoleStreambuf::underflow: String too long"),
                  std::string::npos);
    }
    EXPECT_EQ(buffer.read(), std::char_traits<char>::eof());
    EXPECT_FALSE(buffer.isBlocked());
}

}  // namespace
