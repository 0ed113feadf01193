// The word-count program end to end: the built executable runs as a child process in a temporary folder
// and its whole standard output is compared byte for byte. Without a display its console reads the
// process's standard input and echoes every line it hands to the program; on the real X server the test
// types into the console window.

#include "childprocess.h"
#include "realdisplayturn.h"
#include "stringlib.h"
#include "tempfolder.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <thread>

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

// A prompt followed by the echo of the answer the program read.
std::string answered(const std::string& answer) {
    return kPrompt + answer + "\n";
}

const std::string kWordsFile = "beta alpha Gamma beta delta epsilon zeta eta theta iota kappa\n";
const std::string kWordsReport = report(10, {{"Gamma", 1},
                                             {"alpha", 1},
                                             {"beta", 2},
                                             {"delta", 1},
                                             {"epsilon", 1},
                                             {"eta", 1},
                                             {"iota", 1},
                                             {"kappa", 1},
                                             {"theta", 1},
                                             {"zeta", 1}});

class WordCountProgram : public TempFolderTest {
protected:
    // Runs the program without a display in the test's folder with the given standard input; answers its
    // standard output and expects a normal exit with status 0 and nothing on standard error.
    std::string run(const std::string& input) {
        const ChildOutcome outcome =
            ChildProcess(WORDCOUNT_PATH).set("QT_QPA_PLATFORM", "offscreen").withInput(input).run();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        return outcome.out;
    }
};

TEST_F(WordCountProgram, CountsTheExampleAfterAMissingFile) {
    writeFile("words.txt", kWordsFile);
    EXPECT_EQ(run("nosuch.txt\nwords.txt\n\n"), kWelcome + answered("nosuch.txt") + kCannotOpen +
                                                    answered("words.txt") + kWordsReport + answered("") +
                                                    kDone);
}

