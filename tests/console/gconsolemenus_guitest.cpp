// The console's menus, toolbar and dialogs, and the compiled-in images they show. Every test runs in a
// temporary folder that is also the temporary directory, so the settings file the console reads and writes
// is the test's own.

#include "gconsolewindow.h"

#include "consolesettings.h"
#include "consoletesting.h"
#include "dialoganswerer.h"
#include "diff.h"
#include "fileutils.h"
#include "guitest.h"
#include "settingsfile.h"
#include "tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSplitter>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using consoletest::console;
using consoletest::documentText;
using dialoganswerer::Answer;
using dialoganswerer::as;
using dialoganswerer::choosePath;
using dialoganswerer::DialogAnswerer;
using dialoganswerer::pressButton;

// Paths in the toolkit's compiled-in resources, which the leading ":" marks; a name must match its
// resource entry exactly, and these have no file extension.
const char* const kIconNames[] = {":/save",
                                  ":/save_as",
                                  ":/print",
                                  ":/load_input_script",
                                  ":/compare_output",
                                  ":/quit",
                                  ":/cut",
                                  ":/copy",
                                  ":/paste",
                                  ":/select_all",
                                  ":/clear_console",
                                  ":/font",
                                  ":/background_color",
                                  ":/text_color",
                                  ":/about"};

