// Runs the scenario program as a child process and checks what it writes and how it ends.
#include "libraryentry.h"

#include "../system/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Most tests name a scenario, let runScenario play it in a new child process, and compare the exit
// status or signal and the two captured streams with the exact text expected. Since each run is a
// separate process, a crash or a changed setting in one cannot leak into the next. Expected crash
// text is built by crashReport, so the frame of a report is written down once. The bundle rule and
// the installed location are the exceptions: they call the library directly inside the test
// process.
extern char** environ;

namespace {

// Exactly one of the two numbers is meaningful after a run: a normal exit fills exitCode and
// leaves signal at 0, a fatal signal does the reverse. If the child could not be started, both
// keep their defaults.
struct Outcome {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Starts the program with the scenario (and argv[0], when given) and collects everything until it ends;
// a child still running after a minute is killed, so a hang shows as a failure.
Outcome runScenario(const std::string& scenario, const std::string& programName = SCENARIO_PROGRAM,
                    const std::string& input = "") {
    // Crashes that end the process must not leave core files behind.
    const rlimit noCore{0, 0};
    // The limit is set on the test process itself and inherited by the child, so it stays in force
    // for the tests that follow.
    setrlimit(RLIMIT_CORE, &noCore);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        const std::string variable = *entry;
        // rfind with position 0 matches only at the very start, so this is a prefix test.
        // Inherited values of these two variables are dropped because a second entry of the same
        // name would leave it open which one the child reads.
        if (variable.rfind("ASAN_OPTIONS=", 0) != 0 && variable.rfind("VELTRAM_SCENARIO=", 0) != 0) {
            environment.push_back(variable);
        }
    }
    environment.push_back("VELTRAM_SCENARIO=" + scenario);
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    // The program installs its own fault handlers and ends with threads still running.
    environment.push_back(
        "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:"
        "use_sigaltstack=0:allow_user_segv_handler=1:detect_stack_use_after_return=0");
    // These pointers lead into the strings of environment, so nothing may be added to that vector
    // from here until the child has been spawned. The list has to end with a null pointer.
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // argv needs writable characters, hence the copy. The name is only what the child sees as
    // argv[0]; the file executed is SCENARIO_PROGRAM in any case, so a test can pass a path that
    // does not exist.
    std::string name = programName;
    char* argv[] = {name.data(), nullptr};

    // The input is small enough for the pipe's buffer, so it is written whole before the child starts.
    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child. The copies made by dup2 do not
    // carry the flag, so the child holds the pipes only as its descriptors 0, 1 and 2.
    EXPECT_EQ(pipe2(inPipe, O_CLOEXEC), 0);
    EXPECT_EQ(write(inPipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // With the writing end closed, the child reads the input and then meets its end; an empty
    // input is at its end at once.
    close(inPipe[1]);
    EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, SCENARIO_PROGRAM, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copies of the writing ends. While it held one, the pipe would
    // still have a writer, read would never return 0, and the loop below would run until the
    // deadline.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome outcome;
    // posix_spawn returns the error number instead of setting errno. There is no child to wait for
    // here, so only the reading ends are left to close.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << SCENARIO_PROGRAM << ": " << std::strerror(spawned);
        close(outPipe[0]);
        close(errPipe[0]);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Entry i of fds feeds entry i of sinks. Both pipes are watched together because a child that
    // fills one pipe blocks, and would never finish if the test were waiting on the other.
    pollfd fds[] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "scenario " << scenario << " did not end";
            kill(child, SIGKILL);
            break;
        }
        // The wait is at most 100 ms, so the deadline is checked even when the child writes
        // nothing. A timeout and an interrupted call both just start another turn.
        if (poll(fds, 2, 100) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; i++) {
            // When the writer is gone and the pipe is empty, poll may report only POLLHUP, so that
            // has to lead to a read as well. Remaining data is still taken in pieces of up to 4096
            // bytes before read returns 0.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
                if (got > 0) {
                    sinks[i]->append(buffer, static_cast<size_t>(got));
                } else {
                    close(fds[i].fd);
                    // poll ignores an entry with a negative descriptor, so the finished stream
                    // stops waking the loop while the other is still read.
                    fds[i].fd = -1;
                    open--;
                }
            }
        }
    }
    // After an ordinary end both entries are already -1; this closes what the deadline left open.
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    int status = 0;
    // Collects the child in both cases, so no zombie remains. A child killed at the deadline shows
    // up with signal SIGKILL.
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

// Only the first line of details is indented here. Further lines must bring their own four spaces,
// as in "line one\n    line two" for a thrown string of two lines.
std::string crashReport(const std::string& message, const std::string& details) {
    return "\n*** VELTRAM LIBRARY\n"
           "*** The scenario_program program has terminated unexpectedly (crashed)\n"
           "*** " +
           message + "\n\n    " + details +
           "\n\n*** To get more information about a program crash,\n"
           "*** run your program again under the debugger.\n\n";
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // separately.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        count++;
    }
    return count;
}