TEST_F(WordCountProgram, EndsAtAnEmptyNameOrTheEndOfInput) {
    EXPECT_EQ(run("\n"), kWelcome + answered("") + kDone);
    // The end of the input is echoed as the end of the line the program waited for.
    EXPECT_EQ(run(""), kWelcome + answered("") + kDone);
    writeFile("one.txt", "word\n");
    // The last name has no line end and is still read; then the input ends.
    EXPECT_EQ(run("one.txt"),
              kWelcome + answered("one.txt") + report(1, {{"word", 1}}) + answered("") + kDone);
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
        // The carriage return stays on the last word of each line (the echo keeps it as it is).
        {"crlf", "one two\r\ntwo one\r\n", report(4, {{"one", 1}, {"one\r", 1}, {"two", 1}, {"two\r", 1}})},
        // Leading blank, tab inside a word, punctuation attached.
        {"blanks", " x\ty x, x\n", report(4, {{"x", 1}, {"x\ty", 1}, {"x,", 1}})},
        {"empty", "", report(0, {})},
        {"blank line only", " \n", report(1, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("input.txt", c.contents);
        EXPECT_EQ(run("input.txt\n\n"), kWelcome + answered("input.txt") + c.want + answered("") + kDone);
    }
}

TEST_F(WordCountProgram, ExpandsNamesAndRefusesWhatCannotBeOpened) {
    writeFile(home + "/h.txt", "home home\n");
    ASSERT_EQ(mkdir("folder", 0700), 0);
    EXPECT_EQ(run("~/h.txt\nfolder\n~nosuchuser_zz/x\n\n"),
              kWelcome + answered("~/h.txt") + report(1, {{"home", 2}}) + answered("folder") + kCannotOpen +
                  answered("~nosuchuser_zz/x") + kCannotOpen + answered("") + kDone);
}

// ---- on the real X server, typed into the console window ----

// The program as a learner starts it on the real display, with its standard output and error going to files
// (so the echo can never block on a pipe), ended by force if it outlives the test.
RunningChild startOnTheRealDisplay(const std::string& outPath, const std::string& errPath) {
    return ChildProcess(WORDCOUNT_PATH)
        .set("QT_QPA_PLATFORM", "xcb")
        // The toolkit's display connection keeps allocations the leak check would report.
        .set("ASAN_OPTIONS", "detect_leaks=0")
        .start(outPath, errPath);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The id of the first window whose name matches, or "" when none shows within the limit. The search is
// repeated rather than left to xdotool's own waiting: a window that vanishes while xdotool walks the tree
// (the program makes and destroys windows as it starts) ends that walk with an error.
std::string findWindow(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::string found;
    waitFor(
        [&]() {
            const ChildOutcome outcome = ChildProcess("/usr/bin/xdotool")
                                             .withArguments({"search", "--name", name})
                                             .withTimeLimit(std::chrono::seconds(30))
                                             .run();
            found = outcome.exitCode == 0 ? outcome.out.substr(0, outcome.out.find('\n')) : "";
            return !found.empty();
        },
        limit);
    return found;
}

// Runs xdotool with the arguments; its standard output.
std::string xdotool(const std::vector<std::string>& arguments) {
    const ChildOutcome outcome = ChildProcess("/usr/bin/xdotool")
                                     .withArguments(arguments)
                                     .withTimeLimit(std::chrono::seconds(30))
                                     .run();
    EXPECT_EQ(outcome.exitCode, 0) << "xdotool " << arguments.front() << ": " << outcome.err;
    std::string out = outcome.out;
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// Saves the window as it is on the screen, through a toolkit application of this process on the same
// display.
bool saveScreenshot(unsigned long windowId, const std::string& path) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "wordcount_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    const QPixmap shot = application->primaryScreen()->grabWindow(static_cast<WId>(windowId));
    return !shot.isNull() && shot.save(QString::fromStdString(path), "PNG");
}

TEST_F(WordCountProgram, RunsInItsConsoleWindowTypedIntoOnARealDisplay) {
    const char* display = getenv("DISPLAY");
    if (display == nullptr || *display == '\0' || access("/usr/bin/xdotool", X_OK) != 0) {
        GTEST_SKIP() << "needs an X server and xdotool";
    }
    RealDisplayTurn turn(CONSOLE_SCREENSHOT_PATH);
    writeFile("words.txt", kWordsFile);
    const std::string outPath = root + "/out.txt";
    const std::string errPath = root + "/err.txt";
    RunningChild program = startOnTheRealDisplay(outPath, errPath);
    ASSERT_TRUE(program.started());
    const std::string window = findWindow(" Console$");
    // What the program printed tells whether it started at all.
    ASSERT_FALSE(window.empty()) << readFile(outPath) << readFile(errPath);
    // Typed once the program waits for the name, so the window shows the dialogue in its order.
    auto printed = [&outPath]() { return readFile(outPath); };
    ASSERT_TRUE(waitFor([&]() { return printed() == kWelcome + kPrompt; }, std::chrono::seconds(20)))
        << printed();
    xdotool({"windowfocus", "--sync", window});
    xdotool({"type", "--delay", "40", "words.txt"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(
        waitFor([&]() { return printed() == kWelcome + answered("words.txt") + kWordsReport + kPrompt; },
                std::chrono::seconds(20)))
        << printed();
    // The console as a person sees it: the dialogue with the typed name in the input colour, the counts and
    // the next prompt. The README shows this picture: copy it to docs/console.png by hand to refresh it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // time to paint
    EXPECT_TRUE(saveScreenshot(std::stoul(window), CONSOLE_SCREENSHOT_PATH));
    xdotool({"key", "Return"});
    // The program has ended (no read is pending) once its last line is out and the title says so.
    ASSERT_TRUE(waitFor([&]() { return endsWith(printed(), kDone); }, std::chrono::seconds(20))) << printed();
    ASSERT_TRUE(waitFor(
        [&]() {
            return endsWith(xdotool({"getwindowname", window}), " Console [Completed]");
        },
        std::chrono::seconds(30)));
    // Through the keyboard, to the focused window: the window is gone once the key has done its work, so
    // xdotool's own ending may report it missing.
    xdotool({"windowfocus", "--sync", window});
    ChildProcess("/usr/bin/xdotool")
        .withArguments({"key", "ctrl+q"})
        .withTimeLimit(std::chrono::seconds(30))
        .run();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
    EXPECT_EQ(printed(), kWelcome + answered("words.txt") + kWordsReport + answered("") + kDone +
                             "\n\n[Program exiting due to window close event]\n");
    EXPECT_EQ(readFile(errPath), "");
}

// A numbered input script loaded with Ctrl+1 answers the program; once the program has ended, its output is
// compared with the expected-output file beside the script, in a comparison window of its own.
TEST_F(WordCountProgram, ComparesItsOutputWithTheExpectedFileOnceAScriptedRunHasEnded) {
    const char* display = getenv("DISPLAY");
    if (display == nullptr || *display == '\0' || access("/usr/bin/xdotool", X_OK) != 0) {
        GTEST_SKIP() << "needs an X server and xdotool";
    }
    RealDisplayTurn turn(CONSOLE_SCREENSHOT_PATH);
    writeFile("words.txt", kWordsFile);
    ASSERT_EQ(mkdir("input", 0700), 0);
    ASSERT_EQ(mkdir("output", 0700), 0);
    writeFile("input/input-1.txt", "words.txt\n\n");
    // One line differs, so the window has a difference to show.
    const std::string expected =
        kWelcome + answered("words.txt") + kWordsReport + answered("") + "All done.\n";
    writeFile("output/expected-output-1.txt", expected);
    const std::string outPath = root + "/out.txt";
    const std::string errPath = root + "/err.txt";
    RunningChild program = startOnTheRealDisplay(outPath, errPath);
    ASSERT_TRUE(program.started());
    const std::string console = findWindow(" Console$");
    // What the program printed tells whether it started at all.
    ASSERT_FALSE(console.empty()) << readFile(outPath) << readFile(errPath);
    auto printed = [&outPath]() { return readFile(outPath); };
    ASSERT_TRUE(waitFor([&]() { return printed() == kWelcome + kPrompt; }, std::chrono::seconds(60)))
        << printed();
    // Sent to the console itself: another test's window on the same display may hold the focus.
    xdotool({"key", "--window", console, "ctrl+1"});
    ASSERT_TRUE(waitFor([&]() { return endsWith(printed(), kDone); }, std::chrono::seconds(60))) << printed();
    const std::string comparison = findWindow("^Compare Output$");
    ASSERT_FALSE(comparison.empty());
    EXPECT_TRUE(endsWith(xdotool({"getwindowname", console}), " Console [Completed]"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // time to paint
    std::string shotPath = CONSOLE_SCREENSHOT_PATH;
    shotPath = shotPath.substr(0, shotPath.rfind('/') + 1) + "compare-output-screenshot.png";
    EXPECT_TRUE(saveScreenshot(std::stoul(comparison), shotPath));
    // As above: through the keyboard, since xdotool may report the window missing once it is gone.
    xdotool({"windowfocus", "--sync", console});
    ChildProcess("/usr/bin/xdotool")
        .withArguments({"key", "ctrl+q"})
        .withTimeLimit(std::chrono::seconds(30))
        .run();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
    EXPECT_EQ(readFile(errPath), "");
}

}  // namespace
