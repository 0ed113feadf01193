// Crashes of the program thread and of the GUI thread: the scenario program runs as a child process, and the
// report, the status and what the program wrote are checked.
#include "scenarios.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        count++;
    }
    return count;
}

const char* const AFTER_CRASH =
    "after the program: running=0 result=0 console title=scenario_program Console [Terminated]\n";

}  // namespace

struct CrashCase {
    const char* scenario;
    const char* message;
    const char* details;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.scenario;
}

class ProgramThreadCrash : public ::testing::TestWithParam<CrashCase> {};

// The report on standard error, then only the program thread ends: the window keeps the process alive,
// the program thread no longer counts as running, and the console has been told.
TEST_P(ProgramThreadCrash, IsReportedAndEndsOnlyTheProgramThread) {
    const CrashCase& c = GetParam();
    const ChildOutcome outcome = runScenarioWithWindowsThatStay(c.scenario);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find(crashReport(c.message, c.details)), std::string::npos) << outcome.err;
    EXPECT_EQ(occurrences(outcome.err, "*** VELTRAM LIBRARY"), 1) << outcome.err;
    EXPECT_EQ(outcome.out, std::string(AFTER_CRASH) + WINDOW_CLOSE_EXIT);
}

const char* const SEGV_MESSAGE = "A segmentation fault (SIGSEGV) occurred during program execution";
const char* const SEGV_DETAILS =
    "This error indicates your program attempted to dereference a pointer\n"
    "    to an invalid memory address (possibly out of bounds, deallocated, nullptr, ...)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramThreadCrash,
    ::testing::Values(
        CrashCase{"error", "A fatal error was reported:", "boom"},
        CrashCase{"int", "An exception was thrown during program execution", "int exception 42"},
        CrashCase{"double", "An exception was thrown during program execution", "double exception 2.5"},
        CrashCase{"string", "An exception was thrown during program execution", "line one\n    line two"},
        CrashCase{"badthing", "A C++ standard exception was thrown during program execution",
                  "BadThing oops"},
        CrashCase{"foreign", "An unexpected exception was thrown during program execution",
                  "(details of exception unknown)"},
        CrashCase{"noexcept", "A C++ standard exception was thrown during program execution",
                  "BadThing oops"},
        CrashCase{"segv", SEGV_MESSAGE, SEGV_DETAILS}, CrashCase{"recursion", SEGV_MESSAGE, SEGV_DETAILS},
        CrashCase{"sigfpe", "An arithmetic error (SIGFPE) occurred during program execution",
                  "This error happens when dividing by zero or producing numeric overflow"},
        CrashCase{"abort", "An abort error (SIGABRT) was raised during program execution",
                  "This error is raised by system functions that detect corrupt state"},
        CrashCase{"sigill", "A fatal error (signal 4) was received during program execution",
                  "No details were provided about the error"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.scenario); });

// With no window open nothing keeps the process: it ends after the report, and its status tells a script
// that the program crashed.
TEST(Crash, WithNoWindowOpenTheProcessEndsWithStatusOne) {
    const ChildOutcome error = runScenario("error_alone");
    EXPECT_EQ(error.exitCode, 1) << error.err;
    EXPECT_EQ(error.out, "before the crash\n");
    EXPECT_NE(error.err.find(crashReport("A fatal error was reported:", "boom")), std::string::npos)
        << error.err;

    const ChildOutcome fault = runScenario("segv_alone");
    EXPECT_EQ(fault.exitCode, 1) << fault.err;
    EXPECT_NE(fault.err.find(crashReport(SEGV_MESSAGE, SEGV_DETAILS)), std::string::npos) << fault.err;
}

// Standard output and error in one pipe, as in a terminal: the output comes first although its line has no
// end yet, and the process still ends with status 1.
TEST(Crash, OutputWrittenJustBeforeTheCrashComesBeforeTheReport) {
    const CrashCase cases[] = {
        {"error_after_output", "A fatal error was reported:", "boom"},
        {"segv_after_output", SEGV_MESSAGE, SEGV_DETAILS},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        const ChildOutcome outcome = scenarioProcess(c.scenario).withErrorInOutput().run();
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, "written just before the crash" + crashReport(c.message, c.details));
    }
}

TEST(Crash, FaultReportAlsoReachesAReplacedErrorStream) {
    const ChildOutcome outcome = runScenarioWithWindowsThatStay("segv_redirected");
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string report = crashReport(SEGV_MESSAGE, SEGV_DETAILS);
    EXPECT_NE(outcome.err.find(report), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, report + AFTER_CRASH + WINDOW_CLOSE_EXIT);
}

TEST(Crash, SecondFaultAfterAReportEndsTheProcessBySignal) {
    const ChildOutcome outcome = runScenarioWithWindowsThatStay("segv_twice");
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(occurrences(outcome.err, "*** VELTRAM LIBRARY"), 1) << outcome.err;
    EXPECT_EQ(outcome.out, AFTER_CRASH);
}

TEST(Crash, UncaughtErrorOnTheGuiThreadIsReportedThenAbortsKeepingOutput) {
    const ChildOutcome outcome = runScenario("gui_error");
    EXPECT_EQ(outcome.signal, SIGABRT);
    EXPECT_EQ(outcome.out, "written without a line end");
    EXPECT_NE(outcome.err.find(crashReport("A fatal error was reported:", "gui boom")), std::string::npos)
        << outcome.err;
}

TEST(Crash, RunawayRecursionOnTheGuiThreadIsReportedThenEndsTheProcess) {
    const ChildOutcome outcome = runScenario("gui_recursion");
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_NE(outcome.err.find(crashReport(SEGV_MESSAGE, SEGV_DETAILS)), std::string::npos) << outcome.err;
}
