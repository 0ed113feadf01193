#pragma once
// Text helpers of the test harness: digit grouping, counted nouns and quoted, escaped text, for the reports
// the runner writes and the values a failed assertion shows.

#include <string>
#include <type_traits>

// The decimal text with a comma between groups of three digits, counted from the right: -1234567 gives
// "-1,234,567".
std::string addCommasTo(int value);

namespace textutils_internal {
// The decimal text of a whole number with its digits grouped as addCommasTo groups them.
std::string groupDigits(const std::string& decimalText);
}  // namespace textutils_internal

// The grouped count, a blank, then the singular when the count is exactly 1, else the plural. Any whole
// number type: the count is written in its own width, never narrowed to int.
template <typename Count>
std::string pluralize(Count count, const std::string& singular, const std::string& plural) {
    static_assert(std::is_integral_v<Count>, "pluralize counts whole things");
    return textutils_internal::groupDigits(std::to_string(count)) + " " + (count == 1 ? singular : plural);
}

// The plural is the singular followed by "s".
template <typename Count>
std::string pluralize(Count count, const std::string& singular) {
    return pluralize(count, singular, singular + "s");
}

// The text in double quotes. Both quote characters and the backslash get a backslash in front; bytes outside
// the printable ASCII range (control characters, bytes 128 to 255) are written as \x and two lower-case hex
// digits, so the result is plain printable ASCII whatever the text holds.
std::string quotedVersionOf(const std::string& text);
// The character in single quotes, escaped the same way.
std::string quotedVersionOf(char ch);
