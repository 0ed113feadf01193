// The runner without its window: grouping, the menu, the console lines exactly as written, how each outcome
// of a test is classified and described, and the result page's HTML.

#include "runnertesting.h"

#include "errorexception.h"
#include "gconsolewindow.h"
#include "memorydiagnostics.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using SimpleTest::TestGroup;
// (Inside a test body a plain Test would name the test framework's own class.)
using RunnableTest = SimpleTest::Test;

// Nothing but the allocation-counting macro stands here, so a test can leak or over-delete objects
// of a known type. The class sits in the unnamed namespace, and the expected leak reports
// therefore spell its name as "(anonymous namespace)::Tracked".
class Tracked {
public:
    TRACK_ALLOCATIONS_OF(Tracked)
};

// What the leaking tests leak stays reachable here, so that the leak checker of the sanitizer build does not
// count it at exit (the list itself is never destroyed, so it still holds them then).
std::vector<Tracked*>& leaked = *new std::vector<Tracked*>();

// The heading that opens each expected menu. It ends with a rule of 40 dashes and a line break, so
// the numbered entries can be appended directly.
const std::string kMenuHead =
    "\nTests are grouped by filename or by type.\nSelect the test groups you wish to run:\n" +
    std::string(40, '-') + "\n";

// A "starting" line with its outcome: the name cut or padded with dots to 25 characters.
std::string startingLine(const std::string& location, const std::string& name, const std::string& label) {
    // Cutting to 25 characters first keeps 25 - shown.size() from wrapping below zero, as both are
    // unsigned. "t1" gets 23 dots before the fixed three, while "a name much longer than
    // twenty-five characters" is shown as "a name much longer than t" with no padding.
    const std::string shown = name.substr(0, 25);
    return "[SimpleTest] starting" + location + shown + std::string(25 - shown.size(), '.') +
           "...  =  " + label + "\n";
}

// The heading starts with a line break of its own, so a blank line separates it from the finished
// line before it.
std::string groupLine(const std::string& group) {
    return "\n[SimpleTest] ---- Tests from " + group + " -----\n";
}

// Choosing no tests returns false and stays silent: not even a "0 of 0" summary is written, unlike
// choosing all of an empty menu.
TEST_F(RunnerTest, ChoiceZeroRunsNothingAndWritesNothing) {
    bool ran = false;
    add("alpha", 5, "t1", "T", [&] { ran = true; });
    EXPECT_FALSE(runSimpleTests(NO_TESTS, CONSOLE_ONLY));
    EXPECT_FALSE(ran);
    EXPECT_EQ(output(), "");
}

// One registered test belongs to two groups, one for its type and one for its file, so it runs
// twice and counts as 2 of 2. The directory is dropped from "dir/alpha". The type group shows file
// and line, "alpha:5", while the file group shows only the line, padded to three places as "line
// 5".
TEST_F(RunnerTest, OnePassingTestRunsInItsTypeGroupThenInItsFileGroup) {
    int runs = 0;
    add("dir/alpha", 5, "t1", "T", [&] { runs++; });
    EXPECT_TRUE(runSimpleTests(ALL_TESTS, CONSOLE_ONLY));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(output(), groupLine("T") + startingLine(" (T, alpha:5) ", "t1", "Correct") +
                            groupLine("alpha") + startingLine(" (T, line   5) ", "t1", "Correct") +
                            "You passed 2 of 2 tests. <praise>\n\n");
}

// With no groups registered, "All of the above" moves up to number 1. Choosing it counts as a run
// and returns true although nothing ran, and the summary has no praise, which leaves the blank
// before the line breaks.
TEST_F(RunnerTest, AnEmptyMenuOffersNoneAndAllOfNothing) {
    giveInput("1\n");
    EXPECT_TRUE(runSimpleTests(SELECTED_TESTS, CONSOLE_ONLY));
    EXPECT_EQ(output(), kMenuHead + "  0) None\n  1) All of the above\nEnter your selection: " +
                            "You passed 0 of 0 tests. \n\n");
}

