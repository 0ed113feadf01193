#pragma once
// The test runner: runs the registered tests (testdriver.h) in groups, one group per test type and one per
// source file, and reports each outcome (pass, failed assertion, leak, exception or crash) on the console,
// in a result window showing an HTML page, or both; then a summary and the list of tests that did not pass.
//
//   int studentMain() {
//       runSimpleTests(SELECTED_TESTS);   // a console menu chooses the groups
//       return 0;
//   }
//
// Every test runs on the calling thread. An error, any other exception, or a crash (a fault such as a
// segmentation fault) ends only the test it happened in: the test is reported as not passed and the run goes
// on. The result window stays open after the run; closing it ends the program.

#include <functional>
#include <memory>
#include <string>

#include "map.h"
#include "testdriver.h"
#include "vector.h"

class GBrowserPane;

// Which groups run: none, all, or those picked from a console menu (any other value asks too).
enum Choice : int { NO_TESTS = 0, ALL_TESTS = 1, SELECTED_TESTS = 2 };
// Where the progress and results are reported. The list of tests that did not pass always goes to the
// standard output stream.
enum Where : int { CONSOLE_ONLY = 0, WINDOW_ONLY = 1, CONSOLE_AND_WINDOW = 2 };

// True when groups were chosen (the run took place, even over no tests), false when none were.
bool runSimpleTests(Choice choice, Where where = CONSOLE_ONLY);
// Attaches a line to the running test's report.
void addDetail(const std::string& line);

namespace SimpleTest {

enum TestResult : int { WAITING = 0, RUNNING = 1, PASS = 2, FAIL = 3, LEAK = 4, EXCEPTION = 5 };

struct status_info {
    std::string label;         // shown to people
    std::string cssClass;      // the class of the result's rows on the result page
    std::string consoleColor;  // terminal escape text, used when the graphical console is off
};

// Terminal escape texts.
extern const std::string NORMAL;
extern const std::string RED;
extern const std::string BLUE;
extern const std::string GREEN;
extern const std::string YELLOW;
extern const std::string BOLD;
extern const std::string FAINT;

// One row per result.
extern const Map<TestResult, status_info> info;

// One runnable copy of a registered test.
struct Test {
    std::string name;
    std::string location;  // " (type, line  n) " in its file's group, " (type, file:n) " in its type's
    std::function<void()> testFunction;
    TestResult result = WAITING;
    std::string detail;  // shown under the test, every line indented by four blanks
};

struct TestGroup {
    std::string name;
    Vector<Test> tests;
    bool selected = false;
};

bool runSimpleTests(Choice choice, Where where);

// The groups of the registered tests, in name order: every test sits in its type's group and in its file's.
Vector<TestGroup> prepareGroups(const std::map<std::string, std::multimap<int, TestCase>>& tests);
void addTestToGroup(Map<std::string, TestGroup>& groups, const TestCase& test, const std::string& groupName);
// Selects the chosen groups; false when none were chosen.
bool selectChosenGroup(Vector<TestGroup>& groups, Choice choice);
// 0 for none, i for the i-th group, the number of groups + 1 for all.
int getChoice(const Vector<TestGroup>& groups, Choice choice);
// Lists the options numbered from 0 on the console and reads a number in range.
int userChoiceFromMenu(const Vector<std::string>& options);
void runSelectedGroups(Vector<TestGroup>& groups, Where where);
// Runs the test and sets its result and detail.
void runSingleTest(Test& test);
// The praise when every one of at least one test passed, else "". With a pane, also shows the page built
// from the groups; a total of -1 means the run is still going (the page keeps its scroll position).
std::string displayResults(GBrowserPane* pane, const std::string& styleSheet, const Vector<TestGroup>& groups,
                           int passed, int total);
// Replaces the pane's page, keeping its scroll position or jumping to the end; returns once it is shown.
void setTextPreserveScroll(GBrowserPane* pane, const std::string& html, bool keepScrollPosition);
// The praise when every one of at least one test passed, else "".
std::string praiseFor(int passed, int total);
// One word of praise, chosen at random.
std::string affirmation();
// The text with & < > and " written as HTML entities, so that it shows as itself on the page.
std::string sanitize(std::string text);

// The result page, kept as one piece of HTML per test so that a change to one test renders only that test.
class ResultPage {
public:
    ResultPage(const std::string& styleSheet, const Vector<TestGroup>& groups);

    // Renders the test again after its result or detail changed.
    void update(int groupIndex, int testIndex, const Test& test);
    // The whole page; the summary heading only when total is above 0.
    std::string html(int passed, int total, const std::string& praise) const;

private:
    struct GroupRows {
        std::string title;
        Vector<std::string> rows;
    };

    std::string _styleSheet;
    Vector<GroupRows> _groups;  // the selected groups only, in order
    Vector<int> _rowsOfGroup;   // for every group, its index in _groups, or -1 when it is not selected
};

// Shows the pages of a run while it goes on without holding the run up: the runner posts every new page,
// and the GUI thread shows the latest one posted, at most one page per MINIMUM_INTERVAL_MS, so that a large
// page rendered many times cannot keep the GUI thread (and with it the console) busy. Pages posted in
// between are skipped; the last one posted is always shown. The final page is shown at once.
class PageRefresher {
public:
    static constexpr int MINIMUM_INTERVAL_MS = 200;

    // The show function runs on the GUI thread; final is true for the page that finish shows.
    explicit PageRefresher(std::function<void(const std::string& html, bool final)> show);

    // Returns at once.
    void post(std::string html);
    // Shows the page and returns once it is shown; nothing posted before is shown after it.
    void finish(const std::string& html);

private:
    struct State;
    // GUI thread only.
    static void showLatest(const std::shared_ptr<State>& state);

    std::shared_ptr<State> _state;
};

}  // namespace SimpleTest
