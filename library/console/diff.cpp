#include "diff.h"

#include "diffscanners.h"
#include "stringlib.h"
#include "stringutils.h"
#include "vector.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace diff {

namespace {

// The message is spelled here too: a static initialiser of another file may compare before this file's
// copy of NO_DIFFS_MESSAGE is constructed.
constexpr char kNoDiffs[] = "No differences found";

// The codes of the edit script.
enum Edit : std::uint8_t { kDeleted = 1, kAdded = 2, kEqual = 4, kEnd = 8 };

// One side of a comparison.
struct Side {
    Vector<std::string> given;  // the lines as passed in; the report quotes these
    std::string working;        // the text as the normalisations change it
    Vector<std::string> lines;  // the working text's lines
    std::vector<int> origin;    // with SORT_LINES: the place each working line held before sorting
};

Side prepare(std::string text, int flags) {
    Side side;
    side.given = stringutils::explodeLines(text);
    side.working = std::move(text);
    bool rewritten = false;
    // The order matters: with numbers masked first, a decimal part is already "###" when decimals are masked.
    const std::pair<int, std::string (*)(const std::string&)> replacements[] = {
        {MASK_NUMBERS, scanners::maskDigitRuns},
        {KEEP_ONLY_NUMBERS, scanners::blankNonDigitRuns},
        {DROP_PUNCTUATION, scanners::dropPunctuationRuns},
        {MASK_DECIMALS, scanners::maskDecimalFractions},
        {FOLD_CASE, stringutils::toLowerCase},
    };
    for (const auto& [flag, replace] : replacements) {
        if (flags & flag) {
            side.working = replace(side.working);
            rewritten = true;
        }
    }
    side.lines = rewritten ? stringutils::explodeLines(side.working) : side.given;

    if (flags & SORT_CHARACTERS) {
        // Bytes compare as signed values, so those of multi-byte characters sort before all of ASCII,
        // whatever the signedness of char on the platform.
        for (std::string& line : side.lines) {
            std::sort(line.begin(), line.end(), [](char a, char b) {
                return static_cast<signed char>(a) < static_cast<signed char>(b);
            });
        }
        side.working = stringutils::implode(side.lines, "\n");
    }
    if (flags & SORT_LINES) {
        // Sorted by unsigned bytes (std::string's order); a stable sort keeps equal lines in their first
        // order, so each keeps the place of the given line it quotes.
        side.origin.resize(static_cast<std::size_t>(side.lines.size()));
        std::iota(side.origin.begin(), side.origin.end(), 0);
        std::stable_sort(side.origin.begin(), side.origin.end(),
                         [&](int a, int b) { return side.lines.get(a) < side.lines.get(b); });
        Vector<std::string> sorted;
        for (int from : side.origin) {
            sorted.add(side.lines.get(from));
        }
        side.lines = sorted;
        side.working = stringutils::implode(side.lines, "\n");
    }
    if (flags & STRIP_SPACES) {
        for (std::string& line : side.lines) {
            line = stringutils::stripWhitespace(line);
        }
    }
    return side;
}

// The given line quoted for working line pos. Splitting a rewritten text can give more lines than the given
// text has (a text of carriage returns alone has no lines, but its blanked form has one); such a line has no
// given counterpart and is quoted as it was compared.
const std::string& quoted(const Side& side, std::size_t pos) {
    const int from = side.origin.empty() ? static_cast<int>(pos) : side.origin[pos];
    return from < side.given.size() ? side.given.get(from) : side.lines.get(static_cast<int>(pos));
}

// For each line number, the ascending positions at which it occurs, all kept in one array.
class Occurrences {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    Occurrences(const std::vector<int>& ids, int idCount) : _start(static_cast<std::size_t>(idCount) + 1, 0) {
        // Number 0, the empty line, gets no positions.
        for (int id : ids) {
            if (id != 0) {
                ++_start[static_cast<std::size_t>(id) + 1];
            }
        }
        for (std::size_t id = 1; id < _start.size(); ++id) {
            _start[id] += _start[id - 1];
        }
        _positions.resize(_start.back());
        std::vector<std::size_t> next(_start.begin(), _start.end() - 1);
        for (std::size_t pos = 0; pos < ids.size(); ++pos) {
            if (ids[pos] != 0) {
                // Positions are visited in order, so each number's come out ascending.
                _positions[next[static_cast<std::size_t>(ids[pos])]++] = pos;
            }
        }
    }