TEST_F(RunnerTest, TheMenuRunsTheChosenGroupOrNone) {
    // The file beta is added before alpha, yet the menu lists alpha first, so the order of
    // registration does not decide the order of file groups. Both tests share the type Unit, which
    // gives a single type entry ahead of the file entries.
    add("beta", 12, "b", "Unit", [] {});
    add("alpha", 3, "a", "Unit", [] {});
    const std::string menu =
        kMenuHead + "  0) None\n  1) From Unit\n  2) From alpha\n  3) From beta\n  4) All of the above\n";

    giveInput("0\n");
    EXPECT_FALSE(runSimpleTests(SELECTED_TESTS, CONSOLE_ONLY));
    EXPECT_EQ(output(), menu + "Enter your selection: No tests selected.\n\n");

    // The output is not emptied between the two runs, so the second expectation has to begin with
    // the whole text of the first. Entry 2 is the file group alpha, which is why only test "a"
    // runs and its location shows the line alone.
    giveInput("2\n");
    EXPECT_TRUE(runSimpleTests(static_cast<Choice>(7), CONSOLE_ONLY));  // any other value asks as well
    EXPECT_EQ(output(), menu + "Enter your selection: No tests selected.\n\n" + menu +
                            "Enter your selection: " + groupLine("alpha") +
                            startingLine(" (Unit, line   3) ", "a", "Correct") +
                            "You passed 1 of 1 tests. <praise>\n\n");
}

// A suite with one test of every outcome, run through the console: each line as written, the run going on
// past every failure, no praise, and the tests that did not pass listed at the end.
TEST_F(RunnerTest, EveryOutcomeIsReportedAndTheRunGoesOn) {
    // Details of a passing test are shown too, one per line and indented by four spaces below its
    // "starting" line.
    add("suite.cpp", 1, "passes with details", "S", [] {
        addDetail("first");
        addDetail("second");
    });
    add("suite.cpp", 2, "fails an assertion", "S", [] { doFail("m", 7); });
    // Two objects are leaked so that the report must add them up under one type and use the
    // plural, "Leaked 2 objects". The long name also exercises the cut to 25 characters.
    add("suite.cpp", 3, "a name much longer than twenty-five characters", "S", [] {
        leaked.push_back(new Tracked);
        leaked.push_back(new Tracked);
    });
    add("suite.cpp", 4, "raises", "S", [] { error("bad"); });
    // This abort happens inside the test program's own process, so the later checks can be reached
    // only if the runner turns the signal into an outcome and goes on.
    add("suite.cpp", 5, "crashes", "S", [] { std::abort(); });
    add("suite.cpp", 6, "last", "S", [] {});
    EXPECT_TRUE(runSimpleTests(ALL_TESTS, CONSOLE_ONLY));
    const std::string out = output();

    // The first three outcomes are compared as one exact prefix of the output. The later ones are
    // searched for piece by piece, because only parts of their longer explanations are spelled out
    // here.
    std::string want =
        groupLine("S") + startingLine(" (S, suite.cpp:1) ", "passes with details", "Correct") +
        "    first\n    second\n" + startingLine(" (S, suite.cpp:2) ", "fails an assertion", "Incorrect") +
        "    Line 7: m\n" +
        startingLine(" (S, suite.cpp:3) ", "a name much longer than twenty-five characters", "Leak") +
        "    \n    Test had allocation count mismatch with these types:\n"
        "        (anonymous namespace)::Tracked: Leaked 2 objects.\n";
    // An assertion that ends the test is used here, so a wrong beginning does not also set off the
    // searches below.
    ASSERT_EQ(out.substr(0, want.size()), want);
    const std::string raisedLine = startingLine(" (S, suite.cpp:4) ", "raises", "Exception");
    EXPECT_NE(out.find(raisedLine + "    Test failed due to the program triggering an ErrorException.\n"),
              std::string::npos);
    // The end of the raised error's detail and the next "starting" line are searched as one
    // string. A match proves that nothing comes between them and that the run went straight on to
    // the crashing test.
    EXPECT_NE(out.find("    Error: bad\n" + startingLine(" (S, suite.cpp:5) ", "crashes", "Exception") +
                       "    Test failed due to the program crashing.\n"),
              std::string::npos);
    EXPECT_NE(out.find("an abort (SIGABRT)"), std::string::npos);
    // Finding the last test's line directly followed by the file group's heading shows that the
    // type group was completed after the crash and that the second group then began.
    const std::string end = startingLine(" (S, suite.cpp:6) ", "last", "Correct") + groupLine("suite.cpp");
    EXPECT_NE(out.find(end), std::string::npos);
    // Six tests in two groups make 12 runs. Two of the six pass, giving 4 passes, and the other
    // four appear once per group, giving eight lines. Names are written in full here, not cut to
    // 25 characters, and the location takes the form of the group the run belonged to.
    const std::string failedList =
        "You passed 4 of 12 tests. \n\nFailed tests:\n"
        "Incorrect (S, suite.cpp:2) fails an assertion\n"
        "Leak (S, suite.cpp:3) a name much longer than twenty-five characters\n"
        "Exception (S, suite.cpp:4) raises\n"
        "Exception (S, suite.cpp:5) crashes\n"
        "Incorrect (S, line   2) fails an assertion\n"
        "Leak (S, line   3) a name much longer than twenty-five characters\n"
        "Exception (S, line   4) raises\n"
        "Exception (S, line   5) crashes\n";
    // Taking the smaller of the two sizes keeps the start position from wrapping around when the
    // output is shorter than the expected ending. Otherwise substr would throw instead of the
    // comparison showing the difference.
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), failedList.size())), failedList);
}

