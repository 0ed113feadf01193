// GCC 12 reports a false "may be used uninitialized" inside the standard library's regex compiler when
// optimising with the sanitizers; the warning is about library code, so it is silenced for this file only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "regexhelpers.h"

#include "errorexception.h"

#include <cstddef>
#include <iterator>
#include <regex>

bool regexMatch(const std::string& s, const std::string& regexp) {
    return std::regex_search(s, std::regex(regexp));
}

int regexMatchCount(const std::string& s, const std::string& regexp) {
    std::regex pattern(regexp);
    return static_cast<int>(
        std::distance(std::sregex_iterator(s.begin(), s.end(), pattern), std::sregex_iterator()));
}

void regexMatchCountWithLines(const std::string& s, const std::string& regexp, Vector<int>& linesOut) {
    linesOut.clear();
    std::regex pattern(regexp);
    int line = 1;
    std::size_t position = 0;
    // The scan only moves forward, so the line feeds are counted once over the whole text.
    for (auto match = std::sregex_iterator(s.begin(), s.end(), pattern); match != std::sregex_iterator();
         ++match) {
        std::size_t start = static_cast<std::size_t>(match->position(0));
        for (; position < start; position++) {
            if (s[position] == '\n') {
                line++;
            }
        }
        linesOut.add(line);
    }
}

int regexMatchCountWithLines(const std::string& s, const std::string& regexp, std::string& linesOut) {
    Vector<int> lines;
    regexMatchCountWithLines(s, regexp, lines);
    std::string text;
    for (int i = 0; i < lines.size(); i++) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(lines[i]);
    }
    linesOut = text;
    return lines.size();
}

std::string regexReplace(const std::string& s, const std::string& regexp, const std::string& replacement,
                         int limit) {
    std::regex pattern(regexp);
    if (limit >= 2) {
        error("regexReplace: given limit not supported.");
    }
    auto flags = limit == 1 ? std::regex_constants::format_first_only : std::regex_constants::format_default;
    return std::regex_replace(s, pattern, replacement, flags);
}
