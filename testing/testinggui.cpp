#include "testinggui.h"

// The runner's own console switch: a program that runs tests reports them in the console.
#include "console.h"
#include "consoleinput.h"
#include "crashhandlers.h"
#include "errorexception.h"
#include "fileutils.h"
#include "gbrowserpane.h"
#include "gthread.h"
#include "gwindow.h"
#include "memorydiagnostics.h"
#include "randomnumbers.h"
#include "stringlib.h"
#include "textutils.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cxxabi.h>
#include <exception>
#include <iomanip>
#include <iostream>
#include <mutex>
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

// The runner's style sheet is compiled in from testing/simpletest.qrc. In a static library nothing refers to
// the generated registration code, so it is called by name, outside any namespace as the toolkit's macro
// requires.
static void registerRunnerResources() {
    Q_INIT_RESOURCE(simpletest);
}

namespace {

// The runner's own style sheet, the one beside its sources.
std::string compiledInStyleSheet() {
    static std::once_flag registered;
    std::call_once(registered, registerRunnerResources);
    QFile file(QStringLiteral(":/testing/styles.css"));
    if (!file.open(QIODevice::ReadOnly)) {
        return "";
    }
    return file.readAll().toStdString();
}

// ---- containing a crash inside a test ----

// A fault in a test jumps back to the test's guard instead of ending the process: the rest of the test is
// abandoned where it stands, without running its destructors (whatever it held stays held), and the run goes
// on. A fault on any other thread goes to the handler that was installed before. The jump point is the crash
// handlers' shared one (crashhandlers.h); the rest is the runner's own, since it differs in what a guard is
// for: the library's guard serves handlers the program switches on for the whole process, reports the crash
// and ends a thread's body, while these handlers are on only while a test runs, catch a bus error too, leave
// the exceptions of a test to the runner, and make a crash the test's result.
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Its own pointer, apart from the library's guard around the program thread that the tests run inside.
thread_local exceptions::CrashJumpPoint* activeCrashGuard = nullptr;
struct sigaction actionsBeforeGuard[NSIG];

void forwardToPreviousHandler(int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = actionsBeforeGuard[sig];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        // Delivered again once this handler returns, it then ends the process as it demands.
        signal(sig, SIG_DFL);
        raise(sig);
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
}

void crashSignalHandler(int sig, siginfo_t* info, void* context) {
    if (exceptions::CrashJumpPoint* guard = activeCrashGuard) {
        exceptions::jumpBackFromCrash(*guard, sig);
    }
    forwardToPreviousHandler(sig, info, context);
}

// Installs the guard's handlers for as long as it lives, then puts the earlier ones back.
class CrashHandlersInstalled {
public:
    CrashHandlersInstalled() {
        struct sigaction action {};
        action.sa_sigaction = crashSignalHandler;
        sigemptyset(&action.sa_mask);
        // On the alternate stack, so that a test that overflows its stack is caught too.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        for (int sig : CRASH_SIGNALS) {
            sigaction(sig, &action, &actionsBeforeGuard[sig]);
        }
    }
    ~CrashHandlersInstalled() {
        for (int sig : CRASH_SIGNALS) {
            sigaction(sig, &actionsBeforeGuard[sig], nullptr);
        }
    }
    CrashHandlersInstalled(const CrashHandlersInstalled&) = delete;
    CrashHandlersInstalled& operator=(const CrashHandlersInstalled&) = delete;
};

// Runs the body; 0 when it returned or threw (the exception goes on), else the signal that stopped it.
int runContainingCrashes(const std::function<void()>& body) {
    if (activeCrashGuard != nullptr) {
        body();  // a run inside a test: the outer guard catches
        return 0;
    }
    exceptions::installAlternateSignalStack();
    CrashHandlersInstalled installed;
    const int crash = exceptions::runWithCrashJumpPoint(activeCrashGuard, body);
    return crash == exceptions::CrashJumpPoint::RETURNED ? 0 : crash;
}

