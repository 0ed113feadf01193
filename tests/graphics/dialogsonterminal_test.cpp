// The standard dialogs in a program started without a display: they ask on the terminal. The dialog program
// runs as a child process with the display variables removed and the answers piped in, once with the
// console and once without it; a dialog that waited for a window no one can see would be killed at the time
// limit and fail the test.
#include "childprocess.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* name;
    const char* path;
    bool echoesAnswers;  // the console echoes each line it hands out when the input is no terminal
};

const Program PROGRAMS[] = {{"without the console", DIALOG_PROGRAM, false},
                            {"with the console", DIALOG_PROGRAM_CONSOLE, true}};

ChildOutcome runWithoutDisplay(const Program& program, const std::string& dialog, const std::string& input,
                               const std::string& folder = "") {
    return ChildProcess(program.path)
        .unset("DISPLAY")
        .unset("WAYLAND_DISPLAY")
        .unset("QT_QPA_PLATFORM")
        .set("VELTRAM_DIALOG", dialog)
        .set("VELTRAM_DIALOG_FOLDER", folder)
        .set("ASAN_OPTIONS", "detect_leaks=0")
        .withInput(input)
        .withTimeLimit(std::chrono::seconds(30))
        .run();
}

struct Case {
    const char* dialog;
    std::string input;
    std::string answer;
    std::string then;  // the line the program reads after the dialog
};

// Each case in both programs: the dialog's answer, and the line left for the program.
void expectAnswers(const std::vector<Case>& cases, const std::string& folder = "") {
    for (const Program& program : PROGRAMS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.dialog + ", input \"" + c.input + "\"");
            const ChildOutcome outcome = runWithoutDisplay(program, c.dialog, c.input, folder);
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_NE(outcome.out.find("answer: " + c.answer + "\n"), std::string::npos) << outcome.out;
            const std::string then = "then: " + c.then + "\n";
            EXPECT_EQ(outcome.out.substr(outcome.out.size() - std::min(outcome.out.size(), then.size())),
                      then)
                << outcome.out;
        }
    }
}

TEST(DialogsWithoutADisplay, AConfirmTakesTheButtonWordsAndTheEndOfInputAnswersAsClosing) {
    expectAnswers({
        {"confirm", "yes\nnext\n", "1", "next"},
        {"confirm", "  No \nnext\n", "0", "next"},
        {"confirm", "\nnext\n", "0", "next"},  // Enter presses the default button, No
        {"confirm", "maybe\nYES\nnext\n", "1", "next"},
        {"confirm", "", "0", "(end of input)"},  // closing a yes/no box presses No
        {"confirm-cancel", "cancel\nnext\n", "-1", "next"},
        {"confirm-cancel", "no\n", "0", "(end of input)"},
        {"confirm-cancel", "", "-1", "(end of input)"},
        {"confirm-ok", "ok\nnext\n", "1", "next"},
        {"confirm-ok", "yes\n\n", "-1", "(end of input)"},  // no such button: asked again, then Enter
        {"confirm-on-gui", "yes\nnext\n", "1", "next"},
    });
}

TEST(DialogsWithoutADisplay, TheQuestionAndItsChoicesArePrinted) {
    const Program& plain = PROGRAMS[0];
    struct Shown {
        const char* dialog;
        std::string input;
        std::string out;
    };
    const Shown cases[] = {
        {"confirm", "maybe\nyes\n",
         "Sure? (yes/no) Please answer yes or no: answer: 1\nthen: (end of input)\n"},
        {"confirm-cancel", "x\n",
         "Leaving\nLeave? (yes/no/cancel) Please answer yes, no or cancel: answer: -1\nthen: (end of "
         "input)\n"},
        {"input", "", "Your name? [Ada] answer: \nthen: (end of input)\n"},
        {"message", "next\n", "Result\nAll saved.\nanswer: (none)\nthen: next\n"},
        {"option", "7\n2\n",
         "Keep the changes?\n  1: Save\n  2: Save As\n  3: Cancel\nYour choice (a number or an option): "
         "Please choose 1 to 3 or an option: answer: Save As\nthen: (end of input)\n"},
        {"colour", "next\n",
         "Background: no colour can be chosen without a display; the chooser answers as cancelled.\n"
         "answer: \nthen: next\n"},
        {"font", "next\n",
         "no font can be chosen without a display; the chooser answers as cancelled.\nanswer: \nthen: "
         "next\n"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.dialog);
        const ChildOutcome outcome = runWithoutDisplay(plain, c.dialog, c.input);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "(no display found: running without windows)\n");
    }
    // With the console the same goes through it, each answer echoed as a typed line is.
    const ChildOutcome console = runWithoutDisplay(PROGRAMS[1], "confirm", "maybe\nyes\nnext\n");
    EXPECT_EQ(console.out,
              "Sure? (yes/no) maybe\nPlease answer yes or no: yes\nanswer: 1\nnext\nthen: next\n");
}

TEST(DialogsWithoutADisplay, InputAndOptionDialogsTakeTheLine) {
    expectAnswers({
        {"input", "Grace Hopper\nnext\n", "Grace Hopper", "next"},
        {"input", "\nnext\n", "Ada", "next"},  // Enter accepts the initial text
        {"input", "", "", "(end of input)"},
        {"option", "2\nnext\n", "Save As", "next"},
        {"option", "save as\nnext\n", "Save As", "next"},
        {"option", "Save\n", "Save", "(end of input)"},
        {"option", "3\nnext\n", "", "next"},  // the Cancel option answers nothing
        {"option", "", "", "(end of input)"},
        {"option-none", "next\n", "", "next"},
        {"message", "next\n", "(none)", "next"},
        {"about", "next\n", "(none)", "next"},
        {"colour", "#00ff00\n", "", "#00ff00"},
        {"font", "Serif-14\n", "", "Serif-14"},
    });
}

class FileDialogsWithoutADisplay : public TempFolderTest {};

TEST_F(FileDialogsWithoutADisplay, AskForAPathFromTheStartingFolder) {
    writeFile(tmp + "/words.txt", "first line\nsecond line\n");
    ASSERT_EQ(mkdir((tmp + "/sub").c_str(), 0700), 0);
    expectAnswers(
        {
            {"open", "words.txt\nnext\n", tmp + "/words.txt", "next"},
            {"open", tmp + "/words.txt\n", tmp + "/words.txt", "(end of input)"},
            {"open", "missing.txt\nsub\nwords.txt\n", tmp + "/words.txt", "(end of input)"},
            {"open", "\nnext\n", "", "next"},
            {"open", "", "", "(end of input)"},
            {"openstream", "words.txt\nnext\n", tmp + "/words.txt holding first line", "next"},
            {"openstream", "", "", "(end of input)"},
            {"save", "new.txt\nnext\n", tmp + "/new.txt", "next"},
            {"save", "sub\nnone/new.txt\nwords.txt\nno\nnew.txt\n", tmp + "/new.txt", "(end of input)"},
            {"save", "words.txt\nyes\n", tmp + "/words.txt", "(end of input)"},
            {"save", "", "", "(end of input)"},
        },
        tmp);
}

}  // namespace