// The cast is unchecked, so this answer fits only where the open dialog is a QDialog. Rejecting it
// ends the dialog's own event loop and lets the code that opened it go on.
Answer cancel() {
    return [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
}

// Answers the modal dialogs that open one after another with the answers in order (a font dialog, then
// the question whether to keep the font, say). Each answer runs once, on the next new dialog.
class DialogSequence {
public:
    // The timer is made on the GUI thread because a QTimer fires in the thread it belongs to. A
    // modal dialog runs an event loop of its own, so the ticks keep coming while the triggering
    // call is blocked in it. The closures share the state, so it lives as long as whichever of
    // them needs it.
    explicit DialogSequence(std::vector<Answer> answers) : _state(std::make_shared<State>()) {
        std::shared_ptr<State> state = _state;
        state->answers = std::move(answers);
        guitest::onGui([state]() {
            state->timer = new QTimer();
            state->timer->setInterval(10);
            QObject::connect(state->timer, &QTimer::timeout, [state]() {
                QWidget* dialog = QApplication::activeModalWidget();
                // A dialog already answered may still be the active one at the next tick, so it is
                // passed over and does not use up the following answer. Once the answers run out,
                // further dialogs are left alone.
                if (dialog == nullptr || dialog == state->last.data() ||
                    state->next >= state->answers.size()) {
                    return;
                }
                // The dialog is noted and the index moved on before the answer runs, so whatever
                // the answer sets off already finds this dialog counted.
                state->last = dialog;
                state->answers[state->next++](dialog);
            });
            state->timer->start();
        });
    }
    ~DialogSequence() {
        std::shared_ptr<State> state = _state;
        // Deleted on the thread that made it, as a QTimer requires. That stops the ticks and also
        // drops the closure in the connection, which holds a share of the state; without it
        // neither would be freed.
        guitest::onGui([state]() { delete state->timer; });
    }
    // The number of answers started. A count below the length of the list means that fewer dialogs
    // opened than there were answers, which is how a test shows that a question was not asked.
    size_t answered() const { return _state->next; }

private:
    // Used by the ticks on the GUI thread; the test thread reads the count once the triggering
    // call has returned.
    struct State {
        std::vector<Answer> answers;
        size_t next = 0;
        // A QPointer turns null when its dialog is destroyed, so a later dialog that happens to
        // get the same address is not taken for the answered one.
        QPointer<QWidget> last;
        QTimer* timer = nullptr;
    };
    std::shared_ptr<State> _state;
};

// The cast is unchecked: the console's widget has to be a QMainWindow, since the menu bar and the
// toolbar are reached through it.
QMainWindow* consoleWindow() {
    return static_cast<QMainWindow*>(console()->getWidget());
}

// The menu bar as "Menu: item, item, ---, item" lines.
std::vector<std::string> menuLayout() {
    return guitest::onGui([] {
        std::vector<std::string> lines;
        // Each entry of the menu bar must carry a menu, as it is followed without a check. Texts
        // keep their "&" and are joined by single spaces, so the last line reads "&Help:
        // &About...".
        for (QAction* menuAction : consoleWindow()->menuBar()->actions()) {
            std::string line = menuAction->text().toStdString() + ":";
            for (QAction* item : menuAction->menu()->actions()) {
                line += " " + (item->isSeparator() ? std::string("---") : item->text().toStdString());
            }
            lines.push_back(line);
        }
        return lines;
    });
}

// Both texts are matched in full, with the "&" that marks the access key and any trailing dots;
// "Copy" does not find "&Copy". Gives null when nothing matches, which trigger() turns into a
// failure. The action belongs to the window, so the pointer must not outlive the console.
QAction* menuItem(const std::string& menu, const std::string& item) {
    return guitest::onGui([&]() -> QAction* {
        for (QAction* menuAction : consoleWindow()->menuBar()->actions()) {
            if (menuAction->text().toStdString() != menu) {
                continue;
            }
            for (QAction* action : menuAction->menu()->actions()) {
                if (action->text().toStdString() == item) {
                    return action;
                }
            }
        }
        return nullptr;
    });
}

// Looks the item up by its tool tip, which has no "&", so the same command is "&Copy" in the menu
// and "Copy" here. Gives null when no tool tip matches.
QAction* toolbarItem(const std::string& item) {
    return guitest::onGui([&]() -> QAction* {
        for (QAction* action : consoleWindow()->findChild<QToolBar*>()->actions()) {
            if (action->toolTip().toStdString() == item) {
                return action;
            }
        }
        return nullptr;
    });
}

// Runs the item's action as a click does; returns after any dialog it opened has been answered.
void trigger(QAction* action) {
    // A failed ASSERT returns from this function alone, and the test that called it continues; its
    // own checks then fail as well.
    ASSERT_NE(action, nullptr);
    guitest::onGui([action] { action->trigger(); });
}

// The report area of the comparison window opened last, or "" when none opened.
std::string newestComparisonReport(const QSet<QWidget*>& before) {
    // Skips the windows in the earlier snapshot, because comparison windows of previous cases may
    // still be open under the same title. The report is the second pane of a vertical splitter,
    // which must be a QTextEdit. The empty string also serves callers as the sign that no new
    // window is there yet.
    return guitest::onGui([&before] {
        std::string report;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (before.contains(widget) || widget->windowTitle() != "Compare Output") {
                continue;
            }
            for (QSplitter* splitter : widget->findChildren<QSplitter*>()) {
                if (splitter->orientation() == Qt::Vertical) {
                    report = qobject_cast<QTextEdit*>(splitter->widget(1))->toPlainText().toStdString();
                }
            }
        }
        return report;
    });
}

// A snapshot to take before the action under test; the pointers are compared later and not
// followed, so a window closed in between does no harm.
QSet<QWidget*> topLevelWindows() {
    return guitest::onGui([] {
        const QWidgetList list = QApplication::topLevelWidgets();
        return QSet<QWidget*>(list.begin(), list.end());
    });
}

// The whole settings file, compared byte for byte, so the heading, the order of the three keys and
// the last line feed all count.
std::string settingsText(const std::string& background, const std::string& foreground,
                         const std::string& font) {
    return "# Veltram library configuration file\nbackground=" + background + "\nforeground=" + foreground +
           "\nfont=" + font + "\n";
}

}  // namespace

TEST(ConsoleIcons, EveryMenuAndToolbarImageIsCompiledIn) {
    for (const char* name : kIconNames) {
        SCOPED_TRACE(name);
        // A name that is not among the resources gives a null pixmap, whose size is 0 by 0, so the
        // size check also shows a missing image. Pixmaps are made on the GUI thread.
        const QSize size = guitest::onGui([name] { return QPixmap(QString(name)).size(); });
        EXPECT_EQ(size, QSize(32, 32));
    }
}

