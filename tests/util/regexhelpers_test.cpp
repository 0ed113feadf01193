/*
 * Pins how the regex helpers search, count, locate and replace, mostly with small tables of text,
 * pattern and result. Malformed patterns are expected to surface as std::regex_error, and the
 * tests record what is left in the output arguments then. The last test runs on a thread with a
 * fixed stack size, because the matching engine's recursion grows with the length of a single
 * match.
 */
#include "regexhelpers.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <pthread.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Copies the line numbers into a std::vector so that they can be compared with a braced list. The
// returned match count is dropped here; the string form is checked for it below.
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
    // The anchors hold at the ends of the whole text, not at line breaks, so "^b" fails in "a\nb".
    // A dot does not match a newline, case counts, and "x*" finds an empty match even in an empty
    // text.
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
    // In "bab" the pattern "a*" matches emptily at 0, takes the "a" at 1, then matches emptily at
    // 2 and at the end, which makes 4. In "aaa" the pattern "aa" counts once, since the search
    // goes on after the first match.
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

    // Old content shows that the string is replaced, not appended to, and that no match leaves it
    // empty.
    std::string text = "stale";
    EXPECT_EQ(regexMatchCountWithLines("x\nx\nx", "x", text), 3);
    EXPECT_EQ(text, "1, 2, 3");
    EXPECT_EQ(regexMatchCountWithLines("abc", "z", text), 0);
    EXPECT_EQ(text, "");
}

TEST(RegexReplace, LimitsAndEcmaScriptFormat) {
    // Both -1 and 0 replace all matches and 1 replaces the first; the limits 2 and 5 raise an
    // error.
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", -1), "a-b-c");
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", 0), "a-b-c");
    EXPECT_EQ(regexReplace("aXbXc", "X", "-", 1), "a-bXc");
    // In the replacement $1 is the first group, $& the whole match and $$ a plain dollar sign, so
    // "a" becomes "[aa$]".
    EXPECT_EQ(regexReplace("ab", "(a)", "[$1$&$$]", -1), "[aa$]b");
    // The backquote form inserts the text before the match and the apostrophe form the text after
    // it, here "x" and "y".
    EXPECT_EQ(regexReplace("xay", "a", "<$`|$'>", -1), "x<x|y>y");
    EXPECT_EQ(regexReplace("v1.25 and 3.5", "\\.[0-9]+", ".#", -1), "v1.# and 3.#");
    EXPECT_EQ(regexReplace("no match", "z", "-", -1), "no match");
    for (int limit : {2, 5}) {
        EXPECT_EQ(messageOf([limit] { regexReplace("aXbXc", "X", "-", limit); }),
                  "regexReplace: given limit not supported.")
            << "limit " << limit;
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
    // The two output forms differ on failure: the vector has already been emptied when the error
    // arrives, while the string keeps its old content.
    EXPECT_TRUE(lines.isEmpty());
    std::string text = "kept";
    EXPECT_THROW(regexMatchCountWithLines("a", "(", text), std::regex_error);
    EXPECT_EQ(text, "kept");
}

namespace {

// Runs `call` on a thread with an 8 MB stack, the default main-thread stack on Linux.
template <typename Call>
void onEightMegabyteStack(Call call) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 8 shifted left by 20 is 8388608 bytes.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 8u << 20), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      (*static_cast<Call*>(argument))();
                      return nullptr;
                  },
                  &call),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// The longest single match known to be safe on an 8 MB stack (see regexhelpers.h): the engine recurses once
// per character, and the sanitizers' larger frames cut the depth by about four.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLongestSafeMatch = 5000;
#else
constexpr int kLongestSafeMatch = 25000;
#endif

}  // namespace

TEST(RegexStack, LongestRecordedSingleMatchAndLongTextsOfShortMatches) {
    std::string run = "x" + std::string(kLongestSafeMatch, '7') + "y";
    std::string shortMatches;
    // This text is 600000 characters long but each match in it is two, which shows that stack use
    // follows the length of a match and not that of the text.
    for (int i = 0; i < 200000; i++) {
        shortMatches += "12 ";
    }
    onEightMegabyteStack([&] {
        EXPECT_EQ(regexReplace(run, "[0-9]+", "###", -1), "x###y");
        EXPECT_EQ(regexMatchCount(run, "[0-9]+"), 1);
        EXPECT_TRUE(regexMatch(run, "x7+y"));
        std::string lines;
        EXPECT_EQ(regexMatchCountWithLines(run, "[0-9]+", lines), 1);
        EXPECT_EQ(regexMatchCount(shortMatches, "[0-9]+"), 200000);
        // Each "12 " becomes "# ", so 200000 pieces of two characters remain.
        EXPECT_EQ(regexReplace(shortMatches, "[0-9]+", "#", -1).size(), 400000u);
    });
}
