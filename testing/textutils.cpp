/*
 * Turns values into readable report text, by escaping and quoting or by grouping digits. Both
 * quotedVersionOf overloads share one escaping loop and differ only in the surrounding quote,
 * while addCommasTo leaves the grouping to groupDigits, which also serves pluralize in the header.
 */
#include "textutils.h"

#include <string>

namespace {

std::string quoted(const std::string& text, char quote) {
    static const char hexDigits[] = "0123456789abcdef";
    std::string result(1, quote);
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xe9 is negative, and its shifted value would index
        // hexDigits out of bounds.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\'' || ch == '\\') {
            result += '\\';
            result += ch;
        } else if (byte >= 0x20 && byte <= 0x7e) {
            result += ch;
        } else {
            result += "\\x";
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0x0f];
        }
    }
    result += quote;
    return result;
}

}  // namespace

std::string textutils_internal::groupDigits(const std::string& decimalText) {
    // Grouping the digit text, not the number, so that the smallest value of a type needs no negation.
    const bool negative = !decimalText.empty() && decimalText[0] == '-';
    const std::string digits = negative ? decimalText.substr(1) : decimalText;
    std::string grouped;
    int placed = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        // The comma waits for a further digit, so 123456 becomes 123,456 with no comma in front.
        if (placed > 0 && placed % 3 == 0) {
            grouped.insert(grouped.begin(), ',');
        }
        grouped.insert(grouped.begin(), *digit);
        placed++;
    }
    return negative ? "-" + grouped : grouped;
}

std::string addCommasTo(int value) {
    return textutils_internal::groupDigits(std::to_string(value));
}

std::string quotedVersionOf(const std::string& text) {
    return quoted(text, '"');
}

std::string quotedVersionOf(char ch) {
    return quoted(std::string(1, ch), '\'');
}