TEST_F(RunnerTest, WithoutTheGraphicalConsoleTheLabelsAreColoured) {
    add("f", 1, "good", "T", [] {});
    add("f", 2, "bad", "T", [] { doFail("no", 0); });
    // The setting is not tied to one run, so it is switched back right after the run, before the
    // checks.
    setConsoleEnabled(false);
    runSimpleTests(ALL_TESTS, CONSOLE_ONLY);
    setConsoleEnabled(true);
    const std::string out = output();
    // In these terminal sequences 32 is green, 31 is red, 1 is bold and 0 resets. The reset comes
    // before the line break, so neither the detail nor the next line is coloured.
    EXPECT_NE(out.find("...  =  \x1b[32m\x1b[1mCorrect\x1b[0m\n"), std::string::npos) << out;
    EXPECT_NE(out.find("...  =  \x1b[31m\x1b[1mIncorrect\x1b[0m\n    no\n"), std::string::npos) << out;
    // The failed list is written without colour.
    EXPECT_NE(out.find("Failed tests:\nIncorrect (T, f:2) bad\n"), std::string::npos) << out;
}

// A value other than CONSOLE_ONLY suppresses the headings, the "starting" lines and the summary.
// The first run has no failures and so writes nothing at all. The second runs both tests, because
// "good" is still registered, and lists only "bad", once for each of its groups.
TEST_F(RunnerTest, AReportPlaceWithoutTheConsoleGetsOnlyTheFailedList) {
    add("f", 1, "good", "T", [] {});
    runSimpleTests(ALL_TESTS, static_cast<Where>(7));
    EXPECT_EQ(output(), "");
    add("f", 2, "bad", "T", [] { doFail("no", 0); });
    runSimpleTests(ALL_TESTS, static_cast<Where>(7));
    EXPECT_EQ(output(), "Failed tests:\nIncorrect (T, f:2) bad\nIncorrect (T, line   2) bad\n");
}

