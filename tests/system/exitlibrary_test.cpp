// The exit replacement, exitGraphics's window-close code and a program's end by return or by its own exit(),
// in the scenario program run as a child process.
#include "scenarios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

TEST(Exit, WindowCloseCodeBecomesStatusZeroWithItsNotice) {
    const ChildOutcome outcome = runScenario("exit106");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, WINDOW_CLOSE_EXIT);
}

TEST(Exit, EnabledExitEndsWithTheStatusAndFlushesOutput) {
    const ChildOutcome outcome = runScenario("exit3");
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.out, "written without a line end");
}

TEST(Exit, DisabledExitRaisesInstead) {
    const ChildOutcome outcome = runScenario("exitdisabled");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out,
              "[Program tried to call exit(3) to quit. \n"
              "*** This function has been disabled; main should end through \n"
              "*** normal program control flow.\n]\n");
}

// The toolkit keeps data for each thread that has used it, and takes it down as the thread ends: that must
// be over before the process's statics go, or it finds them gone.
TEST(ProcessEnd, WaitsForTheEndedProgramThreadBeforeTheExitHandlersRun) {
    const ChildOutcome outcome = runScenario("slowthreadend");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "program thread gone\nexit handlers\n");
}

// A learner's program says goodbye, with a window open or not, and then returns or calls exit() itself,
// without a display or on the offscreen platform a CI job chooses. Each way the process ends by itself with
// the documented status, the goodbye is on the terminal and in the console's transcript, and standard error
// holds nothing but the notice of a run without a display. The faults this guards against (a crash as the
// statics go, a stray toolkit line, a window that never lets the process end) came in some runs only, so
// every case runs a few times.
struct ProgramEndCase {
    const char* scenario;
    int status;
};

enum class Platform { ChosenByTheLibrary, ChosenByTheUser };

void PrintTo(const ProgramEndCase& c, std::ostream* out) {
    *out << c.scenario;
}

void PrintTo(Platform platform, std::ostream* out) {
    *out << (platform == Platform::ChosenByTheLibrary ? "without a display" : "offscreen");
}

class ProgramEnd : public ::testing::TestWithParam<std::tuple<ProgramEndCase, Platform>> {};

// A standard error text read as the toolkit's messages (their first lines, without the pattern's lead) and
// the lines that belong to none of them.
struct ErrorStream {
    std::vector<std::string> toolkitMessages;
    std::vector<std::string> otherLines;
};

ErrorStream readErrorStream(const std::string& text) {
    const std::string lead = "Qt internal warning: ";
    ErrorStream stream;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(lead, 0) == 0) {
            stream.toolkitMessages.push_back(line.substr(lead.size()));
        } else if (stream.toolkitMessages.empty() ||
                   (line.rfind("  - ", 0) != 0 && line.rfind("      ", 0) != 0)) {
            stream.otherLines.push_back(line);
        }
    }
    return stream;
}

TEST_P(ProgramEnd, EndsWithItsStatusAndItsOutputAndNothingElse) {
    const auto& [c, platform] = GetParam();
    ChildProcess child = scenarioProcess(c.scenario).withTimeLimit(std::chrono::seconds(20));
    if (platform == Platform::ChosenByTheLibrary) {
        child.unset("DISPLAY").unset("WAYLAND_DISPLAY").unset("QT_QPA_PLATFORM");
    }
    const int runs = 5;
    for (int run = 1; run <= runs; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ChildOutcome outcome = child.run();
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exitCode, c.status);
        EXPECT_EQ(outcome.out, "Goodbye!\n[transcript: Goodbye!\n]\n");
        if (platform == Platform::ChosenByTheLibrary) {
            EXPECT_EQ(outcome.err, NO_DISPLAY_NOTICE);
        } else {
            // A platform the user chose says what it ignores, as it always does; nothing else may come.
            const ErrorStream err = readErrorStream(outcome.err);
            EXPECT_EQ(err.otherLines, std::vector<std::string>()) << outcome.err;
            for (const std::string& message : err.toolkitMessages) {
                EXPECT_EQ(message.rfind("This plugin does not support ", 0), 0u) << outcome.err;
            }
        }
        if (HasFailure()) {
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramEnd,
    ::testing::Combine(::testing::Values(ProgramEndCase{"goodbye", 0}, ProgramEndCase{"goodbye_exit0", 0},
                                         ProgramEndCase{"goodbye_exit3", 3},
                                         ProgramEndCase{"goodbye_window", 0},
                                         ProgramEndCase{"goodbye_window_exit0", 0},
                                         ProgramEndCase{"goodbye_window_exit3", 3}),
                       ::testing::Values(Platform::ChosenByTheLibrary, Platform::ChosenByTheUser)),
    [](const ::testing::TestParamInfo<ProgramEnd::ParamType>& info) {
        return std::string(std::get<0>(info.param).scenario) +
               (std::get<1>(info.param) == Platform::ChosenByTheLibrary ? "_WithoutADisplay" : "_Offscreen");
    });
