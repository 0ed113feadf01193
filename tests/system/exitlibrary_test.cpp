// The exit replacement and exitGraphics's window-close code, in the scenario program run as a child process.
#include "scenarios.h"

#include <gtest/gtest.h>

#include <string>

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