TEST_F(RunnerTest, TheProgramsLaterOutputIsNotPaddedWithDots) {
    add("f", 1, "t", "T", [] {});
    runSimpleTests(ALL_TESTS, CONSOLE_ONLY);
    // A stream's fill character stays set until it is changed, whereas a width applies to one item
    // only. If the runner left its dot behind, this would print "[..42]".
    std::cout << "[" << std::setw(4) << 42 << "]";
    const std::string out = output();
    EXPECT_EQ(out.substr(out.size() - 6), "[  42]");
}

// ---- one test's outcome ----

// The result and detail of running the body as a test.
RunnableTest ran(std::function<void()> body) {
    RunnableTest test;
    test.name = "t";
    test.testFunction = std::move(body);
    // The runner stores the result and detail in the very object it is given, so that object can
    // be returned for inspection. No group or registration is involved.
    SimpleTest::runSingleTest(test);
    return test;
}

// Each row is run directly and compared exactly. Blank detail lines are indented as well, so
// "one\n\ntwo" gives a middle line of four spaces. A deleted Tracked balances its allocation and
// passes. Deleting one that was never counted as allocated leaves the count at -1, which is
// classified as a leak although nothing was left over.
TEST(RunSingleTest, ClassifiesEachOutcomeWithItsIndentedDetail) {
    struct Case {
        std::function<void()> body;
        SimpleTest::TestResult result;
        std::string detail;
    };
    const Case cases[] = {
        {[] {}, SimpleTest::PASS, ""},
        {[] { addDetail("one\n\ntwo"); }, SimpleTest::PASS, "    one\n    \n    two\n"},
        {[] { doExpect(false, "m", 7); }, SimpleTest::FAIL, "    Line 7: m\n"},
        {[] {
             // This detail is missing from the expected text: when an exception ends a test, the
             // explanation replaces what the test had added before.
             addDetail("dropped");
             error("out of range");
         },
         SimpleTest::EXCEPTION,
         "    Test failed due to the program triggering an ErrorException.\n    \n"
         "    This means that the test did not fail because of a call\n"
         "    to EXPECT() or EXPECT_ERROR() failing, but rather because\n"
         "    some code explicitly called the error() function.\n    \n"
         "    Error: out of range\n"},
        {[] { throw std::out_of_range("vector"); }, SimpleTest::EXCEPTION,
         "    Test failed due to the program triggering an exception.\n    \n"
         "    This means that the test did not fail because of a call\n"
         "    to EXPECT() or an EXPECT_ERROR() failing, but rather because\n"
         "    some code - probably an internal C++ library - triggered\n"
         "    an error.\n    \n"
         "    Error: vector\n"},
        {[] { throw 42; }, SimpleTest::EXCEPTION,
         "    Test failed due to the program triggering an unknown type\n"
         "    of exception. \n    \n"
         "    This means that the test did not fail because of a call\n"
         "    to EXPECT() or an EXPECT_ERROR() failing, but rather because\n"
         "    some code triggered an error whose format we couldn't\n"
         "    recognize.\n    \n"},
        {[] { delete new Tracked; }, SimpleTest::PASS, ""},
        {[] { delete reinterpret_cast<Tracked*>(new char); }, SimpleTest::LEAK,
         "    \n    Test had allocation count mismatch with these types:\n"
         "        (anonymous namespace)::Tracked: Deallocated 1 more object than allocated.\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The bodies cannot be printed, so the row number, counted from 0, is what identifies a
        // failing case.
        SCOPED_TRACE(index++);
        const RunnableTest test = ran(c.body);
        EXPECT_EQ(test.result, c.result);
        EXPECT_EQ(test.detail, c.detail);
    }
}

// Calling an empty std::function throws std::bad_function_call, which is reported like any other
// standard exception. Its wording depends on the library, so the expected text is taken from a
// fresh exception object.
TEST(RunSingleTest, AnEmptyTestFunctionIsAStandardException) {
    const RunnableTest test = ran(nullptr);
    EXPECT_EQ(test.result, SimpleTest::EXCEPTION);
    EXPECT_NE(test.detail.find("    Error: " + std::string(std::bad_function_call().what()) + "\n"),
              std::string::npos)
        << test.detail;
}

// A fault is contained in its test; the next test runs with the handlers as they were before.
TEST(RunSingleTest, ACrashEndsOnlyItsTest) {
    struct Case {
        std::function<void()> body;
        const char* named;
    };
    // The signal arrives in three ways: from a real invalid write, from a direct raise, and from
    // abort, which raises SIGABRT itself.
    const Case cases[] = {
        {[] {
             // An address the program never maps, known only at run time so the compiler cannot see it.
             volatile std::uintptr_t address = 16;
             *reinterpret_cast<volatile int*>(address) = 1;
         },
         "a segmentation fault (SIGSEGV)"},
        {[] { raise(SIGFPE); }, "an arithmetic error (SIGFPE)"},
        {[] { std::abort(); }, "an abort (SIGABRT)"},
    };
    struct sigaction before {};
    // With a null new action, sigaction only reads the current handler and changes nothing.
    sigaction(SIGSEGV, nullptr, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const RunnableTest test = ran(c.body);
        EXPECT_EQ(test.result, SimpleTest::EXCEPTION);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the detail begins with the crash sentence.
        EXPECT_EQ(test.detail.rfind("    Test failed due to the program crashing.\n", 0), 0u) << test.detail;
        EXPECT_NE(test.detail.find(c.named), std::string::npos) << test.detail;
        // A passing test after each crash shows that the crash left no result or blocked state
        // behind that would spoil the next run.
        EXPECT_EQ(ran([] {}).result, SimpleTest::PASS);
    }
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// ---- the result page ----

Vector<TestGroup> groupsOf(const Vector<RunnableTest>& tests, const std::string& name = "G") {
    TestGroup group;
    group.name = name;
    group.tests = tests;
    // Only selected groups appear on the page, so the mark has to be set by hand here.
    group.selected = true;
    return {group};
}

// Builds a test that already has its outcome. It gets no function, as the page tests only display
// it and do not run it.
RunnableTest made(const std::string& name, const std::string& location, SimpleTest::TestResult result,
                  const std::string& detail = "") {
    RunnableTest test;
    test.name = name;
    test.location = location;
    test.result = result;
    test.detail = detail;
    return test;
}

TEST(ResultPage, ListsEachSelectedGroupWithItsTestsAndTheSummary) {
    Vector<TestGroup> groups = groupsOf({made("t1", " (T, line   5) ", SimpleTest::PASS),
                                         made("t2", " (T, line   9) ", SimpleTest::FAIL, "    Line 9: m\n")},
                                        "alpha");
    // This group is left unselected, and its complete absence from the expected page, title
    // included, shows that it is skipped.
    TestGroup skipped;
    skipped.name = "skipped";
    skipped.tests.add(made("x", " (T, x:1) ", SimpleTest::WAITING));
    groups.add(skipped);
    // The counts in the summary are the ones passed in, 1 and 2. A location already carries a
    // blank at each end and the page adds one more, hence the double blanks around "(T, line
    // 5)". The second list item with the detail appears only for t2, as t1 has no detail.
    EXPECT_EQ(SimpleTest::ResultPage("li { }", groups).html(1, 2, ""),
              "<html><style>li { }</style><body><ul>"
              "<li class=\"title\"> Tests from alpha</li>"
              "<hr>\n<li class=\"pass\"><b>Correct</b>  (T, line   5)  t1</li>\n"
              "<hr>\n<li class=\"fail\"><b>Incorrect</b>  (T, line   9)  t2</li>"
              "<li class=\"fail\"><pre>    Line 9: m\n</pre></li>\n"
              "<hr>\n</ul><h3> Passed 1 of 2 tests. </h3></body></html>");
    // While the run goes on there is no summary; a waiting test shows a blank label.
    EXPECT_EQ(
        SimpleTest::ResultPage("", groupsOf({made("w", " (T, w:1) ", SimpleTest::WAITING)})).html(-1, -1, ""),
        "<html><style></style><body><ul><li class=\"title\"> Tests from G</li>"
        "<hr>\n<li class=\"waiting\"><b>&nbsp;</b>  (T, w:1)  w</li>\n<hr>\n</ul></body></html>");
}

// Group name, location, test name and detail each hold characters that HTML would read as markup,
// so a missed escape in one of the four makes its own check fail.
TEST(ResultPage, EscapesEveryTextItShows) {
    const Vector<TestGroup> groups =
        groupsOf({made("a<b>&\"c\"", " (<T>, x&y:1) ", SimpleTest::FAIL, "    Line 1: 1 < 2 && \"x\" > y\n")},
                 "<script>");
    const std::string page = SimpleTest::ResultPage("", groups).html(0, 1, "");
    EXPECT_NE(page.find("> Tests from &lt;script&gt;</li>"), std::string::npos) << page;
    EXPECT_NE(page.find("<b>Incorrect</b>  (&lt;T&gt;, x&amp;y:1)  a&lt;b&gt;&amp;&quot;c&quot;</li>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<pre>    Line 1: 1 &lt; 2 &amp;&amp; &quot;x&quot; &gt; y\n</pre>"),
              std::string::npos)
        << page;
    // An ampersand is escaped even where it already starts an entity, so "&amp;" becomes
    // "&amp;amp;" and the reader sees the original text. The ampersands that the escaping itself
    // inserts must not be escaped again.
    EXPECT_EQ(SimpleTest::sanitize("<a href=\"x\">&amp;</a>"),
              "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;");
}

// Updating one test at a time gives the page that building it whole from the same tests gives.
TEST(ResultPage, AnUpdatedPageEqualsOneBuiltWhole) {
    Vector<TestGroup> groups = groupsOf(
        {made("a", " (T, f:1) ", SimpleTest::WAITING), made("b", " (T, f:2) ", SimpleTest::WAITING)});
    SimpleTest::ResultPage page("css", groups);
    // The groups are changed along with the page, so that the page built whole at the end sees the
    // same tests. The later row is updated first and grows by a detail block, then the earlier row
    // changes, which checks that neither the order nor the changed length matters.
    groups[0].tests[1].result = SimpleTest::LEAK;
    groups[0].tests[1].detail = "    leaked\n";
    page.update(0, 1, groups[0].tests[1]);
    groups[0].tests[0].result = SimpleTest::RUNNING;
    page.update(0, 0, groups[0].tests[0]);
    EXPECT_EQ(page.html(-1, -1, ""), SimpleTest::ResultPage("css", groups).html(-1, -1, ""));
}

TEST(ResultPage, PraiseComesOnlyWhenEveryOneOfSomeTestsPassed) {
    EXPECT_EQ(allPraise().size(), 30u);
    EXPECT_EQ(allPraise().count("Take a bow!"), 1u);
    const Vector<TestGroup> none;
    // Which sentence is returned is not fixed, so the test checks that it belongs to the known
    // set. The null window shows that praise can be chosen without one.
    EXPECT_EQ(allPraise().count(SimpleTest::displayResults(nullptr, "", none, 3, 3)), 1u);
    EXPECT_EQ(SimpleTest::displayResults(nullptr, "", none, 2, 3), "");
    EXPECT_EQ(SimpleTest::displayResults(nullptr, "", none, 0, 0), "");
    // The two counts are equal here, as they are for 0 of 0, yet neither earns praise: equality
    // alone is not enough, there must be at least one test.
    EXPECT_EQ(SimpleTest::displayResults(nullptr, "", none, -1, -1), "");
}

}  // namespace
