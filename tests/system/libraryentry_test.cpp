// The start-up path: the scenario program runs as a child process, on the library's own entry.
#include "libraryentry.h"

#include "scenarios.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unistd.h>

TEST(Entry, ProgramEndsWithStatusZeroWhateverItsMainReturns) {
    const ChildOutcome outcome = runScenario("normal");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "hello from the program\n");
    EXPECT_EQ(outcome.err.find("VELTRAM LIBRARY"), std::string::npos) << outcome.err;
}

TEST(Entry, ProgramEndTellsTheConsoleKeepsItsResultAndWindowsStayOpen) {
    const ChildOutcome outcome = runScenario("completed");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, std::string("after the program: running=0 result=7 console title= [Completed]\n") +
                               WINDOW_CLOSE_EXIT);
}

TEST(Entry, ProgramReadsAndWritesTheStandardStreamsToTheEnd) {
    const ChildOutcome outcome = scenarioProcess("echo").withInput("first\nsecond\n").run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "read: first\nread: second\n2 lines, all done!\n");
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
