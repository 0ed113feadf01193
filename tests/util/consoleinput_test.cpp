/*
 * Checks the prompting readers of console input by feeding them prepared lines and comparing both
 * the value returned and the exact text written. The fixture redirects the standard streams into
 * strings: a test calls feed, then a reader, and looks at out for prompts and err for rejection
 * messages. Written text accumulates within a test, so counting repeated prompts shows how often a
 * reader asked. The last test replaces the output buffers with ones that release text only when
 * flushed, to check the order in which prompts and messages appear.
 */
#include "consoleinput.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <iostream>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Swaps the three standard streams for string streams for the length of a test.
class ConsoleInput : public ::testing::Test {
protected:
    // Setting a new buffer returns the old one, which is kept so that TearDown can put it back.
    void SetUp() override {
        _savedIn = std::cin.rdbuf(_in.rdbuf());
        _savedOut = std::cout.rdbuf(_out.rdbuf());
        _savedErr = std::cerr.rdbuf(_err.rdbuf());
    }
    // The original buffers must be back before the string streams are destroyed, or the standard
    // streams would point at dead objects. Reading to the end leaves error flags on std::cin and
    // one test removes the ties, so both are reset for the tests that follow.
    void TearDown() override {
        std::cin.rdbuf(_savedIn);
        std::cout.rdbuf(_savedOut);
        std::cerr.rdbuf(_savedErr);
        std::cin.clear();
        std::cin.tie(&std::cout);
        std::cerr.tie(&std::cout);
    }

    // Replaces any unread input. std::cin keeps its own state apart from the buffer it reads, so
    // without clearing it, a feed after reaching the end would still fail. What was written so far
    // is kept.
    void feed(const std::string& text) {
        _in.str(text);
        _in.clear();
        std::cin.clear();
    }
    std::string out() const { return _out.str(); }
    std::string err() const { return _err.str(); }

    static std::string repeated(const std::string& text, int times) {
        std::string result;
        for (int i = 0; i < times; i++) {
            result += text;
        }
        return result;
    }

private:
    std::istringstream _in;
    std::ostringstream _out;
    std::ostringstream _err;
    std::streambuf* _savedIn = nullptr;
    std::streambuf* _savedOut = nullptr;
    std::streambuf* _savedErr = nullptr;
};

}  // namespace

