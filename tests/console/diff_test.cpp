/*
 * Holds the line comparison to exact report texts and its scanners to the regular expressions they
 * stand for. Most cases are rows of a table run through one shared loop that compares the whole
 * report, so a changed space or line feed fails. The later tests need no written-out report:
 * scanners are checked against regexReplace on random bytes, large texts by the head of their
 * report, and random texts by rules that hold for whatever is drawn. Random draws start from fixed
 * seeds, so running the same build again meets the same texts.
 */
#include "diff.h"
#include "diffscanners.h"
#include "regexhelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One comparison and the complete report it must give; flags are joined with | and 0 means none. A
// quoted empty line keeps the space of "EXPECTED < " inside a report, but a report that ends in
// one stops at "EXPECTED <", because trailing blanks are trimmed there.
struct Case {
    const char* expected;
    const char* actual;
    int flags;
    const char* report;
};

// Takes a begin and end pointer so that tables of different lengths share the loop; end itself is
// not read.
void expectReports(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << "expected \"" << c->expected << "\" actual \"" << c->actual
                                        << "\" flags 0x" << std::hex << c->flags);
        // An EXPECT, not an ASSERT, so one wrong row does not hide the rows after it; the trace
        // above names the row that failed.
        EXPECT_EQ(diff::diff(c->expected, c->actual, c->flags), c->report);
    }
}

}  // namespace

TEST(Diff, GivesTheExampleReportsByteForByte) {
    const Case cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", 0, "No differences found"},
        {"a\nb\nc\n", "a\nb\nc \n\n\t ", 0, "No differences found"},
        {"a\r\nb  \r\n", "a\nb", 0, "No differences found"},
        {"a\nb\nc\n", "a\nx\nc\n", 0, "Line 2 does not match\nEXPECTED < b\nSTUDENT  > x"},
        {"a\nb\nc\n", "a\nc\n", 0, "Line 2 deleted near student line 1\nEXPECTED < b"},
        {"a\nc\n", "a\nb\nc\n", 0, "Lines 1 added at student line 2\nSTUDENT  > b"},
        {"a\nb\nc\nd\n", "a\nx\ny\nz\nd\n", 0,
         "Lines 2-3 changed to student line 2-4\nEXPECTED < b\nEXPECTED < c\nSTUDENT  > x\nSTUDENT  > y\n"
         "STUDENT  > z"},
        {"a\nb\nc\nd\n", "a\nx\nd\n", 0,
         "Lines 2-3 changed to student line 2\nEXPECTED < b\nEXPECTED < c\nSTUDENT  > x"},
        {"a\nb\n", "x\na\nb\n", 0, "Lines 0 added at student line 1\nSTUDENT  > x"},
        {"a\nb\n", "x\na\nb\n", diff::SKIP_LEADING_EXTRA_LINES, "No differences found"},
        {"a\nb\nc\nd\n", "a\nc\nd\nb\n", 0, "Line 2 deleted near student line 1\nEXPECTED < b"},
        {"a\nb\n", "a\nb\nc\n", 0, "No differences found"},
        {"a\nb\n", "a\nb\nc\n", diff::REPORT_TRAILING_EXTRA_LINES,
         "Lines 2 added at student line 3\nSTUDENT  > c"},
        {"a\nb\nc\n", "", 0,
         "Lines 1-3 changed to student line 1\nEXPECTED < a\nEXPECTED < b\nEXPECTED < c\nSTUDENT  >"},
        {"", "a", 0, "Line 1 does not match\nEXPECTED < \nSTUDENT  > a"},
        {"Hello World\n", "hello   world\n", diff::STRIP_SPACES, "No differences found"},
        {"Hello World\n", "hello   world\n", 0,
         "Line 1 does not match\nEXPECTED < Hello World\nSTUDENT  > hello   world"},
        {"pi 3.14\n", "pi 2.71\n", diff::MASK_NUMBERS, "No differences found"},
        {"a\nb\nc\nd\ne\n", "a\nx\nc\ny\ne\n", 0,
         "Line 2 does not match\nEXPECTED < b\nSTUDENT  > x\n\nLine 4 does not match\nEXPECTED < d\nSTUDENT  "
         "> y"},
    };
    expectReports(std::begin(cases), std::end(cases));
}

