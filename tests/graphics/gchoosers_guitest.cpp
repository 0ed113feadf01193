/*
 * Drives the file, colour and font choosers through real dialogs with nobody at the screen. A test
 * first sets up a DialogAnswerer holding a callback, then calls the chooser, which returns only
 * once that callback has accepted or dismissed the dialog, so the answerer has to exist before the
 * call. Recording callbacks copy what the dialog shows into a local of the test, and are chained
 * ahead of the answering step so that they see the starting state. The tests then compare both the
 * recorded state and the returned text, where empty text means the dialog was cancelled.
 */
#include "gcolorchooser.h"
#include "gfilechooser.h"
#include "gfontchooser.h"

#include "dialoganswerer.h"
#include "fileutils.h"
#include "gcolor.h"
#include "gfont.h"
#include "guitest.h"
#include "tempfolder.h"
#include "testwindows.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using dialoganswerer::after;
using dialoganswerer::Answer;
using dialoganswerer::as;
using dialoganswerer::choosePath;
using dialoganswerer::closeDialog;
using dialoganswerer::DialogAnswerer;
using dialoganswerer::pressEscape;

// What a file dialog showed.
struct FileDialogSeen {
    std::string title;
    std::string directory;
    std::vector<std::string> filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    // Starts false, so a check for true also fails when no file dialog was ever recorded.
    bool nonNative = false;
    QWidget* parent = nullptr;
};

// The returned callback keeps a reference to seen, which must therefore outlive the answerer using
// it. Filters are appended and never cleared, so each dialog needs a fresh FileDialogSeen. A
// dialog of another type leaves seen untouched.
std::function<void(QWidget*)> recordFileDialog(FileDialogSeen& seen) {
    return [&seen](QWidget* dialog) {
        if (auto* files = as<QFileDialog>(dialog)) {
            seen.title = files->windowTitle().toStdString();
            seen.directory = files->directory().absolutePath().toStdString();
            for (const QString& filter : files->nameFilters()) {
                seen.filters.push_back(filter.toStdString());
            }
            seen.mode = files->acceptMode();
            seen.nonNative = files->testOption(QFileDialog::DontUseNativeDialog);
            seen.parent = files->parentWidget();
        }
    };
}