TEST(AppendSpace, AddsOneBlankOnlyAfterNonSpace) {
    struct Case {
        const char* text;
        const char* want;
    };
    // The empty text stays empty, so an empty prompt prints nothing. A tab or line break already
    // counts as space, while the last byte of "café", negative where char is signed, does not.
    const Case cases[] = {{"", ""},       {"Age", "Age "}, {"Name: ", "Name: "},
                          {"a\t", "a\t"}, {"x\n", "x\n"},  {"caf\xc3\xa9", "caf\xc3\xa9 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        appendSpace(text);
        EXPECT_EQ(text, c.want);
    }
}

TEST_F(ConsoleInput, GetLineReturnsLinesUntrimmedAndRaisesAtEnd) {
    // The three lines cover surrounding blanks that are kept, an empty line that must replace
    // "stale", and a last line without a line break. The second prompt already ends in a blank and
    // gets no other.
    feed("  two words \n\nlast");
    EXPECT_EQ(getLine("Age"), "  two words ");
    EXPECT_EQ(out(), "Age ");
    std::string line = "stale";
    getLine("Please enter the filename you would like to process: ", line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(getLine(), "last");
    EXPECT_EQ(out(), "Age Please enter the filename you would like to process: ");
    EXPECT_EQ(messageOf([] { getLine(""); }), "getLine: End of input reached while waiting for line.");
    // Asking again after the end raises the same error again; the first failure does not change
    // how later calls behave.
    EXPECT_EQ(messageOf([] { getLine("again"); }), "getLine: End of input reached while waiting for line.");
    EXPECT_EQ(err(), "");
}

TEST_F(ConsoleInput, GetLineFromAGivenStreamWritesNoPrompt) {
    std::istringstream source("first\nsecond");
    std::string line;
    getLine(source, line);
    EXPECT_EQ(line, "first");
    getLine(source, line);
    EXPECT_EQ(line, "second");
    EXPECT_EQ(messageOf([&] { getLine(source, line); }),
              "getLine: End of input reached while waiting for line.");
    EXPECT_EQ(out(), "");
}

TEST_F(ConsoleInput, GetIntegerAcceptsOnlyAWholeTrimmedDecimalInt) {
    // Six of the seven lines are rejected, each with one message and a new prompt: trailing
    // letters, two numbers, nothing, hexadecimal, one more than the largest int, and a lone sign.
    // Blanks around -42 are trimmed.
    feed("12abc\n1 2\n\n0x1A\n2147483648\n-\n  -42  \n");
    EXPECT_EQ(getInteger("n", ""), -42);
    EXPECT_EQ(out(), repeated("n ", 7));
    EXPECT_EQ(err(), repeated("Illegal integer format. Try again.\n", 6));

    struct Case {
        const char* line;
        int want;
    };
    // Both ends of the int range are accepted, and leading zeros do not switch to octal.
    const Case cases[] = {{"+7", 7},
                          {"\t2147483647", 2147483647},
                          {"-2147483648", std::numeric_limits<int>::min()},
                          {"007", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        feed(std::string(c.line) + "\n");
        EXPECT_EQ(getInteger("n", ""), c.want);
    }
}

// The first request prints nothing, as the prompt is empty. The default appears only on the two
// repeats, so three lines read give two prompts.
TEST_F(ConsoleInput, EmptyPromptBecomesTheDefaultAfterARejection) {
    feed("x\ny\n5\n");
    EXPECT_EQ(getInteger("", "Nope."), 5);
    EXPECT_EQ(out(), "Enter an integer: Enter an integer: ");
    EXPECT_EQ(err(), "Nope.\nNope.\n");
}

TEST_F(ConsoleInput, GetRealAcceptsStreamFormsAndRejectsTheRest) {
    feed("abc\n1.5.2\n2 3\n 1e3 \n");
    EXPECT_EQ(getReal("", ""), 1000.0);
    EXPECT_EQ(out(), "Enter a number: Enter a number: Enter a number: ");
    EXPECT_EQ(err(), repeated("Illegal numeric format. Try again.\n", 3));

    // A number may start with its decimal point. -0.25 is exact in binary, so comparing for
    // equality is sound.
    feed("-.25\n");
    EXPECT_EQ(getDouble("r", ""), -0.25);
}

TEST_F(ConsoleInput, GetCharTakesExactlyOneByteUntrimmed) {
    // An empty line, two letters and a two-byte UTF-8 letter are each rejected. The final blank is
    // accepted because the line is not trimmed.
    feed("\nab\n\xc3\xa9\n \n");
    EXPECT_EQ(getChar("", ""), ' ');
    EXPECT_EQ(out(), repeated("Enter a character: ", 3));
    EXPECT_EQ(err(), repeated("You must type a single character. Try again.\n", 3));
}

TEST_F(ConsoleInput, GetYesOrNoLooksAtTheFirstByteOrTheDefault) {
    struct Case {
        const char* line;
        const char* defaultAnswer;
        bool want;
    };
    // The default answers only an empty line: a typed "No" wins over the default "y".
    const Case cases[] = {{"Yes please", "", true}, {"y", "", true}, {"nope", "", false},
                          {"No", "y", false},       {"", "y", true}, {"", "No", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + "|" + c.defaultAnswer);
        feed(std::string(c.line) + "\n");
        EXPECT_EQ(getYesOrNo("Continue?", "", c.defaultAnswer), c.want);
    }
    EXPECT_EQ(err(), "");
}

TEST_F(ConsoleInput, GetYesOrNoRejectsEmptyWithoutDefaultAndOtherFirstBytes) {
    // The line " yes" is rejected because its first byte is a blank and nothing is trimmed. With
    // four lines read and an empty first prompt, "Try again: " appears three times.
    feed("\n yes\n\xc3\x9f\nN\n");
    EXPECT_FALSE(getYesOrNo("", "", ""));
    EXPECT_EQ(out(), repeated("Try again: ", 3));
    EXPECT_EQ(err(), repeated("Please type a word that starts with 'Y' or 'N'.\n", 3));
}

TEST_F(ConsoleInput, RangeFunctionsRepeatTheCallersPromptUntilInRange) {
    // 5 and 0 fall outside 1 to 3 and get the range message, while "abc" gets the format message.
    // All three lead back to the caller's own prompt, so "Pick " is written four times.
    feed("5\nabc\n0\n2\n");
    EXPECT_EQ(getIntegerBetween("Pick", 1, 3), 2);
    EXPECT_EQ(out(), repeated("Pick ", 4));
    EXPECT_EQ(err(),
              "Please type a value between 1 and 3.\n"
              "Illegal integer format. Try again.\n"
              "Please type a value between 1 and 3.\n");
}

TEST_F(ConsoleInput, RealRangeWritesBoundsInTheDefaultFloatFormat) {
    feed("2e6\n0.25\n1\n");
    EXPECT_EQ(getRealBetween("p", 0.5, 1e6), 1.0);
    EXPECT_EQ(err(), repeated("Please type a value between 0.5 and 1e+06.\n", 2));
    // With six significant digits 1.0000001 would be written as 1, yet it is rejected: the value
    // itself is compared, not its printed form.
    feed("1.0000001\n0.5\n");
    EXPECT_EQ(getDoubleBetween("p", 0.5, 1.0), 0.5);
}

TEST_F(ConsoleInput, EndOfInputRaisesEachFunctionsMessageInsteadOfAskingAgain) {
    struct Case {
        const char* input;
        // Lambdas without captures convert to this plain function pointer. Turning each result
        // into a string lets readers of different types share one table.
        std::string (*call)();
        const char* message;
    };
    // Rows with input show that a rejected line leads to another read, which then hits the end.
    // The range 3 to 1 accepts no value, so even 2 is refused. Range readers raise the message of
    // the reader beneath them, "getInteger" or "getReal".
    const Case cases[] = {
        {"", [] { return std::to_string(getInteger()); },
         "getInteger: End of input reached while waiting for integer value."},
        {"x\n", [] { return std::to_string(getInteger()); },
         "getInteger: End of input reached while waiting for integer value."},
        {"9\n", [] { return std::to_string(getIntegerBetween("p", 1, 3)); },
         "getInteger: End of input reached while waiting for integer value."},
        {"2\n", [] { return std::to_string(getIntegerBetween("p", 3, 1)); },
         "getInteger: End of input reached while waiting for integer value."},
        {"abc", [] { return std::to_string(getReal()); },
         "getReal: End of input reached while waiting for real value."},
        {"9\n", [] { return std::to_string(getRealBetween("p", 0, 1)); },
         "getReal: End of input reached while waiting for real value."},
        {"ab\n", [] { return std::string(1, getChar()); },
         "getChar: End of input reached while waiting for character value."},
        {"\n", [] { return std::to_string(getYesOrNo()); },
         "getYesOrNo: End of input reached while waiting for yes/no value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        feed(c.input);
        EXPECT_EQ(messageOf(c.call), c.message);
    }
}

TEST_F(ConsoleInput, ALastLineWithoutLineEndIsAccepted) {
    feed("17");
    EXPECT_EQ(getInteger("n"), 17);
    feed("q");
    EXPECT_EQ(getChar("c"), 'q');
}

namespace {

// A buffered sink that hands its text to a shared log only when flushed, like a console's stream buffer.
class FlushedLog : public std::stringbuf {
public:
    explicit FlushedLog(std::string& log) : _log(log) {}

protected:
    // Flushing a stream calls this. The text is emptied after being handed over, so the next flush
    // adds only what is new, and 0 reports success.
    int sync() override {
        _log += str();
        str("");
        return 0;
    }

private:
    // Both sinks refer to the same log, so its text shows the order in which they were flushed.
    std::string& _log;
};

}  // namespace

TEST_F(ConsoleInput, ARepromptNeverOvertakesThePromptBeforeIt) {
    std::string log;
    FlushedLog outLog(log);
    FlushedLog errLog(log);
    std::cout.rdbuf(&outLog);
    std::cerr.rdbuf(&errLog);
    // Untie both streams (each is tied to standard output by default), so only the explicit flush can keep
    // the order, as with a console buffer that the program's streams are not tied to.
    std::cin.tie(nullptr);
    std::cerr.tie(nullptr);
    feed("x\n3\n");
    // In the expected order the first "n " is flushed before "bad" is written. If it stayed in its
    // buffer, the log would read "bad\nn n " instead.
    EXPECT_EQ(getInteger("n", "bad"), 3);
    // The second prompt may still be buffered, so it is pushed into the log before the comparison.
    std::cout.flush();
    EXPECT_EQ(log, "n bad\nn ");
}