TEST(Diff, ResynchronisesAtTheCheapestPointWithTiesToTheEarlier) {
    const Case cases[] = {
        // The point may be exactly at the diagonal position: "b" at expected 1 is "at or after" 1.
        {"a\nb\n", "x\nb\n", 0, "Line 1 does not match\nEXPECTED < a\nSTUDENT  > x"},
        // (1,0) and (0,1) cost the same: the actual line's point, tried first, wins.
        {"a\nb\nc\n", "b\na\nc\n", 0,
         "Line 1 deleted near student line 0\nEXPECTED < a\n\nLines 2 added at student line 2\nSTUDENT  > a"},
        // An empty line is matched only in place, never as a point to resynchronise at.
        {"a\n\nb\n", "x\n\nb\n", 0,
         "Lines 1-2 do not match\nEXPECTED < a\nEXPECTED < \nSTUDENT  > x\nSTUDENT  >"},
        {"a\n\nb\n", "a\nb\n", 0, "Line 2 deleted near student line 1\nEXPECTED <"},
        {"a\nb\n", "a\nx\ny\n", diff::REPORT_TRAILING_EXTRA_LINES,
         "Line 2 changed to student line 2-3\nEXPECTED < b\nSTUDENT  > x\nSTUDENT  > y"},
        // Repeated lines: each look-up takes the nearest later occurrence.
        {"x\na\nx\nb\nx\n", "x\nb\nx\n", 0,
         "Lines 2-3 deleted near student line 1\nEXPECTED < a\nEXPECTED < x"},
    };
    expectReports(std::begin(cases), std::end(cases));
}

// Flags change what is compared, while the report still quotes the given lines. KEEP_ONLY_NUMBERS
// turns both "total: 42" and "sum = 42" into " 42", yet a mismatch prints "total: 42".
// STRIP_SPACES also ignores case: "a b\tc" equals "ABC". MASK_DECIMALS makes "3.#" of 3.14159 and
// of 3.2, but 4.14 becomes "4.#" and still differs.
TEST(Diff, EachFlagNormalisesOnlyWhatItNames) {
    const Case cases[] = {
        {"ABC\n", "abc\n", diff::FOLD_CASE, "No differences found"},
        {"ABC\n", "abc\n", 0, "Line 1 does not match\nEXPECTED < ABC\nSTUDENT  > abc"},
        {"a b\tc\n", "ABC\n", diff::STRIP_SPACES, "No differences found"},
        {"a-b\n", "ab\n", diff::STRIP_SPACES, "Line 1 does not match\nEXPECTED < a-b\nSTUDENT  > ab"},
        {"took 12 ms, 3 runs\n", "took 7 ms, 41 runs\n", diff::MASK_NUMBERS, "No differences found"},
        {"total: 42\n", "sum = 42\n", diff::KEEP_ONLY_NUMBERS, "No differences found"},
        {"total: 42\n", "total: 43\n", diff::KEEP_ONLY_NUMBERS,
         "Line 1 does not match\nEXPECTED < total: 42\nSTUDENT  > total: 43"},
        {"Hello, \"world\"! (#1) [a_b] {c|d} <e>: f; g-h/i $%@^&*?'.\n", "Hello world 1 ab cd e f ghi\n",
         diff::DROP_PUNCTUATION, "No differences found"},
        {"a\\b+c=d~e`f\n", "abcdef\n", diff::DROP_PUNCTUATION,
         "Line 1 does not match\nEXPECTED < a\\b+c=d~e`f\nSTUDENT  > abcdef"},
        {"x = 3.14159\n", "x = 3.2\n", diff::MASK_DECIMALS, "No differences found"},
        {"x = 3.14\n", "x = 4.14\n", diff::MASK_DECIMALS,
         "Line 1 does not match\nEXPECTED < x = 3.14\nSTUDENT  > x = 4.14"},
        {"listen\n", "silent\n", diff::SORT_CHARACTERS, "No differences found"},
        {"b\na\nc\n", "c\nb\na\n", diff::SORT_LINES, "No differences found"},
        // The line number counts sorted lines; the quote is the given line that sorted there ("a"), not the
        // given line at that number ("c").
        {"c\na\nb\n", "b\nx\nc\n", diff::SORT_LINES, "Line 1 deleted near student line 0\nEXPECTED < a"},
    };
    expectReports(std::begin(cases), std::end(cases));
}