const char* const WINDOW_CLOSE_EXIT = "\n\n[Program exiting due to window close event]\n";
// The result is 0 because the crashed program never returned one.
const char* const AFTER_CRASH = "after the program: running=0 result=0 console title= [Terminated]\n";

}  // namespace

// The scenario returns 7, which must not become the process's status. Standard error is searched
// only for a crash report, so other messages there do not fail the test.
TEST(Entry, ProgramEndsWithStatusZeroWhateverItsMainReturns) {
    const Outcome outcome = runScenario("normal");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "hello from the program\n");
    EXPECT_EQ(outcome.err.find("VELTRAM LIBRARY"), std::string::npos) << outcome.err;
}

// Here the 7 is still readable from the thread object after the thread has ended, while the
// scenario's own exit code 106 turns into status 0.
TEST(Entry, ProgramEndTellsTheConsoleKeepsItsResultAndWindowsStayOpen) {
    const Outcome outcome = runScenario("completed");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, std::string("after the program: running=0 result=7 console title= [Completed]\n") +
                               WINDOW_CLOSE_EXIT);
}

TEST(Entry, ProgramReadsAndWritesTheStandardStreamsToTheEnd) {
    const Outcome outcome = runScenario("echo", SCENARIO_PROGRAM, "first\nsecond\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "read: first\nread: second\n2 lines, all done!\n");
}

TEST(Entry, StartsTheToolkitAndTheProgramThreadBeforeTheProgram) {
    const Outcome outcome = runScenario("startup");
    EXPECT_EQ(outcome.exitCode, 0);
    // The scenario prints the working folder next; it is left out because it depends on where the
    // tests are started.
    EXPECT_NE(outcome.out.find("gui thread: Qt GUI Thread\n"
                               "application: 1\n"
                               "console enabled: 1\n"
                               "program thread: Student main()\n"
                               "handlers: 1\n"
                               "program name: " SCENARIO_PROGRAM "\n"),
              std::string::npos)
        << outcome.out;
    // The scenario switches the handlers on a second time before switching them off. "original
    // back: 1" shows that the second time did not overwrite the remembered handler with the
    // library's own.
    EXPECT_NE(outcome.out.find("handlers after switching off: 0, original back: 1\n"
                               "initialized twice, still: " SCENARIO_PROGRAM "\n"),
              std::string::npos)
        << outcome.out;
}

TEST(Entry, LeavesAnApplicationBundleForTheFolderThatHoldsIt) {
    char folderTemplate[] = "/tmp/veltram-bundle-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const Outcome outcome = runScenario("startup", folder + "/Demo.app/Contents/MacOS/Demo");
    // Demo.app is never created, only named in argv[0], so the folder is still empty and can be
    // removed. The next run relies on it being gone.
    rmdir(folder.c_str());
    EXPECT_NE(outcome.out.find("cwd: " + folder + "\n"), std::string::npos) << outcome.out;

    // A bundle folder that cannot be entered leaves the program where it was started, without a word.
    char here[4096] = "";
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    const Outcome missing = runScenario("startup", folder + "/gone/Demo.app/Contents/MacOS/Demo");
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_NE(missing.out.find("cwd: " + std::string(here) + "\n"), std::string::npos) << missing.out;
}

TEST(Entry, BundleFolderRule) {
    struct Case {
        const char* path;
        const char* want;  // null: stay where started
    };
    const Case cases[] = {
        {"/Applications/Demo.app/Contents/MacOS/Demo", "/Applications"},
        {"/Demo.app/Contents/MacOS/Demo", nullptr},  // a "/" at position 0 is never taken
        {"Demo.app/Contents/MacOS/Demo", nullptr},
        {"/A/B.app/Contents/C.app/Contents/x", "/A"},  // only the first match counts
        {".app/Contents/x", nullptr},
        {"x/.app/Contents/y", "x"},
        {"/usr/bin/program", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::string> folder = veltramlib::bundleParentDirectory(c.path);
        if (c.want == nullptr) {
            EXPECT_FALSE(folder.has_value());
        } else {
            // value_or turns a missing folder into a readable mismatch instead of an exception
            // that would cut the table short.
            EXPECT_EQ(folder.value_or("(none)"), c.want);
        }
    }
}

TEST(Entry, InstalledLocationFollowsTheGenericDataFolderAndCreatesNothing) {
    char folderTemplate[] = "/tmp/veltram-data-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", folder);
    EXPECT_EQ(installed_location(), folder + "/dx417");
    // rmdir succeeds only on an empty folder, so it is the check and the clean-up in one.
    EXPECT_EQ(rmdir(folder.c_str()), 0) << "something was created in " << folder;
}

TEST(Exit, WindowCloseCodeBecomesStatusZeroWithItsNotice) {
    const Outcome outcome = runScenario("exit106");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, WINDOW_CLOSE_EXIT);
}

