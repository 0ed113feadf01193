/*
 * Turns typed lines into integers, reals, characters and yes/no answers. The typed readers run
 * askUntilAccepted, which prints the prompt, reads one line through readLineOrRaise and hands it
 * to an accept function; a rejected line sends the re-prompt to standard error and starts another
 * round. The ranged readers put a second loop, askBetween, around this one to test the limits of a
 * value that has already been parsed. getLine takes any line as it stands, so it needs no loop,
 * but it shares the same end-of-input check.
 */
#include "consoleinput.h"

#include "asciichars.h"
#include "errorexception.h"
#include "localeformat.h"
#include "stringlib.h"

#include <iostream>
#include <locale>
#include <sstream>

namespace {

// The default texts are function-local statics, built on the first call, so they are ready even
// for a caller that runs during static initialisation.
const std::string& s_GETINTEGER_DEFAULT_PROMPT() {
    static const std::string text = "Enter an integer: ";
    return text;
}

const std::string& s_GETINTEGER_DEFAULT_REPROMPT() {
    static const std::string text = "Illegal integer format. Try again.";
    return text;
}

const std::string& s_GETREAL_DEFAULT_PROMPT() {
    static const std::string text = "Enter a number: ";
    return text;
}

const std::string& s_GETREAL_DEFAULT_REPROMPT() {
    static const std::string text = "Illegal numeric format. Try again.";
    return text;
}

const std::string& s_GETCHAR_DEFAULT_PROMPT() {
    static const std::string text = "Enter a character: ";
    return text;
}

const std::string& s_GETCHAR_DEFAULT_REPROMPT() {
    static const std::string text = "You must type a single character. Try again.";
    return text;
}

const std::string& s_GETYESORNO_DEFAULT_PROMPT() {
    static const std::string text = "Try again: ";
    return text;
}

const std::string& s_GETYESORNO_DEFAULT_REPROMPT() {
    static const std::string text = "Please type a word that starts with 'Y' or 'N'.";
    return text;
}

// A failed read means not even an empty line was left: the input has ended (or the stream is broken, which
// can never recover either), so asking again would loop for ever.
void readLineOrRaise(std::istream& input, std::string& line, const std::string& endOfInputMessage) {
    std::getline(input, line);
    // A last line without a line feed sets only eofbit, not failbit, so its text is still used;
    // the error comes on the read after it.
    if (input.fail()) {
        error(endOfInputMessage);
    }
}

// Standard output is flushed first so that a re-prompt never overtakes the prompt it answers, even when
// standard input is not tied to it.
void writeToErrorStream(const std::string& text) {
    std::cout.flush();
    std::cerr << text << std::endl;
}

// Holds references, not copies: the strings must outlive the call. The readers pass function-local
// statics, which do.
struct Texts {
    const std::string& defaultPrompt;
    const std::string& defaultReprompt;
    const std::string& endOfInputMessage;
};

// The prompting loop shared by every reading function: `accept` turns a line into a value or rejects it.
template <typename T, typename Accept>
T askUntilAccepted(const std::string& prompt, const std::string& reprompt, const Texts& texts,
                   Accept accept) {
    // Works on a copy because the prompt may get a blank here and may be replaced after a rejected
    // line.
    std::string promptCopy = prompt;
    appendSpace(promptCopy);
    const std::string& repromptText = reprompt.empty() ? texts.defaultReprompt : reprompt;
    std::string line;
    T value{};
    while (true) {
        std::cout << promptCopy;
        readLineOrRaise(std::cin, line, texts.endOfInputMessage);
        // An accept function may write to value and still reject the line; value is returned only
        // after a true result.
        if (accept(line, value)) {
            return value;
        }
        writeToErrorStream(repromptText);
        // Holds at most once: the default prompt is not empty, so later rounds keep it. It already
        // ends in a blank and needs no appendSpace.
        if (promptCopy.empty()) {
            promptCopy = texts.defaultPrompt;
        }
    }
}

// One value extracted with the stream's default settings that uses up the whole trimmed line. The classic
// locale keeps "1.5" meaning the same whatever the program's global locale is.
template <typename T>
bool extractWhole(std::string line, T& value) {
    // Takes its own copy of the line to trim. Trailing blanks must go, since extraction would stop
    // at them before reaching the end and the test below would fail.
    trimInPlace(line);
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    in >> value;
    // Exactly eofbit means a value was read and nothing was left over. For an int, "42" passes;
    // "42x" and "1.5" stop early with no bit set; an empty line or a number too large for the type
    // sets failbit as well.
    return in.rdstate() == std::ios::eofbit;
}

// Written as "not below, not above" so that the real form behaves as its rule says for any value.
template <typename T>
T askBetween(T (*read)(const std::string&, const std::string&), const std::string& prompt, T min, T max) {
    while (true) {
        // Default arguments do not carry over to a function pointer, so the empty re-prompt is
        // spelled out. Malformed lines are dealt with inside read; only a parsed value gets here.
        // With limits 1 and 10, an input of 12 is reported and asked for again.
        T value = read(prompt, "");
        if (!(value < min) && !(value > max)) {
            return value;
        }
        writeToErrorStream("Please type a value between " + veltramlib::formatClassic(min) + " and " +
                           veltramlib::formatClassic(max) + ".");
    }
}

}  // namespace

