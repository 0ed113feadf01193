// A learner's program with passing and failing tests, run end to end through the library's own main: the
// menu read from standard input, every console line as the runner writes it, and a normal exit. Without a
// display the console reads the process's standard input and echoes each answer it hands to the program.

#include "childprocess.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line of the test declared with the given name in the learner's source.
int lineOf(const std::string& testName) {
    std::istringstream source(readFile(LEARNER_SOURCE));
    std::string line;
    for (int number = 1; std::getline(source, line); number++) {
        if (line.find("SIMPLE_TEST(") == 0 && line.find("\"" + testName + "\"") != std::string::npos) {
            return number;
        }
    }
    ADD_FAILURE() << "no test " << testName;
    return 0;
}

std::string starting(const std::string& location, const std::string& name, const std::string& label) {
    const std::string shown = name.substr(0, 25);
    return "[SimpleTest] starting" + location + shown + std::string(25 - shown.size(), '.') +
           "...  =  " + label + "\n";
}

// The location texts of a test in its type's group and in its file's.
std::string inType(const std::string& type, const std::string& name) {
    return " (" + type + ", learnerprogram.cpp:" + std::to_string(lineOf(name)) + ") ";
}
std::string inFile(const std::string& type, const std::string& name) {
    std::string line = std::to_string(lineOf(name));
    return " (" + type + ", line " + std::string(3 - std::min<size_t>(3, line.size()), ' ') + line + ") ";
}

const std::string kMenu =
    "\nTests are grouped by filename or by type.\nSelect the test groups you wish to run:\n" +
    std::string(40, '-') +
    "\n  0) None\n  1) From Arithmetic\n  2) From Pointers\n  3) From Vector\n  4) From learnerprogram.cpp\n"
    "  5) All of the above\n"
    "Enter your selection: ";

class LearnerProgram : public TempFolderTest {
protected:
    ChildOutcome run(const std::string& input, const std::string& report = "console") {
        return ChildProcess(LEARNER_PROGRAM)
            .set("QT_QPA_PLATFORM", "offscreen")
            .set("LEARNER_REPORT", report)
            .withInput(input)
            .run();
    }
};

TEST_F(LearnerProgram, RunsTheChosenGroupAndListsWhatDidNotPass) {
    const ChildOutcome outcome = run("1\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    const std::string small = "triples a small number";
    const std::string negative = "triples a negative number";
    EXPECT_EQ(outcome.out,
              kMenu + "1\n" + "\n[SimpleTest] ---- Tests from Arithmetic -----\n" +
                  starting(inType("Arithmetic", small), small, "Correct") +
                  starting(inType("Arithmetic", negative), negative, "Incorrect") + "    Line " +
                  std::to_string(lineOf(negative) + 1) +
                  ": EXPECT_EQUAL failed: triple(-2) != -5\n        triple(-2) = -6\n        -5 = -5\n"
                  "You passed 1 of 2 tests. \n\nFailed tests:\nIncorrect" +
                  inType("Arithmetic", negative) + negative + "\n");
}

TEST_F(LearnerProgram, RunsEveryGroupPastAnErrorAndACrashInATest) {
    const ChildOutcome outcome = run("5\n");
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string& out = outcome.out;
    const std::string grows = "grows by one";
    const std::string reads = "reads past its end";
    EXPECT_NE(out.find("\n[SimpleTest] ---- Tests from learnerprogram.cpp -----\n" +
                       starting(inFile("Arithmetic", "triples a small number"), "triples a small number",
                                "Correct")),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(starting(inType("Vector", reads), reads, "Exception") +
                       "    Test failed due to the program triggering an ErrorException.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(starting(inFile("Vector", grows), grows, "Correct") + "    size 1\n"),
              std::string::npos)
        << out;
    const std::string crashes = "follows a pointer to nowhere";
    EXPECT_NE(out.find(starting(inType("Pointers", crashes), crashes, "Exception") +
                       "    Test failed due to the program crashing.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("You passed 4 of 10 tests. \n\nFailed tests:\n"), std::string::npos) << out;
}

// With the result window as well the console lines are the same, and the program ends normally.
TEST_F(LearnerProgram, ReportsTheSameWithTheResultWindow) {
    const ChildOutcome onConsole = run("5\n");
    const ChildOutcome withWindow = run("5\n", "window");
    EXPECT_EQ(withWindow.exitCode, 0);
    EXPECT_EQ(withWindow.err, "");
    EXPECT_EQ(withWindow.out, onConsole.out);
}

TEST_F(LearnerProgram, NoChoiceRunsNothing) {
    const ChildOutcome outcome = run("0\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, kMenu + "0\nNo tests selected.\n\n");
}

}  // namespace