// Gives each test its own folders; the settings file lies in the temporary one, so a choice saved
// by one test is not read by another.
class ConsoleMenus : public TempFolderTest {
protected:
    std::string settingsPath() const { return tmp + "/vtl-jar-settings.txt"; }
};

TEST_F(ConsoleMenus, HoldTheItemsInOrderWithTheirKeysAndPrintDisabled) {
    EXPECT_EQ(menuLayout(),
              (std::vector<std::string>{
                  "&File: &Save Save &As... --- &Print --- &Load Input Script... &Compare Output... &Quit",
                  "&Edit: Cu&t &Copy &Paste Select &All C&lear Console",
                  "&Options: &Font... &Background Color... &Text Color...", "&Help: &About..."}));
    // menuItem() goes through onGui itself, so this is one onGui call inside another and relies on
    // the inner one running when it is already on the GUI thread.
    EXPECT_FALSE(guitest::onGui([] { return menuItem("&File", "&Print")->isEnabled(); }));
    struct Case {
        const char* menu;
        const char* item;
        QKeySequence keys;
    };
    // Standard keys are given by role, so the table holds on a platform whose usual keys differ.
    // The last two rows expect an empty sequence, meaning that the item has no shortcut.
    const Case cases[] = {{"&File", "&Save", QKeySequence::Save},
                          {"&File", "Save &As...", QKeySequence::SaveAs},
                          {"&File", "&Print", QKeySequence::Print},
                          {"&File", "&Quit", QKeySequence::Quit},
                          {"&Edit", "Cu&t", QKeySequence::Cut},
                          {"&Edit", "&Copy", QKeySequence::Copy},
                          {"&Edit", "&Paste", QKeySequence::Paste},
                          {"&Edit", "Select &All", QKeySequence::SelectAll},
                          {"&Edit", "C&lear Console", QKeySequence(Qt::CTRL + Qt::Key_L)},
                          {"&Help", "&About...", QKeySequence::HelpContents},
                          {"&File", "&Load Input Script...", QKeySequence()},
                          {"&Options", "&Font...", QKeySequence()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* action = menuItem(c.menu, c.item);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(guitest::onGui([action] { return action->shortcut(); }), c.keys);
        EXPECT_FALSE(guitest::onGui([action] { return action->icon().isNull(); }));
    }

    const std::vector<std::string> toolbar = guitest::onGui([] {
        std::vector<std::string> items;
        for (QAction* action : consoleWindow()->findChild<QToolBar*>()->actions()) {
            items.push_back(action->isSeparator() ? "---" : action->toolTip().toStdString());
            EXPECT_TRUE(action->isSeparator() || !action->icon().isNull());
        }
        return items;
    });
    EXPECT_EQ(toolbar, (std::vector<std::string>{"Load Input Script...", "Compare Output...", "---", "Copy",
                                                 "Paste", "Clear Console", "---", "Font...",
                                                 "Background Color...", "Text Color...", "---", "About..."}));
}

TEST_F(ConsoleMenus, TheFirstSaveAsksAndLaterSavesWriteTheSameFileWithoutAsking) {
    console()->print("some output\n");
    console()->print("an error\n", /* isError */ true);
    const std::string file = root + "/transcript.txt";
    {
        // The answerer lives only in this block, so it is gone before the second save and could
        // not hide a dialog opened there.
        DialogAnswerer answerer(choosePath(file));
        trigger(menuItem("&File", "&Save"));
        EXPECT_TRUE(answerer.answered());
    }
    // Normal and error output land in the file alike, as plain text in the order printed and
    // without their colours.
    EXPECT_EQ(readFile(file), documentText());
    EXPECT_EQ(readFile(file), "some output\nan error\n");

    console()->print("more\n");
    trigger(menuItem("&File", "&Save"));  // no dialog: the watchdog-free path
    EXPECT_EQ(readFile(file), "some output\nan error\nmore\n");

    // Save As starts in the saved file's folder.
    std::string shownFolder;
    {
        DialogAnswerer answerer([&shownFolder](QWidget* dialog) {
            if (auto* files = as<QFileDialog>(dialog)) {
                shownFolder = files->directory().absolutePath().toStdString();
                // Rejected once the folder has been read, so looking at the dialog writes no file.
                files->reject();
            }
        });
        trigger(menuItem("&File", "Save &As..."));
        EXPECT_TRUE(answerer.answered());
    }
    char resolved[PATH_MAX] = {};
    // The temporary folder may be reached through a symbolic link, so the dialog's folder is
    // compared with the resolved path.
    ASSERT_NE(realpath(root.c_str(), resolved), nullptr);
    EXPECT_EQ(shownFolder, resolved);
}

TEST_F(ConsoleMenus, ACancelledFirstSaveWritesNothingAndTheNextSaveAsksAgain) {
    {
        DialogAnswerer answerer(cancel());
        trigger(menuItem("&File", "&Save"));
        EXPECT_TRUE(answerer.answered());
    }
    // The fixture's own two folders are all that may be there. The second save must ask again,
    // which shows that a cancelled dialog leaves no file name behind.
    EXPECT_EQ(elementsOf(listDirectory(root)), (std::vector<std::string>{"home", "tmp"}));
    DialogAnswerer again(cancel());
    trigger(menuItem("&File", "&Save"));
    EXPECT_TRUE(again.answered());
}

TEST_F(ConsoleMenus, ASaveThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
    console()->print("text\n");
    const std::string file = root + "/kept.txt";
    writeFile(file, "old contents");
    std::string message;
    if (getuid() == 0) {
        // Root writes anywhere: a folder that is not there fails for everyone.
        DialogAnswerer answerer([&message](QWidget* dialog) {
            message = as<QMessageBox>(dialog)->text().toStdString();
            pressButton("OK")(dialog);
        });
        console()->saveAs(root + "/missing/out.txt");
        EXPECT_TRUE(answerer.answered());
        EXPECT_NE(message.find("could not be saved to \"" + root + "/missing/out.txt\""), std::string::npos)
            << message;
    } else {
        // Mode 0500 still lets the folder be listed and entered, but nothing in it can be created,
        // renamed or removed. The mode of the old file is left as it was, so the failure comes
        // from the folder.
        ASSERT_EQ(chmod(root.c_str(), 0500), 0);
        DialogAnswerer answerer([&message](QWidget* dialog) {
            message = as<QMessageBox>(dialog)->text().toStdString();
            pressButton("OK")(dialog);
        });
        console()->saveAs(file);
        EXPECT_TRUE(answerer.answered());
        // Write permission is given back before the contents are checked, so a mismatch there
        // cannot leave a folder that the clean-up is unable to empty.
        ASSERT_EQ(chmod(root.c_str(), 0700), 0);
        EXPECT_EQ(readFile(file), "old contents");
    }
}

TEST_F(ConsoleMenus, SavingRightAfterPrintingWritesEverythingPrinted) {
    // Far more than the window takes in one turn, so the show is still under way when the save begins.
    std::string printed;
    // Counting from 100000 keeps each number at six digits and each line at 22 bytes, 264,000 in
    // all, so a lost line shows in the size check as 22 bytes missing.
    for (int i = 0; i < 12000; i++) {
        printed += "line " + std::to_string(100000 + i) + " of output\n";
    }
    console()->setEcho(false);
    std::cout << printed << std::flush;
    const std::string file = root + "/all.txt";
    // Nothing waits between the print and the save, so the file is complete only if saving itself
    // takes in the text that is still to be shown.
    console()->saveAs(file);
    const std::string saved = readFile(file);
    EXPECT_EQ(saved.size(), printed.size());
    EXPECT_TRUE(saved == printed);  // not EXPECT_EQ: its report of two texts this long would fill the log
}

TEST_F(ConsoleMenus, SavingOverAReadOnlyFileIsRefusedWithTheErrorBox) {
    console()->print("text\n");
    const std::string file = root + "/readonly.txt";
    writeFile(file, "old contents");
    // There is no separate branch for root here. Root can write to a file of mode 0444, so the
    // refusal cannot depend on a write that fails.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    std::string message;
    DialogAnswerer answerer([&message](QWidget* dialog) {
        message = as<QMessageBox>(dialog)->text().toStdString();
        pressButton("OK")(dialog);
    });
    console()->saveAs(file);
    EXPECT_TRUE(answerer.answered());
    EXPECT_EQ(message, "The console's text could not be saved to \"" + file + "\": the file is read-only");
    EXPECT_EQ(readFile(file), "old contents");
}

TEST_F(ConsoleMenus, CompareOutputShowsTheDifferencesWithTheExpectedFile) {
    console()->print("line one\n");
    console()->print("line two\n");
    const std::string equal = root + "/equal.txt";
    writeFile(equal, "line one\nline two\n");
    const std::string shorter = root + "/shorter.txt";
    writeFile(shorter, "line one\n");  // extra trailing output is not reported
    const std::string other = root + "/other.txt";
    writeFile(other, "line one\nline 2\n");

    struct Case {
        std::string file;
        std::string report;
    };
    // The file is the expected side and the console's text the student's. "shorter.txt" passes
    // because the console's second line is extra text at the end. For the missing file the wanted
    // report is computed with diff itself, from the one line that stands in for the contents.
    const Case cases[] = {
        {equal, "Differences:\nNo differences found\n"},
        {shorter, "Differences:\nNo differences found\n"},
        {other, "Differences:\nLine 2 does not match\nEXPECTED < line 2\nSTUDENT  > line two\n"},
        // A missing file is compared as the one line naming it.
        {root + "/missing.txt",
         "Differences:\n" +
             diff::diff("File not found: " + root + "/missing.txt", "line one\nline two\n", 0) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Taken anew for each case, since the window of the case before would otherwise be found
        // again. The direct call has opened its window by the time it returns, so the report is
        // read without waiting.
        const QSet<QWidget*> before = topLevelWindows();
        console()->compareOutput(c.file);
        EXPECT_EQ(newestComparisonReport(before), c.report);
    }

    // The dialog path, from the toolbar.
    const QSet<QWidget*> before = topLevelWindows();
    {
        DialogAnswerer answerer([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Select an expected output file");
            choosePath(other)(dialog);
        });
        trigger(toolbarItem("Compare Output..."));
        EXPECT_TRUE(answerer.answered());
    }
    // Compared on a thread of its own, the window opens when the comparison is done.
    ASSERT_TRUE(guitest::waitUntil([&] { return !newestComparisonReport(before).empty(); }, 20000));
    EXPECT_EQ(newestComparisonReport(before),
              "Differences:\nLine 2 does not match\nEXPECTED < line 2\nSTUDENT  > line two\n");
}

TEST_F(ConsoleMenus, AnExpectedFileThatCannotBeReadGivesAMessageNotAComparison) {
    const std::string pipe = root + "/expected-pipe.txt";
    // Opening a pipe for reading blocks until something opens it for writing, and nothing does
    // here. The kind of file therefore has to be looked at before it is opened, or this test would
    // hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const QSet<QWidget*> before = topLevelWindows();
    std::string message;
    DialogAnswerer answerer([&message](QWidget* dialog) {
        message = as<QMessageBox>(dialog)->text().toStdString();
        pressButton("OK")(dialog);
    });
    console()->compareOutput(pipe);  // from the program thread, as the comparing thread calls it
    EXPECT_TRUE(answerer.answered());
    EXPECT_EQ(message, "The expected output \"" + pipe + "\" cannot be read: not a regular file");
    EXPECT_EQ(newestComparisonReport(before), "");
}

TEST_F(ConsoleMenus, AChosenFontIsKeptOnlyWhenTheUserSaysYes) {
    std::string chosen;
    // Makes an answer that changes just the point size of the font on offer and accepts the
    // dialog; a dialog of another kind is left untouched.
    auto pickFont = [&chosen](int size) {
        return [&chosen, size](QWidget* dialog) {
            if (auto* fonts = as<QFontDialog>(dialog)) {
                QFont font = fonts->currentFont();
                font.setPointSize(size);
                fonts->setCurrentFont(font);
                fonts->accept();
            }
        };
    };
    {
        // Two dialogs, two answers: the font, then the question whether to keep it. "No" leaves
        // size 17 in use for this console but writes no settings file; the "Yes" below writes one.
        DialogSequence answers({pickFont(17), pressButton("No")});
        trigger(menuItem("&Options", "&Font..."));
        EXPECT_EQ(answers.answered(), 2u);
    }
    chosen = console()->getTextArea()->getFont();
    EXPECT_NE(chosen.find("17"), std::string::npos) << chosen;
    EXPECT_FALSE(fileExists(settingsPath()));

    {
        DialogSequence answers({pickFont(19), pressButton("Yes")});
        trigger(toolbarItem("Font..."));
        EXPECT_EQ(answers.answered(), 2u);
    }
    chosen = console()->getTextArea()->getFont();
    EXPECT_EQ(readFile(settingsPath()),
              settingsText(console()->getTextArea()->getBackground(), console()->getOutputColor(), chosen));

    // A cancelled font dialog changes nothing and asks nothing.
    DialogSequence answers({cancel(), pressButton("Yes")});
    trigger(menuItem("&Options", "&Font..."));
    EXPECT_EQ(answers.answered(), 1u);
    EXPECT_EQ(console()->getTextArea()->getFont(), chosen);
}

TEST_F(ConsoleMenus, ChosenColoursApplyAndTheAnswerYesWritesAllFourLines) {
    auto pickColor = [](const QColor& color) {
        return [color](QWidget* dialog) {
            if (auto* colors = as<QColorDialog>(dialog)) {
                colors->setCurrentColor(color);
                colors->accept();
            }
        };
    };
    {
        DialogSequence answers({pickColor(QColor(0xab, 0xcd, 0xef)), pressButton("Yes")});
        trigger(menuItem("&Options", "&Background Color..."));
        EXPECT_EQ(answers.answered(), 2u);
    }
    // Colours come back as "#" and six upper-case hex digits, whatever way they were chosen, and
    // the file holds the same form.
    EXPECT_EQ(console()->getTextArea()->getBackground(), "#ABCDEF");
    EXPECT_EQ(readFile(settingsPath()),
              settingsText("#ABCDEF", console()->getOutputColor(), console()->getTextArea()->getFont()));
    {
        DialogSequence answers({pickColor(QColor(0x65, 0x43, 0x21)), pressButton("Yes")});
        trigger(toolbarItem("Text Color..."));
        EXPECT_EQ(answers.answered(), 2u);
    }
    EXPECT_EQ(console()->getOutputColor(), "#654321");
    // The background saved in the first round must still be there: saving one choice writes the
    // other current values with it.
    EXPECT_EQ(readFile(settingsPath()),
              settingsText("#ABCDEF", "#654321", console()->getTextArea()->getFont()));
    struct stat info {};
    ASSERT_EQ(stat(settingsPath().c_str(), &info), 0);
    // The mask leaves the permission bits and drops the file type; 0600 lets the owner alone read
    // and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConsoleMenus, TheSettingsFileIsAppliedWhenTheConsoleIsMadeAndBadValuesAreSkipped) {
    // Written before the first console() call of this test, because the file is read when the
    // console is made. It tries a key in capitals, a value that is no colour, and a line with
    // blanks at both ends. The bad foreground must not stop the font line after it from being
    // applied.
    writeFile(settingsPath(), "# mine\nBACKGROUND=#102030\nforeground=nocolour\n  font=Monospace-17  \n");
    EXPECT_EQ(console()->getTextArea()->getBackground(), "#102030");
    EXPECT_EQ(console()->getTextArea()->getFont(), "Monospace-17");
    EXPECT_NE(console()->getOutputColor(), "nocolour");
    console()->print("still prints\n");
    EXPECT_EQ(documentText(), "still prints\n");
}

TEST_F(ConsoleMenus, TheAboutBoxComesFromTheHelpMenuTheToolbarAndF1WithItsPathEscaped) {
    // The folder the library is installed into, as the about text names it, holds markup characters.
    environment.set("XDG_DATA_HOME", root + "/data<&>");
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    // One answer for all three ways in: it appends the title and text and closes the box, so
    // texts[0], [1] and [2] are the menu, the toolbar and the key, in that order.
    auto record = [&](QWidget* dialog) {
        titles.push_back(dialog->windowTitle().toStdString());
        texts.push_back(as<QMessageBox>(dialog)->text().toStdString());
        pressButton("OK")(dialog);
    };
    {
        DialogAnswerer answerer(record);
        trigger(menuItem("&Help", "&About..."));
    }
    {
        DialogAnswerer answerer(record);
        trigger(toolbarItem("About..."));
    }
    {
        DialogAnswerer answerer(record);
        consoletest::press(Qt::Key_F1);
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(titles, std::vector<std::string>(3, "About Veltram Library"));
    EXPECT_NE(texts[0].find("Veltram Library version 2020.1"), std::string::npos) << texts[0];
    // The box shows rich text, in which a raw "<" would start a tag. The folder "data<&>" must
    // therefore appear as "data&lt;&amp;&gt;", and the check after this one makes sure that the
    // raw form is absent.
    EXPECT_NE(texts[0].find("Installed into " + root + "/data&lt;&amp;&gt;/dx417"), std::string::npos)
        << texts[0];
    EXPECT_EQ(texts[0].find("data<"), std::string::npos);
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[0]);
}

TEST_F(ConsoleMenus, EditItemsSelectCopyPasteAndClear) {
    console()->print("hello console\n");
    trigger(menuItem("&Edit", "Select &All"));
    EXPECT_EQ(console()->getTextArea()->getSelectedText(), "hello console\n");
    // Copy works on the selection, so it relies on Select All having just marked the whole text,
    // final line feed included.
    trigger(toolbarItem("Copy"));
    EXPECT_EQ(guitest::onGui([] { return QApplication::clipboard()->text().toStdString(); }),
              "hello console\n");

    // The clipboard is replaced first, so the pasted word cannot come from the copy above. Like
    // the widgets, it is used on the GUI thread.
    guitest::onGui([] { QApplication::clipboard()->setText("typed"); });
    trigger(toolbarItem("Paste"));
    EXPECT_NE(documentText().find("typed"), std::string::npos) << documentText();

    trigger(menuItem("&Edit", "C&lear Console"));
    EXPECT_EQ(documentText().find("hello console"), std::string::npos) << documentText();

    // Print does nothing, even when reached directly.
    const std::string before = documentText();
    console()->showPrintDialog();
    EXPECT_EQ(documentText(), before);
}

TEST_F(ConsoleMenus, LoadInputScriptFromTheMenuAndTheToolbarFeedsTheChosenFile) {
    writeFile(root + "/script-a.txt", "from the menu\n");
    writeFile(root + "/script-b.txt", "from the toolbar\n");
    struct Case {
        QAction* action;
        std::string file;
        std::string line;
    };
    // The actions are found before the loop starts; a missing one is null here and fails in
    // trigger(). Each script holds a single line, read within its own round, so the second round
    // cannot be given text left over from the first.
    const Case cases[] = {
        {menuItem("&File", "&Load Input Script..."), root + "/script-a.txt", "from the menu"},
        {toolbarItem("Load Input Script..."), root + "/script-b.txt", "from the toolbar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string title;
        {
            DialogAnswerer answerer([&](QWidget* dialog) {
                title = dialog->windowTitle().toStdString();
                choosePath(c.file)(dialog);
            });
            trigger(c.action);
            EXPECT_TRUE(answerer.answered());
        }
        EXPECT_EQ(title, "Select an input script file");
        // No key is pressed, so the line has to come from the chosen script; had the script not
        // been loaded, this read would wait for input.
        EXPECT_EQ(console()->readLine(), c.line);
    }
}

TEST_F(ConsoleMenus, QuitClosesTheConsole) {
    // Has to come before Quit, so that closing the console leaves the process running for the
    // checks that follow. After closing, the console object must still answer for its visibility
    // and title.
    setConsoleExitProgramOnClose(false);
    trigger(menuItem("&File", "&Quit"));
    EXPECT_FALSE(console()->isVisible());
    EXPECT_NE(console()->getTitle().find("[Close]"), std::string::npos) << console()->getTitle();
}
