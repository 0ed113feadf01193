// The word-count program end to end: the built executable runs as a child process in a temporary folder
// with a scripted standard input, and its whole standard output is compared byte for byte.

#include "childprocess.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kWelcome =
    "Welcome to the world's most unique program! (Ha \xE2\x80\x93 get it?)\n"
    "This program leverages the power of ADTs to find the number of \n"
    "unique words contained within a file!\n"
    "Sit back and watch the power of ADTs at work!\n"
    "\n";
const std::string kPrompt = "Please enter the filename you would like to process: ";
const std::string kCannotOpen = "Could not open file, please enter another filename.\n";
const std::string kDone = "All done!\n";

// What one counted file prints after the prompt: the unique-word count and the listed entries.
std::string report(int uniqueWords, const std::vector<std::pair<std::string, int>>& entries) {
    std::string text = "That file contained " + std::to_string(uniqueWords) +
                       " unique words. Wow!\n\n"
                       "Here are the word counts for the first 10 words (alphabetically) in the file: \n";
    for (const auto& entry : entries) {
        text += entry.first + ": " + std::to_string(entry.second) + "\n\n";
    }
    return text;
}

class WordCountProgram : public TempFolderTest {
protected:
    // Runs the program in the test's folder with the given standard input on the given toolkit platform;
    // answers its standard output and expects a normal exit with status 0 and nothing on standard error.
    std::string run(const std::string& input, const char* platform = "offscreen") {
        const ChildOutcome outcome =
            ChildProcess(WORDCOUNT_PATH).set("QT_QPA_PLATFORM", platform).withInput(input).run();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        return outcome.out;
    }
};

TEST_F(WordCountProgram, CountsTheExampleAfterAMissingFile) {
    writeFile("words.txt", "beta alpha Gamma beta delta epsilon zeta eta theta iota kappa\n");
    const std::string want =
        kWelcome + kPrompt + kCannotOpen + kPrompt +
        "That file contained 10 unique words. Wow!\n"
        "\n"
        "Here are the word counts for the first 10 words (alphabetically) in the file: \n"
        "Gamma: 1\n\nalpha: 1\n\nbeta: 2\n\ndelta: 1\n\nepsilon: 1\n\n"
        "eta: 1\n\niota: 1\n\nkappa: 1\n\ntheta: 1\n\nzeta: 1\n\n" +
        kPrompt + kDone;
    EXPECT_EQ(run("nosuch.txt\nwords.txt\n\n"), want);
}

TEST_F(WordCountProgram, EndsAtAnEmptyNameOrTheEndOfInput) {
    EXPECT_EQ(run("\n"), kWelcome + kPrompt + kDone);
    EXPECT_EQ(run(""), kWelcome + kPrompt + kDone);
    writeFile("one.txt", "word\n");
    // The last name has no line end and is still read; then the input ends.
    EXPECT_EQ(run("one.txt"), kWelcome + kPrompt + report(1, {{"word", 1}}) + kPrompt + kDone);
}

// The way a user starts it: on a real X server (the test command provides one), where the program must
// still end by itself once its dialogue is over and no window is open.
TEST_F(WordCountProgram, RunsToTheEndOnARealDisplay) {
    const char* display = getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X server";
    }
    writeFile("one.txt", "word word\n");
    EXPECT_EQ(run("one.txt\n\n", "xcb"), kWelcome + kPrompt + report(1, {{"word", 2}}) + kPrompt + kDone);
}

TEST_F(WordCountProgram, CountsWordsBetweenSingleBlanks) {
    struct Case {
        const char* label;
        const char* contents;
        std::string want;
    };
    const Case cases[] = {
        // Repeats across lines; "b " adds nothing after its blank; a doubled blank and a line of one blank
        // add the empty word to the set but not to the counts; k is the eleventh word and not listed.
        {"gaps", "k j i h g f e d c b  a\nb \n \n",
         report(12, {{"a", 1},
                     {"b", 2},
                     {"c", 1},
                     {"d", 1},
                     {"e", 1},
                     {"f", 1},
                     {"g", 1},
                     {"h", 1},
                     {"i", 1},
                     {"j", 1}})},
        // Capitals sort first; case makes two words.
        {"case", "zebra apple Zebra Apple b c d e f g h\nApple apple\n",
         report(11, {{"Apple", 2},
                     {"Zebra", 1},
                     {"apple", 2},
                     {"b", 1},
                     {"c", 1},
                     {"d", 1},
                     {"e", 1},
                     {"f", 1},
                     {"g", 1},
                     {"h", 1}})},
        // The carriage return stays on the last word of each line.
        {"crlf", "one two\r\ntwo one\r\n", report(4, {{"one", 1}, {"one\r", 1}, {"two", 1}, {"two\r", 1}})},
        // Leading blank, tab inside a word, punctuation attached.
        {"blanks", " x\ty x, x\n", report(4, {{"x", 1}, {"x\ty", 1}, {"x,", 1}})},
        {"empty", "", report(0, {})},
        {"blank line only", " \n", report(1, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("input.txt", c.contents);
        EXPECT_EQ(run("input.txt\n\n"), kWelcome + kPrompt + c.want + kPrompt + kDone);
    }
}

TEST_F(WordCountProgram, ExpandsNamesAndRefusesWhatCannotBeOpened) {
    writeFile(home + "/h.txt", "home home\n");
    ASSERT_EQ(mkdir("folder", 0700), 0);
    EXPECT_EQ(run("~/h.txt\nfolder\n~nosuchuser_zz/x\n\n"), kWelcome + kPrompt + report(1, {{"home", 2}}) +
                                                                kPrompt + kCannotOpen + kPrompt +
                                                                kCannotOpen + kPrompt + kDone);
}

}  // namespace