// "Age?" becomes "Age? ", while "Age: " and an empty prompt stay as they are.
void appendSpace(std::string& prompt) {
    if (!prompt.empty() && !veltramlib::ascii::isSpace(prompt.back())) {
        prompt += ' ';
    }
}

std::string getLine(const std::string& prompt) {
    std::string line;
    getLine(prompt, line);
    return line;
}

void getLine(const std::string& prompt, std::string& out) {
    std::string promptCopy = prompt;
    appendSpace(promptCopy);
    std::cout << promptCopy;
    getLine(std::cin, out);
}

void getLine(std::istream& input, std::string& out) {
    readLineOrRaise(input, out, "getLine: End of input reached while waiting for line.");
}

int getInteger(const std::string& prompt, const std::string& reprompt) {
    static const std::string endOfInput = "getInteger: End of input reached while waiting for integer value.";
    return askUntilAccepted<int>(prompt, reprompt,
                                 {s_GETINTEGER_DEFAULT_PROMPT(), s_GETINTEGER_DEFAULT_REPROMPT(), endOfInput},
                                 extractWhole<int>);
}

int getIntegerBetween(const std::string& prompt, int min, int max) {
    return askBetween<int>(getInteger, prompt, min, max);
}

double getReal(const std::string& prompt, const std::string& reprompt) {
    static const std::string endOfInput = "getReal: End of input reached while waiting for real value.";
    return askUntilAccepted<double>(prompt, reprompt,
                                    {s_GETREAL_DEFAULT_PROMPT(), s_GETREAL_DEFAULT_REPROMPT(), endOfInput},
                                    extractWhole<double>);
}

// Only another name for getReal, so an end-of-input error names getReal.
double getDouble(const std::string& prompt, const std::string& reprompt) {
    return getReal(prompt, reprompt);
}

double getRealBetween(const std::string& prompt, double min, double max) {
    return askBetween<double>(getReal, prompt, min, max);
}

double getDoubleBetween(const std::string& prompt, double min, double max) {
    return getRealBetween(prompt, min, max);
}

char getChar(const std::string& prompt, const std::string& reprompt) {
    static const std::string endOfInput = "getChar: End of input reached while waiting for character value.";
    return askUntilAccepted<char>(prompt, reprompt,
                                  {s_GETCHAR_DEFAULT_PROMPT(), s_GETCHAR_DEFAULT_REPROMPT(), endOfInput},
                                  [](const std::string& line, char& value) {
                                      // The line is not trimmed, so "a " has two bytes and is
                                      // rejected, as is an empty line.
                                      if (line.size() != 1) {
                                          return false;
                                      }
                                      value = line[0];
                                      return true;
                                  });
}

bool getYesOrNo(const std::string& prompt, const std::string& reprompt, const std::string& defaultAnswer) {
    static const std::string endOfInput = "getYesOrNo: End of input reached while waiting for yes/no value.";
    return askUntilAccepted<bool>(
        prompt, reprompt, {s_GETYESORNO_DEFAULT_PROMPT(), s_GETYESORNO_DEFAULT_REPROMPT(), endOfInput},
        [&defaultAnswer](const std::string& line, bool& value) {
            // The default answer goes through the same test as typed text: with "no" as default,
            // an empty line gives false; with an empty default it is rejected and asked again.
            const std::string& answer = line.empty() ? defaultAnswer : line;
            // Only the very first byte counts, so " yes" with a leading blank is rejected.
            char first = answer.empty() ? '\0' : veltramlib::ascii::toLower(answer[0]);
            if (first != 'y' && first != 'n') {
                return false;
            }
            value = first == 'y';
            return true;
        });
}
