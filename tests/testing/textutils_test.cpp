// Digit grouping, counted nouns and quoted text.

#include "textutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The minus sign is not a digit and must not count towards a group, or -999 and -100000 would gain
// a comma right after it. INT_MIN has no positive int counterpart, so its digits cannot be found
// by simply negating it as an int.
TEST(TextUtils, AddCommasToGroupsDigitsFromTheRight) {
    struct Case {
        int value;
        const char* want;
    };
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {999, "999"},
                          {1000, "1,000"},
                          {12345, "12,345"},
                          {1000000, "1,000,000"},
                          {-999, "-999"},
                          {-1000, "-1,000"},
                          {-100000, "-100,000"},
                          {INT_MAX, "2,147,483,647"},
                          {INT_MIN, "-2,147,483,648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(addCommasTo(c.value), c.want) << c.value;
    }
}

// Only exactly 1 takes the singular; 0 and -1 do not. Without a given plural an "s" is added to
// the whole phrase, and the count itself is grouped with commas.
TEST(TextUtils, PluralizeUsesTheSingularOnlyForOne) {
    EXPECT_EQ(pluralize(1, "object"), "1 object");
    EXPECT_EQ(pluralize(0, "object"), "0 objects");
    EXPECT_EQ(pluralize(-1, "object"), "-1 objects");
    EXPECT_EQ(pluralize(1234, "more object"), "1,234 more objects");
    EXPECT_EQ(pluralize(2, "mouse", "mice"), "2 mice");
    EXPECT_EQ(pluralize(1, "mouse", "mice"), "1 mouse");
}

// No single built-in 64-bit type holds both LLONG_MIN and ULLONG_MAX, so signed and unsigned
// counts must each keep their own range.
TEST(TextUtils, PluralizeWritesWideCountsWhole) {
    EXPECT_EQ(pluralize(3000000000LL, "test"), "3,000,000,000 tests");
    EXPECT_EQ(pluralize(LLONG_MIN, "test"), "-9,223,372,036,854,775,808 tests");
    EXPECT_EQ(pluralize(ULLONG_MAX, "byte"), "18,446,744,073,709,551,615 bytes");
    EXPECT_EQ(pluralize(4294967297ULL, "object"), "4,294,967,297 objects");  // 1 once narrowed to int
    EXPECT_EQ(pluralize(static_cast<short>(-12345), "degree"), "-12,345 degrees");
}

TEST(TextUtils, QuotedVersionOfEscapesQuotesBackslashesAndUnprintableBytes) {
    struct Case {
        std::string text;
        const char* want;
    };
    // Unprintable bytes become \x and two lowercase hex digits, byte by byte, so the two-byte
    // letter in "café" gives two escapes. The explicit length 7 is needed because a plain literal
    // would end at its zero byte.
    const Case cases[] = {
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"it's", "\"it\\'s\""},
        {"a\\b", "\"a\\\\b\""},
        {"tab\there", "\"tab\\x09here\""},
        {"new\nline", "\"new\\x0aline\""},
        {std::string("nul\0end", 7), "\"nul\\x00end\""},
        {"del\x7f", "\"del\\x7f\""},
        {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
        {" ~ <&> ", "\" ~ <&> \""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotedVersionOf(c.text), c.want) << c.want;
    }
    EXPECT_EQ(quotedVersionOf('x'), "'x'");
    EXPECT_EQ(quotedVersionOf('\''), "'\\''");
    EXPECT_EQ(quotedVersionOf('"'), "'\\\"'");
    // Where char is signed this byte is negative, and it must still give just the two digits ff.
    EXPECT_EQ(quotedVersionOf('\xff'), "'\\xff'");
}

}  // namespace