TEST(FileFilter, CommaSeparatedFiltersBecomeTheToolkitsList) {
    struct Case {
        const char* filter;
        const char* want;
    };
    // Commas separate filters and become ";;", and spaces around each filter go, but spaces inside
    // one stay: " Text (*.txt *.md),*.cpp " gives "Text (*.txt *.md);;*.cpp".
    const Case cases[] = {
        {"", ""},
        {"*.txt", "*.txt"},
        {"Images (*.png) , All files (*)", "Images (*.png);;All files (*)"},
        {" Text (*.txt *.md),*.cpp ", "Text (*.txt *.md);;*.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(GFileChooser::normalizeFileFilter(c.filter), c.want);
    }
}

class FileChooser : public TempFolderTest {};

TEST_F(FileChooser, OpenAnswersTheChosenFileInTheToolkitsOwnDialog) {
    writeFile(root + "/notes.txt", "text");
    FileDialogSeen seen;
    // Recording must come before choosing, since choosing a path ends the dialog.
    DialogAnswerer answerer(after(recordFileDialog(seen), choosePath(root + "/notes.txt")));
    EXPECT_EQ(GFileChooser::showOpenDialog("Open notes", root, "Text (*.txt) , All files (*)"),
              root + "/notes.txt");
    EXPECT_EQ(seen.title, "Open notes");
    EXPECT_EQ(seen.directory, root);
    // Two entries show that the comma text reached the dialog as separate filters, not as one long
    // name.
    EXPECT_EQ(seen.filters, (std::vector<std::string>{"Text (*.txt)", "All files (*)"}));
    EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(seen.nonNative);
    EXPECT_EQ(seen.parent, nullptr);
}

TEST_F(FileChooser, SaveAnswersTheChosenNewPath) {
    FileDialogSeen seen;
    // No file is written beforehand: saving has to accept a path that does not exist yet.
    DialogAnswerer answerer(after(recordFileDialog(seen), choosePath(root + "/new.txt")));
    QWidget* window = testwindows::makeWindow();
    EXPECT_EQ(GFileChooser::showSaveDialog(window, "Save as", root), root + "/new.txt");
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
    EXPECT_TRUE(seen.nonNative);
    EXPECT_EQ(seen.parent, window);
    // The window has to stay open until the chooser has returned, because it is the dialog's
    // parent.
    testwindows::closeWindow(window);
}

TEST_F(FileChooser, CancellingAnswersNothing) {
    writeFile(root + "/notes.txt", "text");
    for (Answer answer : {pressEscape(), closeDialog(), dialoganswerer::pressButton("Cancel")}) {
        {
            // The inner blocks end one answerer before the next is set up, so each dialog has its
            // own.
            DialogAnswerer answerer(answer);
            EXPECT_EQ(GFileChooser::showOpenDialog("Open", root), "");
            // Tells a dismissed dialog from one that never appeared, which could also give empty
            // text.
            EXPECT_TRUE(answerer.answered());
        }
        {
            DialogAnswerer answerer(answer);
            EXPECT_EQ(GFileChooser::showSaveDialog("Save", root), "");
        }
    }
}

// The stream's type picks the dialog: an ifstream gets an open dialog, an ofstream a save dialog,
// and without a stream only the path is returned.
TEST_F(FileChooser, OpenFileDialogOpensTheStreamOnTheChosenFile) {
    writeFile(root + "/data.txt", "first line\n");
    {
        std::ifstream input;
        FileDialogSeen seen;
        DialogAnswerer answerer(after(recordFileDialog(seen), choosePath(root + "/data.txt")));
        EXPECT_EQ(openFileDialog(input, "Pick input", root), root + "/data.txt");
        ASSERT_TRUE(input.is_open());
        std::string line;
        std::getline(input, line);
        EXPECT_EQ(line, "first line");
        EXPECT_EQ(seen.title, "Pick input");
        EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
    }
    {
        std::ofstream output;
        FileDialogSeen seen;
        DialogAnswerer answerer(after(recordFileDialog(seen), choosePath(root + "/out.txt")));
        EXPECT_EQ(openFileDialog(output, "Pick output", root), root + "/out.txt");
        EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
        ASSERT_TRUE(output.is_open());
        output << "written";
        // Closing flushes the buffered text to disk, without which the read below could find an
        // empty file.
        output.close();
        EXPECT_EQ(readFile(root + "/out.txt"), "written");
    }
    {
        DialogAnswerer answerer(choosePath(root + "/data.txt"));
        EXPECT_EQ(openFileDialog("Just the name", root), root + "/data.txt");
    }
}

TEST_F(FileChooser, OpenFileDialogLeavesTheStreamAloneWhenCancelled) {
    std::ifstream input;
    DialogAnswerer answerer(pressEscape());
    EXPECT_EQ(openFileDialog(input, "Open", root), "");
    EXPECT_FALSE(input.is_open());
    // A failed attempt to open a file would set the fail bit, so a good stream shows that
    // cancelling skips opening altogether.
    EXPECT_TRUE(input.good());
}

// What a colour dialog started at and whether it is the toolkit's own.
std::function<void(QWidget*)> recordStartColor(std::string& start) {
    return [&start](QWidget* dialog) {
        if (auto* colors = as<QColorDialog>(dialog)) {
            // QColor's name is lower-case "#rrggbb" without alpha, the form in which the expected
            // starts are written.
            start = colors->currentColor().name().toStdString();
            EXPECT_TRUE(colors->testOption(QColorDialog::DontUseNativeDialog));
        }
    };
}

Answer chooseColor(int r, int g, int b) {
    // The components are captured by value because the callback runs after this function has
    // returned.
    return [r, g, b](QWidget* dialog) {
        if (auto* colors = as<QColorDialog>(dialog)) {
            colors->setCurrentColor(QColor(r, g, b));
            colors->accept();
        }
    };
}

TEST(ColorChooser, StartsAtTheInitialColourAndAnswersColourText) {
    struct Case {
        const char* name;
        // Held as a callable so that the dialog opens only inside the loop, once the answerer is
        // ready.
        std::function<std::string()> show;
        std::string start;
    };
    // Empty text and the number 0 must not be confused: the first starts white, the second black.
    // Numbers are packed as red, green, blue, so 0x102030 starts at "#102030". The cast null
    // pointer selects the overload that takes a parent.
    const Case cases[] = {
        {"empty text starts white", [] { return GColorChooser::showDialog("Colour", ""); }, "#ffffff"},
        {"text", [] { return GColorChooser::showDialog("Colour", "#336699"); }, "#336699"},
        {"colour name", [] { return GColorChooser::showDialog("Colour", "red"); }, "#ff0000"},
        {"int 0 starts black", [] { return GColorChooser::showDialog("Colour", 0); }, "#000000"},
        {"int", [] { return GColorChooser::showDialog("Colour", 0x00ff00); }, "#00ff00"},
        {"parent form",
         [] { return GColorChooser::showDialog(static_cast<QWidget*>(nullptr), "C", 0x102030); }, "#102030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string start;
        DialogAnswerer answerer(after(recordStartColor(start), chooseColor(1, 2, 3)));
        // Components 1, 2 and 3 each become two hex digits, hence "#010203" whatever the start
        // was.
        EXPECT_EQ(c.show(), "#010203");
        EXPECT_EQ(start, c.start);
    }
}

TEST(ColorChooser, AChosenNamedColourComesBackAsItsText) {
    DialogAnswerer answerer(chooseColor(255, 0, 0));
    // The expected text comes from GColor's own conversion, so the test holds whichever spelling
    // that gives for red. Starting at black keeps the start colour from passing as the answer.
    EXPECT_EQ(GColorChooser::showDialog("Colour", "#000000"), GColor::convertRGBToColor(0xff0000));
}

TEST(ColorChooser, CancellingAnswersNothingEvenWithAnInitialColour) {
    for (Answer answer : {pressEscape(), closeDialog(), dialoganswerer::pressButton("Cancel")}) {
        DialogAnswerer answerer(answer);
        // The initial colour must not be handed back as a fallback, or callers could not tell
        // cancelling from accepting.
        EXPECT_EQ(GColorChooser::showDialog("Colour", "#336699"), "");
        EXPECT_TRUE(answerer.answered());
    }
}

// Font texts for every style of two families the machine has: one whose styles bear unusual names (no
// "Regular" or "Normal": "Book", "Roman", "Oblique") and, where the machine has one, an ordinary one. Each
// text stands for a style the family has, so the dialog can start at it.
std::vector<std::string> fontTextsOfTwoKindsOfFamily() {
    // The font database is queried on the GUI thread, and the finished list is handed back to the
    // test.
    return guitest::onGui([] {
        QFontDatabase fonts;
        QString unusual;
        QString ordinary;
        for (const QString& family : fonts.families()) {
            const QStringList styles = fonts.styles(family);
            const bool plainlyNamed = styles.contains("Regular") || styles.contains("Normal");
            if (styles.size() < 2) {
                continue;
            }
            // Only the first family of each kind is kept. Styles "Regular" and "Bold" make a
            // family ordinary, "Book" and "Oblique" make it unusual, and a family with a single
            // style was skipped above.
            if (plainlyNamed && ordinary.isEmpty()) {
                ordinary = family;
            } else if (!plainlyNamed && unusual.isEmpty()) {
                unusual = family;
            }
        }
        std::vector<std::string> texts;
        for (const QString& family : {unusual, ordinary}) {
            // A kind that was not found leaves its name empty and adds no texts.
            for (const QString& style : family.isEmpty() ? QStringList() : fonts.styles(family)) {
                const std::string text = GFont::toFontString(fonts.font(family, style, 15));
                // Different styles can come out as the same font text, which would only repeat a
                // dialog.
                if (std::find(texts.begin(), texts.end(), text) == texts.end()) {
                    texts.push_back(text);
                }
            }
        }
        return texts;
    });
}

TEST(FontChooser, StartsAtTheInitialFontAndAnswersItWhenAcceptedUnchanged) {
    const std::vector<std::string> initials = fontTextsOfTwoKindsOfFamily();
    ASSERT_FALSE(initials.empty()) << "no font family with unusual style names";
    for (const std::string& initial : initials) {
        SCOPED_TRACE(initial);
        std::string startSeen;
        DialogAnswerer answerer(after(
            [&startSeen](QWidget* dialog) {
                if (auto* fonts = as<QFontDialog>(dialog)) {
                    startSeen = GFont::toFontString(fonts->currentFont());
                    EXPECT_TRUE(fonts->testOption(QFontDialog::DontUseNativeDialog));
                }
            },
            dialoganswerer::pressButton("OK")));
        const std::string chosen = GFontChooser::showDialog("Font", initial);
        // Checking the start as well as the answer shows whether a mismatch arose on the way into
        // the dialog or on the way out.
        EXPECT_EQ(startSeen, initial);
        EXPECT_EQ(chosen, initial);
    }
}

TEST(FontChooser, AnswersTheFontChosenInTheDialog) {
    QFont picked;
    DialogAnswerer answerer([&picked](QWidget* dialog) {
        if (auto* fonts = as<QFontDialog>(dialog)) {
            QFont font = fonts->currentFont();
            font.setPointSize(23);
            font.setItalic(true);
            fonts->setCurrentFont(font);
            // Read back from the dialog, since it may settle on a font that differs from the one
            // requested.
            picked = fonts->currentFont();
            fonts->accept();
        }
    });
    const std::string chosen = GFontChooser::showDialog("Font", "");
    EXPECT_EQ(chosen, GFont::toFontString(picked));
    // The point size follows a hyphen in font text, so 23 appears as "-23".
    EXPECT_NE(chosen.find("-23"), std::string::npos) << chosen;
}

TEST(FontChooser, CancellingAnswersNothing) {
    for (Answer answer : {pressEscape(), closeDialog(), dialoganswerer::pressButton("Cancel")}) {
        DialogAnswerer answerer(answer);
        EXPECT_EQ(GFontChooser::showDialog("Font", "Serif-12"), "");
        EXPECT_TRUE(answerer.answered());
    }
}

}  // namespace