TEST(Diff, CombinesFlagsInTheirFixedOrder) {
    const Case cases[] = {
        // Numbers are masked before decimals, so "1.5" becomes "###.###" and no longer equals "1.#".
        {"v 1.5\n", "v 1.#\n", diff::MASK_NUMBERS | diff::MASK_DECIMALS,
         "Line 1 does not match\nEXPECTED < v 1.5\nSTUDENT  > v 1.#"},
        {"v 1.5\n", "v 1.#\n", diff::MASK_DECIMALS, "No differences found"},
        {"x\na\nb\ny\n", "a\nb\n", 0,
         "Line 1 deleted near student line 0\nEXPECTED < x\n\nLine 4 deleted near student line 2\nEXPECTED < "
         "y"},
        {"a\nb\n", "x\na\nb\ny\n", diff::SKIP_LEADING_EXTRA_LINES | diff::REPORT_TRAILING_EXTRA_LINES,
         "Lines 2 added at student line 4\nSTUDENT  > y"},
        // Additions later in the text are still reported with SKIP_LEADING_EXTRA_LINES.
        {"a\nb\n", "a\nx\nb\n", diff::SKIP_LEADING_EXTRA_LINES,
         "Lines 1 added at student line 2\nSTUDENT  > x"},
        {"ba\ndc\n", "cd\nab\n", diff::SORT_CHARACTERS | diff::SORT_LINES, "No differences found"},
        {"Score: 10 pts\n", "score 99 PTS\n", diff::FOLD_CASE | diff::MASK_NUMBERS | diff::DROP_PUNCTUATION,
         "No differences found"},
        // Case is folded after punctuation is dropped and before lines are stripped.
        {"A, B\n", "ab\n", diff::DROP_PUNCTUATION | diff::STRIP_SPACES, "No differences found"},
    };
    expectReports(std::begin(cases), std::end(cases));
}

TEST(Diff, QuotesTheComparedLineWhereARewrittenTextHasMoreLines) {
    // A text of carriage returns alone has no lines; blanking its non-digit run gives it one, which has no
    // given line to quote.
    EXPECT_EQ(diff::diff("\r", "1", diff::KEEP_ONLY_NUMBERS | diff::REPORT_TRAILING_EXTRA_LINES),
              "Line 1 does not match\nEXPECTED <  \nSTUDENT  > 1");
    EXPECT_EQ(diff::diff("7\n\r", "7\n8\n", diff::KEEP_ONLY_NUMBERS),
              "Line 2 does not match\nEXPECTED <  \nSTUDENT  > 8");
}

// Blanks around the message do not matter, but the message must be complete: "No differences" is
// not a match.
TEST(Diff, PassAndMatchTrimTheReport) {
    EXPECT_EQ(diff::NO_DIFFS_MESSAGE, "No differences found");
    EXPECT_TRUE(diff::isDiffMatch(" No differences found \n"));
    EXPECT_FALSE(diff::isDiffMatch("No differences"));
    EXPECT_FALSE(diff::isDiffMatch("Line 1 does not match"));
    EXPECT_TRUE(diff::diffPass("a\nb\n", "a\nb\nc\n", 0));
    EXPECT_FALSE(diff::diffPass("a\nb\n", "a\nb\nc\n", diff::REPORT_TRAILING_EXTRA_LINES));
    EXPECT_TRUE(diff::diffPass("Hi there\n", "hithere", diff::STRIP_SPACES));
}

namespace {

// Texts drawn from every kind of byte the patterns distinguish, with runs long enough to matter.
std::string randomText(std::mt19937& random) {
    // The repeated dots make a decimal point likelier than other characters, so points followed by
    // digits come up often. The last three bytes are negative where char is signed, which a
    // scanner must not confuse with digits or punctuation.
    static const std::string alphabet =
        "0123456789....ab Z\n\r\t,!?'\"()/#$%@^&*_[]{}|<>:;-\\+=~`\x80\xe9\xff";
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> repeat(1, 4);
    std::string text;
    // Up to 40 picks of one to four equal characters give at most 160 bytes; a length of 0 gives
    // the empty text, which the scanners must also take.
    for (std::size_t n = length(random); n > 0; --n) {
        text.append(static_cast<std::size_t>(repeat(random)), alphabet[pick(random)]);
    }
    return text;
}

}  // namespace

