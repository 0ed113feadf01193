// The runner: the groups of the registered tests, the choice among them, and the run of every chosen test,
// reported on the console and handed to the result window.
#include "testinggui.h"

// The runner's own console switch: a program that runs tests reports them in the console.
#include "console.h"
#include "consoleinput.h"
#include "errorexception.h"
#include "fileutils.h"
#include "memorydiagnostics.h"
#include "stringlib.h"
#include "testcrashguard.h"
#include "testresultwindow.h"
#include "textutils.h"

#include <QLoggingCategory>

#include <cxxabi.h>
#include <exception>
#include <iomanip>
#include <iostream>
#include <sstream>

// The statics in the order they are built: the details, the colour texts, the status table.
namespace {

// The lines the running test has attached with addDetail.
Vector<std::string> gDetails;

}  // namespace

namespace SimpleTest {

const std::string NORMAL = "\x1b[0m";
const std::string RED = "\x1b[31m";
const std::string BLUE = "\x1b[34m";
const std::string GREEN = "\x1b[32m";
const std::string YELLOW = "\x1b[33m";
const std::string BOLD = "\x1b[1m";
const std::string FAINT = "\x1b[2m";

const Map<TestResult, status_info> info = {
    {WAITING, {"&nbsp;", "waiting", FAINT}},   {RUNNING, {"Running...", "running", BLUE}},
    {PASS, {"Correct", "pass", GREEN + BOLD}}, {FAIL, {"Incorrect", "fail", RED + BOLD}},
    {LEAK, {"Leak", "leak", YELLOW + BOLD}},   {EXCEPTION, {"Exception", "exception", RED + BOLD}},
};

}  // namespace SimpleTest

namespace {

// ---- texts ----

std::string leakReport(const std::map<std::string, int>& types) {
    std::string report = "\nTest had allocation count mismatch with these types:\n";
    for (const auto& [name, count] : types) {
        report += "    " + name;
        if (count > 0) {
            report += ": Leaked " + pluralize(count, "object") + ".\n";
        } else {
            report += ": Deallocated " + pluralize(-count, "more object") + " than allocated.\n";
        }
    }
    return report;
}

// Every line of the detail after four blanks; an empty detail stays empty.
std::string indented(const std::string& detail) {
    std::string result;
    for (const std::string& line : stringSplit(detail, "\n")) {
        result += "    " + line + "\n";
    }
    return result;
}

}  // namespace

bool runSimpleTests(Choice choice, Where where) {
    return SimpleTest::runSimpleTests(choice, where);
}

void addDetail(const std::string& line) {
    gDetails.add(line);
}