    // The smallest position at or after `from` at which line number id occurs, or npos.
    std::size_t atOrAfter(int id, std::size_t from) const {
        const auto first =
            _positions.begin() + static_cast<std::ptrdiff_t>(_start[static_cast<std::size_t>(id)]);
        const auto last =
            _positions.begin() + static_cast<std::ptrdiff_t>(_start[static_cast<std::size_t>(id) + 1]);
        const auto found = std::lower_bound(first, last, from);
        return found == last ? npos : *found;
    }

private:
    std::vector<std::size_t> _start;  // the positions of id lie at [_start[id], _start[id + 1])
    std::vector<std::size_t> _positions;
};

// The working lines of both texts as numbers, equal lines sharing one, with where each number occurs. The
// empty line has number 0, which has no positions, so it is never a resynchronisation point.
struct LineIndex {
    std::vector<int> expectedIds;
    std::vector<int> actualIds;
    Occurrences inExpected;
    Occurrences inActual;
};

LineIndex indexLines(const Vector<std::string>& expected, const Vector<std::string>& actual) {
    // Views into the working lines, which outlive this function.
    std::unordered_map<std::string_view, int> numbers(
        static_cast<std::size_t>(expected.size() + actual.size()));
    const auto number = [&numbers](const Vector<std::string>& lines) {
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(lines.size()));
        for (const std::string& line : lines) {
            ids.push_back(
                line.empty() ? 0
                             : numbers.try_emplace(line, static_cast<int>(numbers.size()) + 1).first->second);
        }
        return ids;
    };
    std::vector<int> expectedIds = number(expected);
    std::vector<int> actualIds = number(actual);
    const int count = static_cast<int>(numbers.size()) + 1;
    Occurrences inExpected(expectedIds, count);
    Occurrences inActual(actualIds, count);
    return {std::move(expectedIds), std::move(actualIds), std::move(inExpected), std::move(inActual)};
}

// Greedy matching: equal current lines pair off; otherwise the nearest point at which an actual line recurs
// in the expected text, or the reverse, where nearest means the smallest sum of the two positions.
std::vector<std::uint8_t> editScript(const LineIndex& index, int flags) {
    const std::vector<int>& expected = index.expectedIds;
    const std::vector<int>& actual = index.actualIds;
    const std::size_t nE = expected.size();
    const std::size_t nS = actual.size();
    std::vector<std::uint8_t> script;
    script.reserve(nE + nS + 1);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < nE && j < nS) {
        if (expected[i] == actual[j]) {
            script.push_back(kEqual);
            ++i;
            ++j;
            continue;
        }
        std::size_t bestI = nE;
        std::size_t bestJ = nS;
        // Candidates must be strictly cheaper, and the actual line's is tried first, so ties keep the
        // earlier point. Each point found has its lines equal, and since lines i and j differ it lies past
        // i or past j, so the loop always advances.
        for (std::size_t k = 0;; ++k) {
            const std::size_t ei = i + k;
            const std::size_t sj = j + k;
            if (sj < nS) {
                const std::size_t g = index.inExpected.atOrAfter(actual[sj], ei);
                if (g != Occurrences::npos && g + sj < bestI + bestJ) {
                    bestI = g;
                    bestJ = sj;
                }
            }
            if (ei < nE) {
                const std::size_t h = index.inActual.atOrAfter(expected[ei], sj);
                if (h != Occurrences::npos && ei + h < bestI + bestJ) {
                    bestI = ei;
                    bestJ = h;
                }
            }
            if ((ei + 1) + (sj + 1) >= bestI + bestJ) {
                break;
            }
        }
        script.insert(script.end(), bestI - i, kDeleted);
        script.insert(script.end(), bestJ - j, kAdded);
        i = bestI;
        j = bestJ;
    }
    script.insert(script.end(), nE - i, kDeleted);
    if (flags & REPORT_TRAILING_EXTRA_LINES) {
        script.insert(script.end(), nS - j, kAdded);
    }
    script.push_back(kEnd);
    return script;
}

