#include "diffscanners.h"

#include "asciichars.h"

#include <cstring>

namespace diff {
namespace scanners {

namespace {

using veltramlib::ascii::isDigit;

// Copies the text with every maximal run of bytes that satisfy the test replaced by the replacement.
template <typename Test>
std::string replaceRuns(const std::string& text, Test inRun, const char* replacement) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!inRun(text[i])) {
            result += text[i++];
            continue;
        }
        while (i < text.size() && inRun(text[i])) {
            ++i;
        }
        result += replacement;
    }
    return result;
}

}  // namespace

bool isDroppedPunctuation(char c) {
    // The terminating NUL of the literal is not one of them, so the byte 0 is tested apart.
    return c != '\0' && std::strchr(".,?!'\"()/#$%@^&*_[]{}|<>:;-", c) != nullptr;
}

std::string maskDigitRuns(const std::string& text) {
    return replaceRuns(text, isDigit, "###");
}

std::string blankNonDigitRuns(const std::string& text) {
    return replaceRuns(
        text, [](char c) { return !isDigit(c) && c != '\n'; }, " ");
}

std::string dropPunctuationRuns(const std::string& text) {
    return replaceRuns(text, isDroppedPunctuation, "");
}

std::string maskDecimalFractions(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A point without a digit after it stays, and the scan goes on at the next byte, so in ".." and
        // "5..25" only the last point takes the fraction, as a leftmost pattern search does.
        if (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])) {
            i += 2;
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
            result += ".#";
        } else {
            result += text[i++];
        }
    }
    return result;
}

}  // namespace scanners
}  // namespace diff
