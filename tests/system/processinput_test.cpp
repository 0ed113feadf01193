// The console's reader of the process's own standard input, which takes the keyboard's place when the
// program runs without windows: a line longer than the input stream takes is skipped as it arrives, with a
// notice, however long it is, and the lines around it still reach the program; an endless input waits for a
// program that reads slowly instead of filling the memory.
#include "scenarios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(ProcessInputReader, SkipsALineOverTheLimitAsItArrivesAndKeepsTheOthers) {
    const std::string notice = "(an input line longer than 4094 characters was skipped)\n";
    struct Case {
        const char* name;
        std::size_t length;
        bool kept;
    };
    const Case cases[] = {
        {"the longest line taken", 4094, true},
        {"one character more", 4095, false},
        {"fifty megabytes", 50u * 1024 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string longLine(c.length, 'x');
        const ChildOutcome outcome = scenarioProcess("echo")
                                         .withInput("first\n" + longLine + "\nlast\n")
                                         .withTimeLimit(std::chrono::seconds(60))
                                         .run();  // a child that hangs is killed and fails the test
        EXPECT_EQ(outcome.exitCode, 0);
        if (c.kept) {
            EXPECT_EQ(outcome.out, "first\nread: first\n" + longLine + "\nread: " + longLine +
                                       "\nlast\nread: last\n\n3 lines, all done!\n");
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_EQ(outcome.out, "first\nread: first\nlast\nread: last\n\n2 lines, all done!\n");
            EXPECT_EQ(outcome.err, notice);
        }
    }
}

TEST(ProcessInputReader, AnEndlessInputWaitsForAProgramThatReadsSlowly) {
    // `yes` writes as fast as the pipe takes it; the program reads five lines over two seconds.
    const ChildOutcome outcome =
        scenarioProcess("readslowly", "/bin/bash")
            .withArguments({"-c", "exec \"$0\" < <(exec yes 2>/dev/null)", SCENARIO_PROGRAM})
            .withTimeLimit(std::chrono::seconds(60))
            .run();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string lines;
    for (int i = 0; i < 5; i++) {
        lines += "y\nread: y\n";
    }
    const std::string grownPrefix = lines + "grew by ";
    ASSERT_EQ(outcome.out.substr(0, grownPrefix.size()), grownPrefix) << outcome.out.substr(0, 400);
    ASSERT_EQ(outcome.out.substr(outcome.out.size() - 4), " MB\n") << outcome.out.substr(0, 400);
    const long grownMegabytes = std::stol(outcome.out.substr(grownPrefix.size()));
    // The lines waiting for the program, the window's text of them and the queue's bookkeeping come to a
    // few megabytes; without the hold on the reader it is hundreds.
    EXPECT_LT(grownMegabytes, 32);
}

}  // namespace
