/*
 * Carries out dialogs as lines of text on standard output and answers read one line at a time,
 * keeping no state between calls. Fixed-choice questions go through askForWord, which confirm and
 * the replace question in file share; option and file run their own loops over ask, and input
 * reads its line directly so that blanks survive. These loops repeat until an answer is
 * acceptable, and each leaves as soon as reading fails, so the end of the input cannot make them
 * spin.
 */
#include "terminaldialogs_internal.h"

#include "displaysetup.h"
#include "fileutils.h"
#include "goptionpane.h"
#include "stringlib.h"
#include "terminalanswers.h"

#include <iostream>
#include <string>
#include <vector>

namespace terminal_dialogs {

namespace {

// The word is a bare pointer, so its text must outlive the question; the callers here pass string
// literals.
struct Choice {
    const char* word;
    int answer;
};

void say(const std::string& text) {
    // Prompts end without a newline, so without the flush one could still sit in the buffer while
    // the program waits for the answer.
    std::cout << text << std::flush;
}

void sayTitle(const std::string& title) {
    if (!title.empty()) {
        say(title + "\n");
    }
}

// Prints the prompt and reads the answer, trimmed; false at the end of the input.
bool ask(const std::string& prompt, std::string& answer) {
    say(prompt);
    const bool answered = veltramlib::readAnswerLine(answer);
    answer = trim(answer);
    return answered;
}

// Asks until the answer is one of the words (in any case). An empty line gives the default, the end of the
// input the closing answer.
int askForWord(const std::string& question, const std::vector<Choice>& choices, int defaultAnswer,
               int closingAnswer) {
    // The choices must not be empty, as the last word is taken out by index below. For yes, no and
    // cancel the offer reads "(yes/no/cancel) " and the retry "Please answer yes, no or cancel: ".
    Vector<std::string> words;
    for (const Choice& choice : choices) {
        words.add(choice.word);
    }
    const std::string offer = "(" + stringJoin(words, "/") + ") ";
    const std::string last = words[words.size() - 1];
    words.remove(words.size() - 1);
    const std::string retry = "Please answer " + stringJoin(words, ", ") + " or " + last + ": ";
    std::string prompt = question.empty() ? offer : question + " " + offer;
    while (true) {
        std::string answer;
        // Tested before the empty line, because a failed read may leave the answer empty too and
        // would then give the default instead of the closing answer.
        if (!ask(prompt, answer)) {
            return closingAnswer;
        }
        if (answer.empty()) {
            return defaultAnswer;
        }
        for (const Choice& choice : choices) {
            if (equalsIgnoreCase(answer, choice.word)) {
                return choice.answer;
            }
        }
        prompt = retry;
    }
}

bool yes(const std::string& question) {
    // Both the default and the closing answer are 0, so only a typed yes counts as consent.
    return askForWord(question, {{"yes", 1}, {"no", 0}}, 0, 0) == 1;
}

// The answer as a path: relative ones from the starting folder (the folder of a starting file), else from
// the working folder.
std::string resolvePath(const std::string& answer, const std::string& currentDir) {
    std::string path = expandPathname(answer);
    // Needs a non-empty answer; file returns on an empty one before it calls this.
    if (path.front() != '/') {
        std::string base = currentDir.empty() ? "" : expandPathname(currentDir);
        if (!base.empty() && !isDirectory(base)) {
            base = getHead(base);
        }
        if (base.empty()) {
            base = getCurrentDirectory();
        }
        path = base + (base.back() == '/' ? "" : "/") + path;
    }
    // Canonical, as the toolkit's dialog answers: the folder resolved, the file name kept as typed (a file
    // to save to need not exist yet).
    const std::string folder = getAbsolutePath(getHead(path).empty() ? "/" : getHead(path));
    // A folder that does not resolve leaves the path as it was built, so file can still test it
    // and name it in its message.
    if (folder.empty()) {
        return path;
    }
    return folder + (folder.back() == '/' ? "" : "/") + getTail(path);
}

}  // namespace

bool askOnTheTerminal() {
    return veltramlib::runsWithoutDisplay();
}

int confirm(const std::string& message, const std::string& title, int type) {
    sayTitle(title);
    switch (type) {
        case GOptionPane::CONFIRM_YES_NO:
            return askForWord(message, {{"yes", GOptionPane::CONFIRM_YES}, {"no", GOptionPane::CONFIRM_NO}},
                              GOptionPane::CONFIRM_NO, GOptionPane::CONFIRM_NO);
        case GOptionPane::CONFIRM_YES_NO_CANCEL:
            return askForWord(message,
                              {{"yes", GOptionPane::CONFIRM_YES},
                               {"no", GOptionPane::CONFIRM_NO},
                               {"cancel", GOptionPane::CONFIRM_CANCEL}},
                              GOptionPane::CONFIRM_CANCEL, GOptionPane::CONFIRM_CANCEL);
        // Any other type value also ends here, and ok is reported as CONFIRM_YES.
        default:
            return askForWord(message,
                              {{"ok", GOptionPane::CONFIRM_YES}, {"cancel", GOptionPane::CONFIRM_CANCEL}},
                              GOptionPane::CONFIRM_CANCEL, GOptionPane::CONFIRM_CANCEL);
    }
}

std::string input(const std::string& message, const std::string& title, const std::string& initialValue) {
    sayTitle(title);
    std::string prompt = message.empty() ? "" : message + " ";
    if (!initialValue.empty()) {
        prompt += "[" + initialValue + "] ";
    }
    say(prompt);
    // Untrimmed: the text is the answer, blanks and all.
    std::string answer;
    // The end of the input gives "" even when there is an initial value; only an empty line
    // accepts that value.
    if (!veltramlib::readAnswerLine(answer)) {
        return "";
    }
    return answer.empty() ? initialValue : answer;
}

void message(const std::string& message, const std::string& title) {
    sayTitle(title);
    say(message + "\n");
}

std::string option(const std::string& message, const Vector<std::string>& options, const std::string& title) {
    sayTitle(title);
    say(message + "\n");
    if (options.isEmpty()) {
        return "";
    }
    int cancelIndex = -1;
    for (int index = 0; index < options.size(); index++) {
        say("  " + integerToString(index + 1) + ": " + options[index] + "\n");
        // Only this exact spelling marks the cancelling option, and only its first occurrence; a
        // later duplicate picked by its number is returned as text.
        if (cancelIndex < 0 && options[index] == "Cancel") {
            cancelIndex = index;
        }
    }
    std::string prompt = "Your choice (a number or an option): ";
    while (true) {
        std::string answer;
        if (!ask(prompt, answer)) {
            return "";
        }
        int chosen = -1;
        // A valid number wins over an option's text: with the options "3" and "1", answering 1
        // picks the first and returns "3". A number out of range is still compared as text, so 20
        // can choose an option "20" in a list of two.
        if (stringIsInteger(answer) && stringToInteger(answer) >= 1 &&
            stringToInteger(answer) <= options.size()) {
            chosen = stringToInteger(answer) - 1;
        }
        // The text exactly first: options may differ in case only.
        for (int index = 0; chosen < 0 && index < options.size(); index++) {
            if (options[index] == answer) {
                chosen = index;
            }
        }
        // Runs only if no exact match was found. With "Save" and "save" listed, "save" gets the
        // second and "SAVE" the first.
        for (int index = 0; chosen < 0 && !answer.empty() && index < options.size(); index++) {
            if (equalsIgnoreCase(options[index], answer)) {
                chosen = index;
            }
        }
        if (chosen >= 0) {
            return chosen == cancelIndex ? "" : options[chosen];
        }
        prompt = "Please choose 1 to " + integerToString(options.size()) + " or an option: ";
    }
}

std::string file(const std::string& title, const std::string& currentDir, bool save) {
    sayTitle(title);
    const std::string where = currentDir.empty() ? "" : " (from " + currentDir + ")";
    const std::string prompt =
        std::string(save ? "File to save to" : "File to open") + where + ", or an empty line to cancel: ";
    while (true) {
        std::string answer;
        // The only way out without a path; each refusal below prints its reason and asks again.
        if (!ask(prompt, answer) || answer.empty()) {
            return "";
        }
        const std::string path = resolvePath(answer, currentDir);
        if (!save) {
            if (isFile(path)) {
                return path;
            }
            say((fileExists(path) ? "Not a file: " : "No such file: ") + path + "\n");
        } else if (isDirectory(path)) {
            say("A folder, not a file: " + path + "\n");
        } else if (!isDirectory(getHead(path))) {
            // Only the file itself may be new; its folder must already exist, since nothing here
            // creates one.
            say("No such folder: " + getHead(path) + "\n");
        } else if (!fileExists(path) || yes(path + " already exists. Replace it?")) {
            return path;
        }
    }
}

std::string cannotChoose(const std::string& what, const std::string& title) {
    // With the title "Pick" and "colour" the line starts "Pick: no colour can be chosen". Nothing
    // is read, so input meant for a later question stays in place.
    say((title.empty() ? "" : title + ": ") + "no " + what +
        " can be chosen without a display; the chooser answers as cancelled.\n");
    return "";
}

}  // namespace terminal_dialogs
