#pragma once
// Line-by-line comparison of an expected text with a program's actual ("student") output, giving a plain-text
// report of the blocks of lines deleted, changed or added. Flags select normalisations applied to both texts
// first. A pure function: it keeps no state and may run on any thread.

#include <string>

namespace diff {

// The whole report when nothing differs. Each file that includes this header holds its own copy.
static const std::string NO_DIFFS_MESSAGE = "No differences found";

// Flag bits; any combination may be given, other bits have no effect.
constexpr int SKIP_LEADING_EXTRA_LINES = 0x1;  // lines added before the first expected line are not reported
constexpr int REPORT_TRAILING_EXTRA_LINES = 0x2;  // lines left over after the expected text are reported
constexpr int STRIP_SPACES = 0x4;                 // lines compare without white space and letter case
constexpr int FOLD_CASE = 0x10;                   // both texts are lower-cased
constexpr int MASK_NUMBERS = 0x20;                // every run of digits becomes "###"
constexpr int KEEP_ONLY_NUMBERS = 0x40;           // every run of other characters but line feeds becomes " "
constexpr int DROP_PUNCTUATION = 0x80;            // runs of .,?!'"()/#$%@^&*_[]{}|<>:;- are removed
constexpr int MASK_DECIMALS = 0x100;              // every point followed by digits becomes ".#"
constexpr int SORT_CHARACTERS = 0x200;            // the characters of each line are sorted
constexpr int SORT_LINES = 0x400;                 // the lines of each text are sorted

// The report: "No differences found", or the differing blocks separated by empty lines, each a header such as
// "Lines 2-3 changed to student line 2-4" followed by "EXPECTED < " and "STUDENT  > " lines quoting the texts
// as given. With SORT_LINES the line numbers count the sorted lines and each quoted line is the given line
// that sorted into that place.
std::string diff(std::string expected, std::string actual, int flags);

// True when the report of diff with the same arguments, trimmed, is NO_DIFFS_MESSAGE.
bool diffPass(const std::string& expected, const std::string& actual, int flags);

// True when the report, trimmed at both ends, is NO_DIFFS_MESSAGE.
bool isDiffMatch(const std::string& diffs);

}  // namespace diff
