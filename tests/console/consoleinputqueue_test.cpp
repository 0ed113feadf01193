// The console's input lines without the window: the order lines reach the program, waiting for one, the end
// of input, the history, and the finding and reading of input scripts.
#include "consoleinputqueue.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

// Script lines overtake typed ones even when the typed ones came first, and loading a script drops
// what was left of the one before.
TEST(ConsoleInputQueue, GivesScriptLinesFirstOnePerReadAndKeepsTypedLinesBehindThem) {
    ConsoleInputQueue queue;
    queue.enterLine("typed");
    queue.enterLine("");
    queue.loadScript({"s1", "s2"});
    queue.loadScript({"s3"});  // replaces the unread script lines, not the typed ones
    struct Want {
        const char* line;
        bool fromScript;
    };
    // Exactly three lines are waiting, so none of these reads blocks; the empty typed line is
    // delivered like any other.
    for (const Want& want : {Want{"s3", true}, Want{"typed", false}, Want{"", false}}) {
        const ConsoleInputQueue::TakenLine taken = queue.takeLine();
        EXPECT_EQ(taken.line, want.line);
        EXPECT_EQ(taken.fromScript, want.fromScript);
        EXPECT_FALSE(taken.inputEnded);
    }
    EXPECT_FALSE(queue.hasScript());
}

TEST(ConsoleInputQueue, AWaitingReadWakesForALineAndForTheEndOfInput) {
    // The queue is declared before the future so that it is destroyed after it: the destructor of
    // a future from std::async waits for its task, which still uses the queue. A read that never
    // wakes therefore hangs the test.
    ConsoleInputQueue queue;
    auto pending = std::async(std::launch::async, [&queue]() { return queue.takeLine(); });
    // A timeout shows that the read is really waiting, not returning an empty line at once.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    queue.enterLine("late");
    EXPECT_EQ(pending.get().line, "late");

    pending = std::async(std::launch::async, [&queue]() { return queue.takeLine(); });
    // This may run before or after the other thread reaches takeLine; both orders have to report
    // the end of input.
    queue.endInput();
    EXPECT_TRUE(pending.get().inputEnded);
    // Sticky: a line entered afterwards never reaches the program.
    queue.enterLine("after");
    EXPECT_TRUE(queue.takeLine().inputEnded);
}

TEST(ConsoleInputQueue, LinesEnteredBeforeTheEndOfInputAreReadFirst) {
    ConsoleInputQueue queue;
    queue.enterLine("first");
    queue.enterLine("");
    queue.endInput();
    EXPECT_EQ(queue.takeLine().line, "first");
    // An empty line and the end of input carry the same text, so inputEnded is what tells them
    // apart.
    const ConsoleInputQueue::TakenLine empty = queue.takeLine();
    EXPECT_EQ(empty.line, "");
    EXPECT_FALSE(empty.inputEnded);
    EXPECT_TRUE(queue.takeLine().inputEnded);
}

TEST(ConsoleInputQueue, AShutDownEndsAPendingRead) {
    ConsoleInputQueue queue;
    auto pending = std::async(std::launch::async, [&queue]() { return queue.takeLine(); });
    // As with endInput, the call may come before the read has begun, so the shutdown has to be
    // remembered and not just signalled.
    queue.shutDown();
    const ConsoleInputQueue::TakenLine taken = pending.get();
    EXPECT_TRUE(taken.inputEnded);
    EXPECT_EQ(taken.line, "");
}

