/*
 * Pins down the stringutils text helpers by comparing literal inputs with exact results. Cases
 * that differ only in data sit in tables, and SCOPED_TRACE names the failing input while EXPECT
 * lets the later cases still run. The text tables label their cases through toPrintable, which has
 * its own tests further down. The tests share no state, so they can run in any order.
 */
#include "stringutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the result into a std::vector so that it compares directly with the lists in the table.
std::vector<std::string> linesOf(const std::string& text) {
    const Vector<std::string> lines = stringutils::explodeLines(text);
    return std::vector<std::string>(lines.begin(), lines.end());
}

}  // namespace

// A carriage return vanishes wherever it stands, and a line feed trims the line it ends. So
// "x\ry\t\r\n" becomes "xy\t", then "xy", and nothing after the feed starts another line. Empty
// text still gives one empty line, but "\r\r" gives none.
TEST(ExplodeLines, CutsAtLineFeedsDropsCarriageReturnsAndTrimsEndedLines) {
    struct Case {
        std::string text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"", {""}},
        {"a\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"\r\r", {}},
        {"a  \nb ", {"a", "b "}},  // the unterminated last line keeps its blank
        {"a\n\n\nb\n", {"a", "", "", "b"}},
        {"x\ry\t\r\n", {"xy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stringutils::toPrintable(c.text));
        EXPECT_EQ(linesOf(c.text), c.want);
    }
}

TEST(LineHelpers, ImplodeIndentAndBlankLines) {
    EXPECT_EQ(stringutils::implode(Vector<std::string>{}, ","), "");
    EXPECT_EQ(stringutils::implode(Vector<std::string>{"x"}, ","), "x");
    EXPECT_EQ(stringutils::implode(Vector<std::string>{"a", "b", ""}, "--"), "a--b--");

    // The closing line feed is lost, while an empty line in the middle is indented like the
    // others.
    EXPECT_EQ(stringutils::indent("a\nb\n", 2), "  a\n  b");
    EXPECT_EQ(stringutils::indent("a\n\nb", 1), " a\n \n b");
    EXPECT_EQ(stringutils::indent("a", 0), "a");
    EXPECT_EQ(stringutils::indent("a", -3), "a");

    EXPECT_EQ(stringutils::removeBlankLines("a\n   \nb  \n\t\n"), "a\nb");
    EXPECT_EQ(stringutils::removeBlankLines("\n\n"), "");
    EXPECT_EQ(stringutils::makeSloppy("a  b\n\n   \nc   d  "), "a b\nc d");
}

TEST(LineHelpers, WhiteSpaceAndCaseForms) {
    EXPECT_EQ(stringutils::trimR("ab \t\n\r"), "ab");
    EXPECT_EQ(stringutils::trimR(" ab"), " ab");
    EXPECT_EQ(stringutils::toLowerCase("AbC \xC3\x89"), "abc \xC3\x89");
    // Besides dropping white space this lower-cases ASCII letters; the two UTF-8 bytes pass
    // through unchanged.
    EXPECT_EQ(stringutils::stripWhitespace("A b\tC\nD\r\v\fE \xC3\x89"), "abcde\xC3\x89");
    EXPECT_EQ(stringutils::collapseSpaces("a   b"), "a b");
    // Only runs of spaces collapse, so the tab keeps its neighbours apart.
    EXPECT_EQ(stringutils::collapseSpaces("a \t b"), "a \t b");
    EXPECT_EQ(stringutils::collapseSpaces("  a\n\n  "), " a\n\n ");
}

TEST(LineHelpers, MeasureHeightWidthAndDifferences) {
    struct Case {
        std::string text;
        int height, width;
    };
    // Width counts trailing blanks, which explodeLines would trim: "ab  " measures 4. Carriage
    // returns add neither width nor a line.
    const Case cases[] = {
        {"", 0, 0},        {"a", 1, 1},     {"a\n", 1, 1},  {"a\nb", 2, 1},    {"ab\ncde", 2, 3},
        {"ab\r\nc", 2, 2}, {"a\n\r", 1, 1}, {"\n\n", 2, 0}, {"ab  \nc", 2, 4}, {"\r", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stringutils::toPrintable(c.text));
        EXPECT_EQ(stringutils::height(c.text), c.height);
        EXPECT_EQ(stringutils::width(c.text), c.width);
    }
    // Compares position by position up to the shorter length; surplus characters don't count.
    EXPECT_EQ(stringutils::charsDifferent("abc", "abd"), 1);
    EXPECT_EQ(stringutils::charsDifferent("abc", "ab"), 0);
    EXPECT_EQ(stringutils::charsDifferent("abc", "xyz"), 3);
    EXPECT_EQ(stringutils::charsDifferent("", "xyz"), 0);
}

TEST(ToPrintable, QuotesOneCharacter) {
    struct Case {
        int ch;
        const char* want;
    };
    const Case cases[] = {
        {10, "'\\n'"}, {0, "'\\0'"}, {8, "'\\b'"},      {9, "'\\t'"}, {12, "'\\f'"}, {13, "'\\r'"},
        {32, "' '"},   {65, "'A'"},  {126, "'~'"},      {7, "???"},   {11, "???"},   {127, "???"},
        {233, "???"},  {-1, "???"},  {256 + 65, "???"},  // outside a byte: no readable form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(stringutils::toPrintable(c.ch), c.want);
    }
}

TEST(ToPrintable, EscapesControlAndHighBytesInText) {
    // The literal is split because a hex escape takes every hex digit after it: "\x07A" would be
    // the single byte 0x7A.
    EXPECT_EQ(stringutils::toPrintable(std::string("\x07"
                                                   "A")),
              "\\7A");
    // The explicit length keeps the text from ending at the zero byte.
    EXPECT_EQ(stringutils::toPrintable(std::string("a\0b", 3)), "a\\0b");
    EXPECT_EQ(stringutils::toPrintable("\t\n\r\b\f x~"), "\\t\\n\\r\\b\\f x~");
    EXPECT_EQ(stringutils::toPrintable("\xE9\x7F\x1B"), "\\233\\127\\27");
}

TEST(TrimToSize, CutsLinesAndColumnsWithANote) {
    const std::string five = "1\n2\n3\n4\n5";
    // The limit counts kept lines only, so the note makes a third line.
    EXPECT_EQ(stringutils::trimToHeight(five, 2, "..."), "1\n2\n... (3 line(s) truncated)");
    EXPECT_EQ(stringutils::trimToHeight(five, 2, ""), "1\n2");
    EXPECT_EQ(stringutils::trimToHeight(five, 5, "..."), five);
    EXPECT_EQ(stringutils::trimToHeight("a \r\nb\n", 5, "x"), "a\nb");  // reshaped as lines
    EXPECT_EQ(stringutils::trimToHeight(five, 0, "..."), "... (5 line(s) truncated)");
    EXPECT_EQ(stringutils::trimToHeight(five, -1, "..."), "... (5 line(s) truncated)");  // counts as 0

    EXPECT_EQ(stringutils::trimToWidth("0123456789", 4, "..."), "0123...");
    EXPECT_EQ(stringutils::trimToWidth("0123\n01234\n", 4, ""), "0123\n0123");
    EXPECT_EQ(stringutils::trimToWidth("abc", -2, "~"), "~");

    // Height is cut first, giving "abcdef" and ".. (2 line(s) truncated)". The width cut then
    // shortens the note too, to its first three characters plus the marker.
    EXPECT_EQ(stringutils::trimToSize("abcdef\nb\nc", 3, 1, ".."), "abc..\n.. ..");
    EXPECT_EQ(stringutils::trimToSize("abcdef\nb", 3, -4, ""), "");
}

TEST(TrimToSize, TruncateCutsOnlyLongerTexts) {
    EXPECT_EQ(stringutils::truncate("abcde", 5, ".."), "abcde");
    EXPECT_EQ(stringutils::truncate("abcde", 3, ""), "abc");
    EXPECT_EQ(stringutils::truncate("abcde", 3, ".."), "abc..");
    EXPECT_EQ(stringutils::truncate("abcde", -1, ".."), "..");
    // A negative size counts as 0, and empty text is not longer than that, so no marker is added.
    EXPECT_EQ(stringutils::truncate("", -1, ".."), "");
}
