/*
 * Reshapes, measures and shortens text of several lines, and makes control bytes visible. The
 * line-based functions break the text up with explodeLines, change or drop lines, and join them
 * with line feeds, so even an otherwise unchanged text loses its carriage returns, a final line
 * feed and white space before line feeds. Measuring and cutting count bytes, and trimming and case
 * rules come from stringlib.
 */
#include "stringutils.h"

#include "asciichars.h"
#include "stringlib.h"

#include <algorithm>

namespace {

using veltramlib::ascii::isSpace;

bool isGraph(char c) {
    return veltramlib::ascii::isPrint(c) && c != ' ';
}

// The letter of the short escape of a control byte, or 0 when it has none.
char escapeLetter(int ch) {
    switch (ch) {
        case 0:
            // The digit character, not the value 0, so callers can test the result as a condition
            // and still recognise a zero byte.
            return '0';
        case 8:
            return 'b';
        case 9:
            return 't';
        case 10:
            return 'n';
        case 12:
            return 'f';
        case 13:
            return 'r';
        default:
            return 0;
    }
}

std::string joinLines(const Vector<std::string>& lines) {
    return stringJoin(lines, '\n');
}

}  // namespace

namespace stringutils {

// White space is trimmed only from lines that a line feed ends; a last open line keeps its own. "a
// \nb " gives "a" and "b ". An empty text gives one empty line, but a text of carriage returns
// alone gives none.
Vector<std::string> explodeLines(const std::string& s) {
    Vector<std::string> lines;
    std::string line;
    for (char c : s) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            trimEndInPlace(line);
            lines.add(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty() || s.empty()) {
        lines.add(line);
    }
    return lines;
}

std::string implode(const Vector<std::string>& lines, const std::string& delimiter) {
    return stringJoin(lines, delimiter);
}

std::string trimR(const std::string& s) {
    return trimEnd(s);
}

std::string toLowerCase(const std::string& s) {
    // The leading :: is needed; without it the function would call itself for ever.
    return ::toLowerCase(s);
}

// Also lowers the case of what remains, so "A b" gives "ab".
std::string stripWhitespace(const std::string& s) {
    std::string result;
    for (char c : s) {
        if (!isSpace(c)) {
            result += veltramlib::ascii::toLower(c);
        }
    }
    return result;
}

std::string collapseSpaces(const std::string& s) {
    std::string result;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Compares with the previous byte of the input, so the first blank of a run stays. Tabs
        // are not collapsed.
        if (!(s[i] == ' ' && i > 0 && s[i - 1] == ' ')) {
            result += s[i];
        }
    }
    return result;
}

std::string removeBlankLines(const std::string& s) {
    Vector<std::string> kept;
    for (const std::string& line : explodeLines(s)) {
        // Trimmed again because explodeLines leaves the last open line as it was.
        std::string trimmed = trimEnd(line);
        if (!trimmed.empty()) {
            kept.add(trimmed);
        }
    }
    return joinLines(kept);
}

std::string makeSloppy(const std::string& s) {
    return collapseSpaces(removeBlankLines(s));
}

std::string indent(const std::string& s, int count) {
    // A negative count must become 0 before the cast, or it would ask for a huge string. Empty
    // lines get the prefix too.
    const std::string prefix(static_cast<std::size_t>(std::max(count, 0)), ' ');
    Vector<std::string> lines = explodeLines(s);
    for (std::string& line : lines) {
        line.insert(0, prefix);
    }
    return joinLines(lines);
}

// Agrees with the number of lines explodeLines gives, except for an empty text, which is 0 here
// and one line there. "a\nb" and "a\nb\n" both give 2.
int height(const std::string& s) {
    if (s.empty()) {
        return 0;
    }
    int lines = 0;
    bool openLine = false;  // bytes other than carriage returns after the last line feed
    for (char c : s) {
        if (c == '\n') {
            ++lines;
            openLine = false;
        } else if (c != '\r') {
            openLine = true;
        }
    }
    return openLine ? lines + 1 : lines;
}

// Blanks at the end of a line count here, although explodeLines would trim them.
int width(const std::string& s) {
    int widest = 0;
    int current = 0;
    for (char c : s) {
        if (c == '\n') {
            current = 0;
        } else if (c != '\r') {
            widest = std::max(widest, ++current);
        }
    }
    return widest;
}

// Compares only the common length: "abc" and "abX9" differ by 1, and the extra byte is not
// counted.
int charsDifferent(const std::string& s1, const std::string& s2) {
    const std::size_t shorter = std::min(s1.size(), s2.size());
    int count = 0;
    for (std::size_t i = 0; i < shorter; ++i) {
        if (s1[i] != s2[i]) {
            ++count;
        }
    }
    return count;
}

std::string toPrintable(int ch) {
    if (const char letter = escapeLetter(ch)) {
        return std::string("'\\") + letter + "'";
    }
    // Only byte values can be shown; anything else has no readable form.
    if (ch == ' ' || (ch > 0 && ch < 0x80 && isGraph(static_cast<char>(ch)))) {
        // The range test came before this cast, which could otherwise turn 321 into 65 and show it
        // as A.
        return std::string("'") + static_cast<char>(ch) + "'";
    }
    return "???";
}

std::string toPrintable(const std::string& s) {
    std::string result;
    for (char c : s) {
        // Unsigned, so a high byte is written as a number up to 255 and never as a negative one.
        const int byte = static_cast<unsigned char>(c);
        if (const char letter = escapeLetter(byte)) {
            result += '\\';
            result += letter;
        } else if (c == ' ' || isGraph(c)) {
            result += c;
        } else {
            result += '\\';
            result += std::to_string(byte);
        }
    }
    return result;
}

std::string trimToHeight(const std::string& s, int height, const std::string& suffix) {
    Vector<std::string> lines = explodeLines(s);
    const int total = lines.size();
    const int keep = std::max(height, 0);
    if (keep < total) {
        while (lines.size() > keep) {
            lines.remove(lines.size() - 1);
        }
        // The notice comes on top of the kept lines: five lines cut to height 3 give four, the
        // last ending in "(2 line(s) truncated)".
        if (!suffix.empty()) {
            lines.add(suffix + " (" + std::to_string(total - keep) + " line(s) truncated)");
        }
    }
    return joinLines(lines);
}

std::string trimToWidth(const std::string& s, int width, const std::string& suffix) {
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 0));
    Vector<std::string> lines = explodeLines(s);
    for (std::string& line : lines) {
        if (line.size() > limit) {
            line.erase(limit);
            // Added after the cut, so a shortened line is longer than width by the length of the
            // suffix.
            line += suffix;
        }
    }
    return joinLines(lines);
}

std::string trimToSize(const std::string& s, int width, int height, const std::string& suffix) {
    // Height goes first, so the truncation notice is itself cut to the width.
    return trimToWidth(trimToHeight(s, height, suffix), width, suffix);
}

std::string truncate(const std::string& s, int length, const std::string& suffix) {
    // Without the clamp a negative length would become huge in the cast and nothing would be cut.
    const std::size_t limit = static_cast<std::size_t>(std::max(length, 0));
    if (limit < s.size()) {
        return s.substr(0, limit) + suffix;
    }
    return s;
}

}  // namespace stringutils