TEST(ConsoleInputQueue, HistoryStepsStayBetweenMinusOneAndTheEnd) {
    ConsoleInputQueue queue;
    EXPECT_EQ(queue.stepHistory(-1), "");
    queue.enterLine("one");
    queue.enterLine("two");
    // With two entries the index starts at 2, past the end. Going back it passes 1 and 0 to -1 and
    // stays there; going forward it returns to 2 and stays. Both outer positions give an empty
    // text.
    const std::pair<int, const char*> steps[] = {{-1, "two"}, {-1, "one"}, {-1, ""}, {-1, ""},
                                                 {+1, "one"}, {+1, "two"}, {+1, ""}, {+1, ""}};
    for (const auto& step : steps) {
        EXPECT_EQ(queue.stepHistory(step.first), step.second);
    }
    // Entering a line puts the index past the end again.
    queue.enterLine("three");
    // The index was 2 before the new entry. Without the reset to 3, stepping back would give
    // "two".
    EXPECT_EQ(queue.stepHistory(-1), "three");
}

class InputScripts : public TempFolderTest {};

TEST_F(InputScripts, LoadsARegularFileAndRefusesWhatWouldBlockOrCannotBeRead) {
    // Blank lines are kept, and the last line counts even without a newline.
    writeFile("script.txt", "first\n\nthird");
    const InputScript script = readInputScript("script.txt");
    EXPECT_EQ(script.status, InputScript::LOADED);
    EXPECT_EQ(elementsOf(script.lines), (std::vector<std::string>{"first", "", "third"}));

    EXPECT_EQ(readInputScript("").status, InputScript::NOT_FOUND);
    EXPECT_EQ(readInputScript("nosuch.txt").status, InputScript::NOT_FOUND);

    ASSERT_EQ(mkdir("folder", 0700), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so this case would hang
    // if the reader opened it like a plain file.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    // The line of 4095 characters is too long for a script. The valid "ok" before it must not be
    // handed over either: a refused script yields no lines.
    writeFile("long.txt", "ok\n" + std::string(4095, 'x') + "\n");
    for (const char* refused : {"folder", "fifo", "long.txt"}) {
        SCOPED_TRACE(refused);
        const InputScript outcome = readInputScript(refused);
        EXPECT_EQ(outcome.status, InputScript::REFUSED);
        EXPECT_NE(outcome.problem.find(refused), std::string::npos) << outcome.problem;
        EXPECT_TRUE(outcome.lines.isEmpty());
    }
    {
        std::ofstream big("big.txt", std::ios::binary);
        // Newlines alone make each line empty, so the total size is the reason for refusal, not a
        // long line.
        big << std::string(MAX_INPUT_SCRIPT_BYTES + 1, '\n');
    }
    EXPECT_EQ(readInputScript("big.txt").status, InputScript::REFUSED);
    if (getuid() != 0) {  // root reads any file
        writeFile("locked.txt", "x\n");
        ASSERT_EQ(chmod("locked.txt", 0), 0);
        EXPECT_EQ(readInputScript("locked.txt").status, InputScript::UNREADABLE);
    }
}

TEST_F(InputScripts, FindsNumberedFilesByContainmentInSortedFolders) {
    ASSERT_EQ(mkdir("input", 0700), 0);
    ASSERT_EQ(mkdir("output", 0700), 0);
    writeFile("input/input-12.txt", "");
    writeFile("input/input-2.txt", "");
    writeFile("input/notes.md", "");
    writeFile("output/expected-output-1.txt", "");
    // The script and the expected output are looked up separately, so either may be found without
    // the other, as number 2 shows.
    NumberedScriptFiles one = findNumberedScriptFiles(1);
    // "input-12" contains "input-1": the first match in sorted order is taken.
    EXPECT_EQ(one.inputScript, "./input/input-12.txt");
    EXPECT_EQ(one.expectedOutput, "./output/expected-output-1.txt");
    NumberedScriptFiles two = findNumberedScriptFiles(2);
    EXPECT_EQ(two.inputScript, "./input/input-2.txt");
    EXPECT_EQ(two.expectedOutput, "");
    writeFile("input-3.txt", "");
    // A script lying directly in the current folder is found as well, with no input folder in its
    // path.
    EXPECT_EQ(findNumberedScriptFiles(3).inputScript, "./input-3.txt");
    EXPECT_EQ(findNumberedScriptFiles(4).inputScript, "");
}

}  // namespace
