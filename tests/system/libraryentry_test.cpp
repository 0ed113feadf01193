// The start-up path: the scenario program runs as a child process, on the library's own entry.
#include "libraryentry.h"

#include "scenarios.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

TEST(Entry, ProgramEndsWithStatusZeroWhateverItsMainReturns) {
    const ChildOutcome outcome = runScenario("normal");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "hello from the program\n");
    EXPECT_EQ(outcome.err.find("VELTRAM LIBRARY"), std::string::npos) << outcome.err;
}

TEST(Entry, ProgramEndTellsTheConsoleKeepsItsResultAndWindowsStayOpen) {
    const ChildOutcome outcome = runScenarioWithWindowsThatStay("completed");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(
        outcome.out,
        std::string(
            "after the program: running=0 result=7 console title=scenario_program Console [Completed]\n") +
            WINDOW_CLOSE_EXIT);
}

// A CI job chooses the offscreen platform itself: there too no one could ever close the window.
TEST(Entry, OnTheOffscreenPlatformAUserChoseAWindowLeftOpenDoesNotKeepTheProcessAlive) {
    const ChildOutcome outcome =
        scenarioProcess("leavesawindow").withTimeLimit(std::chrono::seconds(30)).run();  // a hang fails
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "window shown\n");
}

TEST(Entry, ProgramReadsAndWritesTheStandardStreamsToTheEnd) {
    const ChildOutcome outcome = scenarioProcess("echo").withInput("first\nsecond\n").run();
    EXPECT_EQ(outcome.exitCode, 0);
    // The console echoes each line it hands to the program, and the end of the input as a line end.
    EXPECT_EQ(outcome.out, "first\nread: first\nsecond\nread: second\n\n2 lines, all done!\n");
}

TEST(Entry, StartsTheToolkitAndTheProgramThreadBeforeTheProgram) {
    const ChildOutcome outcome = runScenario("startup");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.out.find("gui thread: Qt GUI Thread\n"
                               "application: 1\n"
                               "console enabled: 1\n"
                               "program thread: Student main()\n"
                               "handlers: 1\n"
                               "program name: " SCENARIO_PROGRAM "\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("handlers after switching off: 0, original back: 1\n"
                               "initialized twice, still: " SCENARIO_PROGRAM "\n"),
              std::string::npos)
        << outcome.out;
}

TEST(Entry, LeavesAnApplicationBundleForTheFolderThatHoldsIt) {
    char folderTemplate[] = "/tmp/veltram-bundle-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const ChildOutcome outcome =
        scenarioProcess("startup").withArgument0(folder + "/Demo.app/Contents/MacOS/Demo").run();
    rmdir(folder.c_str());
    EXPECT_NE(outcome.out.find("cwd: " + folder + "\n"), std::string::npos) << outcome.out;

    // A bundle folder that cannot be entered leaves the program where it was started, without a word.
    char here[4096] = "";
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    const ChildOutcome missing =
        scenarioProcess("startup").withArgument0(folder + "/gone/Demo.app/Contents/MacOS/Demo").run();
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
    EXPECT_EQ(rmdir(folder.c_str()), 0) << "something was created in " << folder;
}

// A program started where there is no display, as over ssh or in a CI job: the display variables removed.
class WithoutADisplay : public TempFolderTest {
protected:
    ChildProcess scenarioWithout(const std::string& scenario, const std::vector<std::string>& names) {
        ChildProcess child = scenarioProcess(scenario);
        for (const std::string& name : names) {
            child.unset(name);
        }
        return child;
    }

    // What the temporary folder (TMPDIR) holds besides the fixture's own.
    std::vector<std::string> leftInTheTemporaryFolder() {
        std::vector<std::string> names;
        if (DIR* folder = opendir(tmp.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") {
                    names.push_back(entry->d_name);
                }
            }
            closedir(folder);
        }
        return names;
    }
};

TEST_F(WithoutADisplay, RunsOffscreenWithOneLineAndAPrivateRuntimeFolder) {
    const ChildOutcome outcome =
        scenarioWithout("normal", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}).run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "hello from the program\n");
    EXPECT_EQ(outcome.err, NO_DISPLAY_NOTICE);

    // The runtime folder is the run's own, only its user may enter it, and it is gone after the run.
    const ChildOutcome folder = scenarioWithout("runtimefolder", {"XDG_RUNTIME_DIR"}).run();
    EXPECT_EQ(folder.exitCode, 0);
    EXPECT_EQ(folder.err, "");
    EXPECT_EQ(folder.out.rfind("runtime folder " + tmp + "/veltram-runtime-", 0), 0u) << folder.out;
    EXPECT_NE(folder.out.find(" mode 700\n"), std::string::npos) << folder.out;
    EXPECT_EQ(leftInTheTemporaryFolder(), std::vector<std::string>());
}

// Nobody could close a window that cannot be seen: the program's end is the end of the process.
TEST_F(WithoutADisplay, AWindowLeftOpenDoesNotKeepTheProcessAlive) {
    const ChildOutcome outcome =
        scenarioWithout("leavesawindow", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            .withTimeLimit(std::chrono::seconds(30))
            .run();  // a child that hangs is killed and fails the test
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "window shown\n");
}

// Every window and dialog asks the window system for things the offscreen platform ignores, each time with a
// warning and its stack; the user has been told once that there are no windows. Other messages still come.
TEST_F(WithoutADisplay, WindowsAndDialogsAddNothingToTheNoticeButOtherToolkitMessagesCome) {
    const ChildOutcome outcome =
        scenarioWithout("windowdialogwarning", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}).run();
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string own = std::string(NO_DISPLAY_NOTICE) +
                            "Qt internal warning: a warning of the program's own\n"
                            "  - pid: ";
    EXPECT_EQ(outcome.err.rfind(own, 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.err.find("does not support"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("Qt internal warning", own.size()), std::string::npos) << outcome.err;
}

TEST_F(WithoutADisplay, ADisplayThatCannotBeOpenedGivesOneLineAndStatusOne) {
    const ChildOutcome outcome =
        scenarioWithout("normal", {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            .set("DISPLAY", ":9999")
            .run();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");  // the program never started
    EXPECT_EQ(outcome.err.rfind("Cannot start the toolkit (DISPLAY=:9999): ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("Set DISPLAY to a display that is running, or unset DISPLAY"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(leftInTheTemporaryFolder(), std::vector<std::string>());
}