std::string describeCrashSignal(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "a segmentation fault (SIGSEGV): a pointer to an invalid\n"
                   "memory address was followed (possibly out of bounds,\n"
                   "deallocated, nullptr, ...)";
        case SIGBUS:
            return "a bus error (SIGBUS): memory that cannot be reached\n"
                   "was accessed";
        case SIGFPE:
            return "an arithmetic error (SIGFPE), such as an integer\n"
                   "division by zero";
        case SIGILL:
            return "an illegal instruction (SIGILL)";
        case SIGABRT:
            return "an abort (SIGABRT), raised by code that found corrupt\n"
                   "state or a failed assert";
        default:
            return "signal " + std::to_string(sig);
    }
}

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

std::string praiseFor(int passed, int total) {
    return total > 0 && passed == total ? SimpleTest::affirmation() : "";
}

std::string attributeValue(const std::string& text) {
    return quotedVersionOf(text);
}

// Every result window ever opened, with its pane: they stay open after their run (closing one ends the
// program) and are never destroyed.
Vector<std::pair<GWindow*, GBrowserPane*>>& resultWindows() {
    static auto& windows = *new Vector<std::pair<GWindow*, GBrowserPane*>>();
    return windows;
}

// The toolkit lays a long page out in steps after it has been set, so the scroll bar's range still grows
// once the page is shown. A page shown at its end stays at its end while that goes on: the follower, a child
// of the scroll bar, moves it along until the user scrolls or the next page comes. GUI thread only.
const char* const END_FOLLOWER_NAME = "veltramEndFollower";

void followTheEnd(QScrollBar* scrollBar) {
    auto* follower = new QObject(scrollBar);
    follower->setObjectName(END_FOLLOWER_NAME);
    QObject::connect(scrollBar, &QScrollBar::rangeChanged, follower, [scrollBar](int, int maximum) {
        scrollBar->setValue(maximum);
        scrollBar->setSliderPosition(maximum);
    });
    QObject::connect(scrollBar, &QScrollBar::actionTriggered, follower,
                     [follower]() { follower->deleteLater(); });
}