TEST(Exit, EnabledExitEndsWithTheStatusAndFlushesOutput) {
    const Outcome outcome = runScenario("exit3");
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.out, "written without a line end");
}

TEST(Exit, DisabledExitRaisesInstead) {
    const Outcome outcome = runScenario("exitdisabled");
    EXPECT_EQ(outcome.exitCode, 0);
    // The brackets come from the scenario. The message ends with a line end of its own, which puts
    // the closing bracket on a separate line.
    EXPECT_EQ(outcome.out,
              "[Program tried to call exit(3) to quit. \n"
              "*** This function has been disabled; main should end through \n"
              "*** normal program control flow.\n]\n");
}

struct CrashCase {
    const char* scenario;
    const char* message;
    const char* details;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CrashCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.scenario;
}

class ProgramThreadCrash : public ::testing::TestWithParam<CrashCase> {};

// The report on standard error, then only the program thread ends: the window keeps the process alive,
// the program thread no longer counts as running, and the console has been told.
TEST_P(ProgramThreadCrash, IsReportedAndEndsOnlyTheProgramThread) {
    const CrashCase& c = GetParam();
    const Outcome outcome = runScenario(c.scenario);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find(crashReport(c.message, c.details)), std::string::npos) << outcome.err;
    // The search above would also pass if the report were written twice; the count rules that out.
    EXPECT_EQ(occurrences(outcome.err, "*** VELTRAM LIBRARY"), 1) << outcome.err;
    EXPECT_EQ(outcome.out, std::string(AFTER_CRASH) + WINDOW_CLOSE_EXIT);
}

const char* const SEGV_MESSAGE = "A segmentation fault (SIGSEGV) occurred during program execution";
const char* const SEGV_DETAILS =
    "This error indicates your program attempted to dereference a pointer\n"
    "    to an invalid memory address (possibly out of bounds, deallocated, nullptr, ...)";

// A runaway recursion overflows the stack, which arrives as the same signal as a bad pointer, so
// both cases share one text. The scenario also serves as the test's name, so it must be unique and
// made of letters, digits and underscores.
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
    const Outcome error = runScenario("error_alone");
    EXPECT_EQ(error.exitCode, 1) << error.err;
    EXPECT_EQ(error.out, "before the crash\n");
    EXPECT_NE(error.err.find(crashReport("A fatal error was reported:", "boom")), std::string::npos)
        << error.err;

    const Outcome fault = runScenario("segv_alone");
    EXPECT_EQ(fault.exitCode, 1) << fault.err;
    EXPECT_NE(fault.err.find(crashReport(SEGV_MESSAGE, SEGV_DETAILS)), std::string::npos) << fault.err;
}

TEST(Crash, FaultReportAlsoReachesAReplacedErrorStream) {
    const Outcome outcome = runScenario("segv_redirected");
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string report = crashReport(SEGV_MESSAGE, SEGV_DETAILS);
    EXPECT_NE(outcome.err.find(report), std::string::npos) << outcome.err;
    // The report comes first because the scenario's timer waits for the program thread to stop
    // before it prints.
    EXPECT_EQ(outcome.out, report + AFTER_CRASH + WINDOW_CLOSE_EXIT);
}

TEST(Crash, SecondFaultAfterAReportEndsTheProcessBySignal) {
    const Outcome outcome = runScenario("segv_twice");
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(occurrences(outcome.err, "*** VELTRAM LIBRARY"), 1) << outcome.err;
    // The second fault happens on the GUI thread right after the timer's line, before exitGraphics
    // is reached, so the window-close notice is missing.
    EXPECT_EQ(outcome.out, AFTER_CRASH);
}

TEST(Crash, UncaughtErrorOnTheGuiThreadIsReportedThenAbortsKeepingOutput) {
    const Outcome outcome = runScenario("gui_error");
    EXPECT_EQ(outcome.signal, SIGABRT);
    // The scenario neither ends nor flushes this line, and an abort does not flush streams by
    // itself, so seeing it shows that it was written out before the end.
    EXPECT_EQ(outcome.out, "written without a line end");
    EXPECT_NE(outcome.err.find(crashReport("A fatal error was reported:", "gui boom")), std::string::npos)
        << outcome.err;
}

TEST(Crash, RunawayRecursionOnTheGuiThreadIsReportedThenEndsTheProcess) {
    const Outcome outcome = runScenario("gui_recursion");
    // The recursion runs before the scenario's call to error, which is therefore never reached;
    // hence SIGSEGV here and not the SIGABRT of an uncaught error.
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_NE(outcome.err.find(crashReport(SEGV_MESSAGE, SEGV_DETAILS)), std::string::npos) << outcome.err;
}