// The regular expression is the reference and the scanner must give the same bytes. A whole run
// becomes one replacement: "a12b" gives "a###b", and ".12.5" gives ".#.#".
TEST(DiffScanners, GiveTheSameTextsAsTheirPatterns) {
    struct Scanner {
        const char* pattern;
        const char* replacement;
        std::string (*scan)(const std::string&);
    };
    const Scanner scanners[] = {
        {"[0-9]+", "###", diff::scanners::maskDigitRuns},
        {"[^0-9\n]+", " ", diff::scanners::blankNonDigitRuns},
        {"[.,?!'\"()/#$%@^&*_\\[\\]{}|<>:;-]+", "", diff::scanners::dropPunctuationRuns},
        {"\\.[0-9]+", ".#", diff::scanners::maskDecimalFractions},
    };
    std::mt19937 random(20201);
    for (int round = 0; round < 400; ++round) {
        const std::string text = randomText(random);
        for (const Scanner& s : scanners) {
            SCOPED_TRACE(testing::Message() << s.pattern << " on \"" << text << "\"");
            EXPECT_EQ(s.scan(text), regexReplace(text, s.pattern, s.replacement, -1));
        }
    }
}

TEST(Diff, FinishesOnAMegabyteLineAndOnAHundredThousandLines) {
    std::string line;
    for (int i = 0; line.size() < 1000000; ++i) {
        line += "word" + std::to_string(i) + ", 3.25! ";
    }
    // Sets the eleven lowest bits, the same range the random test below draws its flags from.
    const int allFlags = 0x7ff;
    EXPECT_TRUE(diff::diffPass(line, line, allFlags));
    for (int flags : {0, diff::MASK_NUMBERS, diff::KEEP_ONLY_NUMBERS, diff::DROP_PUNCTUATION,
                      diff::MASK_DECIMALS, diff::SORT_CHARACTERS | diff::STRIP_SPACES}) {
        SCOPED_TRACE(flags);
        // The line ends in "! ", so the added 9 is a number of its own and remains a difference
        // under each of these flags. Only the 22 characters of the first report line are compared,
        // which keeps a failure from printing a megabyte.
        EXPECT_EQ(diff::diff(line, line + "9", flags).substr(0, 22), "Line 1 does not match\n");
    }

    std::string expected;
    std::string actual;
    for (int i = 0; i < 100000; ++i) {
        // Few distinct lines, so the position look-ups run over long lists.
        const std::string common = "row " + std::to_string(i % 7) + "\n";
        expected += common;
        actual += i % 1000 == 500 ? "changed\n" : common;
    }
    const std::string report = diff::diff(expected, actual, 0);
    EXPECT_EQ(report.substr(0, report.find('\n')), "Line 501 does not match");
    EXPECT_EQ(diff::diff(expected, "", 0).substr(0, 36), "Lines 1-100000 changed to student li");
}

// No exact report is known for random texts, so two rules are checked instead: a text passes
// against itself under whatever flags were drawn, and a report is either the pass message or
// begins with "Line", which covers "Lines" too.
TEST(Diff, AnyTextsAndFlagsGiveAReport) {
    // Short lines from a small alphabet repeat often, so resynchronisation, empty lines and every
    // normalisation meet; a text is always a match for itself.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> flagBits(0, 0x7ff);
    const auto text = [&random] {
        // Three of the eleven pieces are line feeds, so up to twelve pieces usually make several
        // short lines, some of them empty.
        static const char* const pieces[] = {"a", "b", "", "A b", "1.5", "x!", "\r", " ", "\n", "\n", "\n"};
        std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
        std::string t;
        for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
            t += pieces[pick(random)];
        }
        return t;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string expected = text();
        const std::string actual = text();
        const int flags = flagBits(random);
        SCOPED_TRACE(testing::Message()
                     << "\"" << expected << "\" \"" << actual << "\" 0x" << std::hex << flags);
        EXPECT_TRUE(diff::diffPass(expected, expected, flags));
        const std::string report = diff::diff(expected, actual, flags);
        EXPECT_TRUE(report == diff::NO_DIFFS_MESSAGE || report.compare(0, 4, "Line") == 0) << report;
    }
}
