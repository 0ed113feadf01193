#include "regexhelpers.h"

#include "errorexception.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<int> linesOf(const std::string& text, const std::string& pattern) {
    Vector<int> lines;
    regexMatchCountWithLines(text, pattern, lines);
    return std::vector<int>(lines.begin(), lines.end());
}

}  // namespace

TEST(RegexMatch, SearchesAnywhereWithAnchorsAtTheTextEnds) {
    struct Case {
        const char* text;
        const char* pattern;
        bool found;
    };
    const Case cases[] = {{"hello world", "o w", true},
                          {"hello world", "^w", false},
                          {"hello world", "d$", true},
                          {"a\nb", "^b", false},
                          {"a\nb", "a.b", false},
                          {"Hello", "hello", false},
                          {"", "x*", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(regexMatch(c.text, c.pattern), c.found);
    }
}

TEST(RegexMatchCount, NonOverlappingWithEmptyMatchesBetween) {
    struct Case {
        const char* text;
        const char* pattern;
        int count;
    };
    const Case cases[] = {
        {"aaa", "a", 3}, {"aaa", "aa", 1}, {"bab", "a*", 4}, {"", "x*", 1}, {"abc", "z", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(regexMatchCount(c.text, c.pattern), c.count);
    }
}

TEST(RegexMatchCountWithLines, OneEntryPerMatchOnTheLineWhereItBegins) {
    EXPECT_EQ(linesOf("x\nx\nx", "x"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(linesOf("a\nxx\nb", "x"), (std::vector<int>{2, 2}));
    EXPECT_EQ(linesOf("\nx", "x"), (std::vector<int>{2}));
    EXPECT_EQ(linesOf("b\n\nc\nb\nc", "b\\n+c"), (std::vector<int>{1, 4}));
    EXPECT_EQ(linesOf("a\n", "x*"), (std::vector<int>{1, 1, 2}));

    std::string text = "stale";
    EXPECT_EQ(regexMatchCountWithLines("x\nx\nx", "x", text), 3);
    EXPECT_EQ(text, "1, 2, 3");
    EXPECT_EQ(regexMatchCountWithLines("abc", "z", text), 0);
    EXPECT_EQ(text, "");
}

TEST(RegexReplace, LimitsAndEcmaScriptFormat) {
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", -1), "a-b-c");
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", 0), "a-b-c");
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", 1), "a-bXc");
    EXPECT_EQ(regexReplace("ab", "(a)", "[$1$&$$]", -1), "[aa$]b");
    EXPECT_EQ(regexReplace("xay", "a", "<$`|$'>", -1), "x<x|y>y");
    EXPECT_EQ(regexReplace("v1.25 and 3.5", "\\.[0-9]+", ".#", -1), "v1.# and 3.#");
    EXPECT_EQ(regexReplace("no match", "z", "-", -1), "no match");
    for (int limit : {2, 5}) {
        try {
            regexReplace("aXbXc", "X", "-", limit);
            ADD_FAILURE() << "no error for limit " << limit;
        } catch (const ErrorException& ex) {
            EXPECT_EQ(ex.getMessage(), "regexReplace: given limit not supported.");
        }
    }
}

TEST(RegexErrors, MalformedPatternRaisesTheStandardErrorAndKeepsOutputs) {
    EXPECT_THROW(regexMatch("a", "("), std::regex_error);
    EXPECT_THROW(regexMatchCount("a", "("), std::regex_error);
    EXPECT_THROW(regexReplace("a", "(", "-", -1), std::regex_error);
    EXPECT_THROW(regexReplace("a", "(", "-", 2), std::regex_error);  // compiled before the limit check

    Vector<int> lines;
    lines.add(7);
    EXPECT_THROW(regexMatchCountWithLines("a", "(", lines), std::regex_error);
    EXPECT_TRUE(lines.isEmpty());
    std::string text = "kept";
    EXPECT_THROW(regexMatchCountWithLines("a", "(", text), std::regex_error);
    EXPECT_EQ(text, "kept");
}
