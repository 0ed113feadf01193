#pragma once
// The fixed text replacements of the comparison's normalisations, as single linear passes. Program outputs
// can be megabytes on one line, and a backtracking regular-expression engine recurses once per matched
// character there, so these scanners stand in for the patterns and give the same text.

#include <string>

namespace diff {
namespace scanners {

// Every run of digits, "[0-9]+", becomes "###".
std::string maskDigitRuns(const std::string& text);

// Every run of bytes that are neither digits nor line feeds, "[^0-9\n]+", becomes one blank.
std::string blankNonDigitRuns(const std::string& text);

// Every run of the punctuation characters .,?!'"()/#$%@^&*_[]{}|<>:;- is removed.
std::string dropPunctuationRuns(const std::string& text);

// Every point followed by one or more digits, "\.[0-9]+", becomes ".#".
std::string maskDecimalFractions(const std::string& text);

// True for the 27 characters that dropPunctuationRuns removes.
bool isDroppedPunctuation(char c);

}  // namespace scanners
}  // namespace diff