GBrowserPane* openResultWindow() {
    auto* window = new GWindow(700, 600, true);
    auto* pane = new GBrowserPane("");
    const std::string applicationName =
        GThread::callOnQtGuiThread([]() { return QCoreApplication::applicationName().toStdString(); });
    window->setTitle("SimpleTest " + applicationName);
    window->setExitOnClose(true);
    window->add(pane);
    window->setVisible(true);
    window->requestFocus();
    resultWindows().add({window, pane});
    return pane;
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

// ---- the result page ----

std::string displayResults(GBrowserPane* pane, const std::string& styleSheet, const Vector<TestGroup>& groups,
                           int passed, int total) {
    const std::string praise = praiseFor(passed, total);
    if (pane != nullptr) {
        setTextPreserveScroll(pane, ResultPage(styleSheet, groups).html(passed, total, praise), total == -1);
    }
    return praise;
}

void setTextPreserveScroll(GBrowserPane* pane, const std::string& html, bool keepScrollPosition) {
    GThread::runOnQtGuiThread([pane, &html, keepScrollPosition]() {
        auto* browser = qobject_cast<QTextBrowser*>(pane->getWidget());
        QScrollBar* scrollBar = browser->verticalScrollBar();
        delete scrollBar->findChild<QObject*>(END_FOLLOWER_NAME, Qt::FindDirectChildrenOnly);
        int position = scrollBar->value();
        browser->setHtml(QString::fromUtf8(html.data(), static_cast<int>(html.size())));
        if (!keepScrollPosition) {
            position = scrollBar->maximum();
        }
        scrollBar->setValue(position);
        scrollBar->setSliderPosition(position);
        // After the moves above: moving the slider counts as the user's scrolling, which ends the following.
        if (!keepScrollPosition) {
            followTheEnd(scrollBar);
        }
    });
}

std::string affirmation() {
    static const Vector<std::string> praise = {
        "Excellent!",
        "Good job!",
        "Good on ya!",
        "Sweet!",
        "Bien hecho!",
        "Way to go!",
        "Super!",
        "Awesome!",
        "Great!",
        "Perfect!",
        "Nice work!",
        "You rock!",
        "Love it!",
        "Right on!",
        "No complaints here!",
        "Que bien!",
        "Buen trabajo!",
        "Bravo!",
        "Fantastico!",
        "Perfecto!",
        "Lo hiciste!",
        "Muy bien!",
        "Jolly good!",
        "Congratulations!",
        "Nice going!",
        "Terrific!",
        "Keep it up!",
        "You did it!",
        "A+",
        "Take a bow!",
    };
    return randomElement(praise);
}

std::string sanitize(std::string text) {
    return htmlEncode(text);
}

ResultPage::ResultPage(const std::string& styleSheet, const Vector<TestGroup>& groups)
    : _styleSheet(styleSheet) {
    for (int g = 0; g < groups.size(); g++) {
        const TestGroup& group = groups[g];
        if (!group.selected) {
            _rowsOfGroup.add(-1);
            continue;
        }
        _rowsOfGroup.add(_groups.size());
        GroupRows rows;
        rows.title =
            "<li class=" + attributeValue("title") + "> Tests from " + sanitize(group.name) + "</li>";
        _groups.add(rows);
        for (int t = 0; t < group.tests.size(); t++) {
            _groups[_groups.size() - 1].rows.add("");
            update(g, t, group.tests[t]);
        }
    }
}

void ResultPage::update(int groupIndex, int testIndex, const Test& test) {
    const int rowsIndex = _rowsOfGroup[groupIndex];
    if (rowsIndex < 0) {
        return;
    }
    const status_info& row = info.get(test.result);
    const std::string opening = "<li class=" + attributeValue(row.cssClass) + ">";
    std::string html = "<hr>\n" + opening + "<b>" + row.label + "</b> " + sanitize(test.location) + " " +
                       sanitize(test.name) + "</li>";
    if (!test.detail.empty()) {
        html += opening + "<pre>" + sanitize(test.detail) + "</pre></li>";
    }
    html += "\n";
    _groups[rowsIndex].rows[testIndex] = html;
}

std::string ResultPage::html(int passed, int total, const std::string& praise) const {
    std::string page = "<html><style>" + _styleSheet + "</style><body><ul>";
    for (const GroupRows& group : _groups) {
        page += group.title;
        for (const std::string& row : group.rows) {
            page += row;
        }
        page += "<hr>\n";
    }
    page += "</ul>";
    if (total > 0) {
        page += "<h3> Passed " + std::to_string(passed) + " of " + std::to_string(total) + " tests. " +
                sanitize(praise) + "</h3>";
    }
    page += "</body></html>";
    return page;
}

// ---- showing pages while the run goes on ----

struct PageRefresher::State {
    std::function<void(const std::string&, bool)> show;
    std::mutex mutex;  // over the fields below
    std::string latest;
    bool scheduled = false;  // a showing of the latest page is on its way
    bool finished = false;
    std::chrono::steady_clock::time_point lastShown;  // GUI thread only
};

void PageRefresher::showLatest(const std::shared_ptr<State>& state) {
    std::string html;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->finished) {
            return;
        }
        html = std::move(state->latest);
        state->scheduled = false;
    }
    state->show(html, false);
    // Measured after showing, so that the GUI thread has the interval free for other work however long a
    // page takes to render.
    state->lastShown = std::chrono::steady_clock::now();
}

PageRefresher::PageRefresher(std::function<void(const std::string& html, bool final)> show)
    : _state(std::make_shared<State>()) {
    _state->show = std::move(show);
}

void PageRefresher::post(std::string html) {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->latest = std::move(html);
        if (_state->scheduled || _state->finished) {
            return;
        }
        _state->scheduled = true;
    }
    GThread::runOnQtGuiThreadAsync([state = _state]() {
        using namespace std::chrono;
        const auto due = state->lastShown + milliseconds(MINIMUM_INTERVAL_MS);
        const long long wait = duration_cast<milliseconds>(due - steady_clock::now()).count();
        QTimer::singleShot(static_cast<int>(std::max(0LL, wait)), [state]() { showLatest(state); });
    });
}

void PageRefresher::finish(const std::string& html) {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->finished = true;
    }
    GThread::runOnQtGuiThread([this, &html]() { _state->show(html, true); });
}

}  // namespace SimpleTest
