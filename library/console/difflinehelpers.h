/*
 * Small helpers that split, join, trim and lower-case text; each returns a new string and leaves
 * its argument as it was, with veltramlib::ascii deciding what counts as white space.
 */
#pragma once
// TEMPORARY stand-ins until the library's line helpers are merged.
#include <string>
#include <vector>
#include "asciichars.h"
namespace diff {
namespace lines {
inline std::string trimR(const std::string& t) {
    std::size_t n = t.size();
    while (n > 0 && veltramlib::ascii::isSpace(t[n - 1])) --n;
    return t.substr(0, n);
}
inline std::string trim(const std::string& t) {
    // The end is trimmed first, so for all-blank text r is already empty and the scan below stops
    // at once.
    std::string r = trimR(t);
    std::size_t b = 0;
    while (b < r.size() && veltramlib::ascii::isSpace(r[b])) ++b;
    return r.substr(b);
}
inline std::vector<std::string> explode(const std::string& t) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : t) {
        if (c == '\r') continue;
        if (c == '\n') {
            v.push_back(trimR(cur));
            cur.clear();
        } else
            cur += c;
    }
    // A final line feed adds no extra line: "a\n" gives one line, while an empty text gives one
    // empty line.
    if (!cur.empty() || t.empty()) v.push_back(cur);
    return v;
}
inline std::string implode(const std::vector<std::string>& v, const std::string& d) {
    std::string r;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The delimiter goes between items and not after the last.
        if (i) r += d;
        r += v[i];
    }
    return r;
}
inline std::string toLower(const std::string& t) {
    std::string r = t;
    for (char& c : r) c = veltramlib::ascii::toLower(c);
    return r;
}
inline std::string stripWhitespace(const std::string& t) {
    std::string r;
    for (char c : t)
        if (!veltramlib::ascii::isSpace(c)) r += veltramlib::ascii::toLower(c);
    return r;
}
}  // namespace lines
}  // namespace diff