std::string range(std::size_t start, std::size_t end) {
    return end == start + 1 ? std::to_string(end) : std::to_string(start + 1) + "-" + std::to_string(end);
}

// Appends the header and quoted lines of the block that covers expected lines e0..e-1 and actual lines
// s0..s-1; state bit 1 means some expected line was deleted, bit 2 some actual line added.
void writeBlock(Vector<std::string>& report, const Side& expected, const Side& actual, int state,
                std::size_t e0, std::size_t e, std::size_t s0, std::size_t s, int flags) {
    const bool single = e == e0 + 1;
    // The line feed leaves an empty line before every block once the report is joined; the first one's is
    // trimmed away.
    const std::string lead = single ? "\nLine " : "\nLines ";
    const std::string expectedRange = range(e0, e);
    const std::string actualRange = range(s0, s);
    if (state == (kDeleted | kAdded)) {
        if (expectedRange == actualRange) {
            report.add(lead + expectedRange + (single ? " does" : " do") + " not match");
        } else {
            report.add(lead + expectedRange + " changed to student line " + actualRange);
        }
    } else if (state == kDeleted) {
        report.add(lead + expectedRange + " deleted near student line " + std::to_string(s));
    }
    for (std::size_t pos = e0; pos < e; ++pos) {
        report.add("EXPECTED < " + quoted(expected, pos));
    }
    if (state == kAdded) {
        if ((flags & SKIP_LEADING_EXTRA_LINES) && e == 0) {
            return;
        }
        report.add(lead + std::to_string(e) + " added at student line " + actualRange);
    }
    for (std::size_t pos = s0; pos < s; ++pos) {
        report.add("STUDENT  > " + quoted(actual, pos));
    }
}

std::string writeReport(const std::vector<std::uint8_t>& script, const Side& expected, const Side& actual,
                        int flags) {
    Vector<std::string> report;
    std::size_t e = 0;
    std::size_t s = 0;
    std::size_t e0 = 0;
    std::size_t s0 = 0;
    int state = 0;
    for (std::uint8_t code : script) {
        if (code == kAdded) {
            state |= kAdded;
            ++s;
        } else if (code == kDeleted) {
            state |= kDeleted;
            ++e;
        } else {
            if (state != 0) {
                writeBlock(report, expected, actual, state, e0, e, s0, s, flags);
            }
            ++e;
            ++s;
            state = 0;
            e0 = e;
            s0 = s;
        }
    }
    if (report.isEmpty()) {
        return kNoDiffs;
    }
    return trim(stringutils::implode(report, "\n"));
}

}  // namespace

std::string diff(std::string expected, std::string actual, int flags) {
    const Side expectedSide = prepare(std::move(expected), flags);
    const Side actualSide = prepare(std::move(actual), flags);
    // Compared before any white space is stripped from the lines: texts that differ only there go on to the
    // line comparison, which then finds no differing block.
    if (stringutils::trimR(expectedSide.working) == stringutils::trimR(actualSide.working)) {
        return kNoDiffs;
    }
    const LineIndex index = indexLines(expectedSide.lines, actualSide.lines);
    return writeReport(editScript(index, flags), expectedSide, actualSide, flags);
}

bool diffPass(const std::string& expected, const std::string& actual, int flags) {
    return isDiffMatch(diff(expected, actual, flags));
}

bool isDiffMatch(const std::string& diffs) {
    return trim(diffs) == kNoDiffs;
}

}  // namespace diff