namespace SimpleTest {

bool runSimpleTests(Choice choice, Where where) {
    QLoggingCategory::setFilterRules("qt.qpa.fonts.warning=false");
    Vector<TestGroup> groups = prepareGroups(gTestsMap());
    if (!selectChosenGroup(groups, choice)) {
        return false;
    }
    runSelectedGroups(groups, where);
    return true;
}

// ---- groups and choice ----

Vector<TestGroup> prepareGroups(const std::map<std::string, std::multimap<int, TestCase>>& tests) {
    Map<std::string, TestGroup> groups;
    for (const auto& [fileName, testsOfFile] : tests) {
        for (const auto& [line, test] : testsOfFile) {
            addTestToGroup(groups, test, test.type);
            addTestToGroup(groups, test, test.fileName);
        }
    }
    return groups.values();
}

void addTestToGroup(Map<std::string, TestGroup>& groups, const TestCase& test, const std::string& groupName) {
    if (!groups.containsKey(groupName)) {
        TestGroup group;
        group.name = groupName;
        groups.put(groupName, group);
    }
    std::ostringstream location;
    if (groupName == test.fileName) {
        location << " (" << test.type << ", line " << std::setw(3) << test.line << ") ";
    } else {
        location << " (" << test.type << ", " << test.fileName << ":" << test.line << ") ";
    }
    Test runnable;
    runnable.name = test.name;
    runnable.location = location.str();
    runnable.testFunction = test.testFunction;
    runnable.result = WAITING;
    groups[groupName].tests.add(runnable);
}

bool selectChosenGroup(Vector<TestGroup>& groups, Choice choice) {
    const int chosen = getChoice(groups, choice);
    if (chosen == 0) {
        return false;
    }
    for (int i = 0; i < groups.size(); i++) {
        groups[i].selected = chosen == i + 1 || chosen == groups.size() + 1;
    }
    return true;
}

int getChoice(const Vector<TestGroup>& groups, Choice choice) {
    if (choice == NO_TESTS) {
        return 0;
    }
    if (choice == ALL_TESTS) {
        return groups.size() + 1;
    }
    Vector<std::string> options = {"None"};
    for (const TestGroup& group : groups) {
        options.add("From " + group.name);
    }
    options.add("All of the above");
    return userChoiceFromMenu(options);
}

int userChoiceFromMenu(const Vector<std::string>& options) {
    std::cout << std::endl;
    std::cout << "Tests are grouped by filename or by type." << std::endl;
    std::cout << "Select the test groups you wish to run:" << std::endl;
    std::cout << std::string(40, '-') << std::endl;
    for (int i = 0; i < options.size(); i++) {
        std::cout << "  " << i << ") " << options[i] << std::endl;
    }
    const int chosen = getIntegerBetween("Enter your selection:", 0, options.size() - 1);
    if (chosen == 0) {
        std::cout << "No tests selected." << std::endl << std::endl;
    }
    return chosen;
}

// ---- running ----

void runSelectedGroups(Vector<TestGroup>& groups, Where where) {
    // Console lines for a report place without the console are written and thrown away.
    std::ostringstream discarded;
    std::ostream& out = where == CONSOLE_ONLY || where == CONSOLE_AND_WINDOW ? std::cout : discarded;

    GBrowserPane* pane = nullptr;
    std::string styleSheet;
    if (where == WINDOW_ONLY || where == CONSOLE_AND_WINDOW) {
        pane = openResultWindow();
        // A style sheet in the working folder wins; without one the page uses the runner's own.
        if (!readEntireFile("testing/styles.css", styleSheet)) {
            styleSheet = compiledInStyleSheet();
        }
    }
    // The page is kept one piece per test and shown at a bounded rate while the run goes on, so that a
    // large suite is not slowed down by rendering its whole page twice for every test.
    ResultPage page(styleSheet, groups);
    PageRefresher refresher([pane](const std::string& html, bool final) {
        // The page keeps its scroll position while the run goes on, and shows the summary at the end.
        setTextPreserveScroll(pane, html, !final);
    });
    auto showProgress = [&]() {
        if (pane != nullptr) {
            refresher.post(page.html(-1, -1, ""));
        }
    };
    showProgress();

    int passed = 0;
    int total = 0;
    for (int g = 0; g < groups.size(); g++) {
        TestGroup& group = groups[g];
        if (!group.selected) {
            continue;
        }
        out << std::endl << "[SimpleTest] ---- Tests from " << group.name << " -----" << std::endl;
        for (int t = 0; t < group.tests.size(); t++) {
            Test& test = group.tests[t];
            test.result = RUNNING;
            page.update(g, t, test);
            showProgress();

            // The padding is the stream's own; its settings are put back so that the program's later
            // output is not padded with dots.
            const std::ios_base::fmtflags flags = out.flags();
            const char fill = out.fill();
            out << "[SimpleTest] starting" << test.location << std::left << std::setfill('.') << std::setw(25)
                << test.name.substr(0, 25) << "... " << std::flush;
            out.flags(flags);
            out.fill(fill);

            runSingleTest(test);
            total++;
            if (test.result == PASS) {
                passed++;
            }
            const status_info& row = info.get(test.result);
            std::string label = row.label;
            if (!getConsoleEnabled()) {
                label = row.consoleColor + label + NORMAL;
            }
            out << " =  " << label << std::endl << test.detail << std::flush;
            page.update(g, t, test);
            showProgress();
        }
    }

    const std::string praise = praiseFor(passed, total);
    if (pane != nullptr) {
        refresher.finish(page.html(passed, total, praise));
    }
    out << "You passed " << passed << " of " << total << " tests. " << praise << std::endl << std::endl;

    if (passed < total) {
        std::cout << "Failed tests:" << std::endl;
        for (const TestGroup& group : groups) {
            if (!group.selected) {
                continue;
            }
            for (const Test& test : group.tests) {
                if (test.result != PASS) {
                    std::cout << info.get(test.result).label << test.location << test.name << std::endl;
                }
            }
        }
    }
}

void runSingleTest(Test& test) {
    try {
        MemoryDiagnostics::clear();
        gDetails.clear();
        const int crashSignal = runContainingCrashes(test.testFunction);
        if (crashSignal != 0) {
            test.result = EXCEPTION;
            test.detail =
                "Test failed due to the program crashing.\n\n"
                "This means that the test did not fail because of a call\n"
                "to EXPECT() or EXPECT_ERROR() failing, but rather because\n"
                "the system stopped the program after\n" +
                describeCrashSignal(crashSignal) +
                ".\n\n"
                "The rest of the test was skipped, so what it was using\n"
                "may not have been cleaned up.\n";
        } else {
            test.detail = stringJoin(gDetails, "\n");
            const std::map<std::string, int> leaks = MemoryDiagnostics::typesWithErrors();
            if (leaks.empty()) {
                test.result = PASS;
            } else {
                test.result = LEAK;
                test.detail += leakReport(leaks);
            }
        }
    } catch (const TestFailedException& failure) {
        test.result = FAIL;
        test.detail = std::string(failure.what()) + "\n";
    } catch (const ErrorException& raised) {
        test.result = EXCEPTION;
        test.detail =
            "Test failed due to the program triggering an ErrorException.\n\n"
            "This means that the test did not fail because of a call\n"
            "to EXPECT() or EXPECT_ERROR() failing, but rather because\n"
            "some code explicitly called the error() function.\n\n"
            "Error: " +
            raised.getMessage();
    } catch (const std::exception& raised) {
        test.result = EXCEPTION;
        test.detail =
            "Test failed due to the program triggering an exception.\n\n"
            "This means that the test did not fail because of a call\n"
            "to EXPECT() or an EXPECT_ERROR() failing, but rather because\n"
            "some code - probably an internal C++ library - triggered\n"
            "an error.\n\n"
            "Error: " +
            std::string(raised.what()) + "\n";
    } catch (const abi::__forced_unwind&) {
        throw;  // a cancelled thread must go on unwinding
    } catch (...) {
        test.result = EXCEPTION;
        test.detail =
            "Test failed due to the program triggering an unknown type\n"
            "of exception. \n\n"
            "This means that the test did not fail because of a call\n"
            "to EXPECT() or an EXPECT_ERROR() failing, but rather because\n"
            "some code triggered an error whose format we couldn't\n"
            "recognize.\n\n";
    }
    test.detail = indented(test.detail);
}

}  // namespace SimpleTest
