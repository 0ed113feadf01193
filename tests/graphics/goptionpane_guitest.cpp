/*
 * Drives the dialogs of GOptionPane the way a user would and checks what the calls answer. A modal
 * show call blocks until its dialog is gone, so a test first creates a DialogAnswerer with the
 * Answer to give, then makes the call, and afterwards compares the result and what was recorded
 * from the open dialog. The recording lambdas write to locals of the test through references. The
 * text file window does not block; it is looked up by its title and worked directly on the GUI
 * thread through guitest::onGui.
 */
#include "goptionpane.h"

#include "dialoganswerer.h"
#include "errormessage.h"
#include "guitest.h"
#include "testwindows.h"
#include "gwindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using dialoganswerer::after;
using dialoganswerer::Answer;
using dialoganswerer::closeDialog;
using dialoganswerer::DialogAnswerer;
using dialoganswerer::pressButton;
using dialoganswerer::pressEscape;
using dialoganswerer::pressKey;

// Records a failure for any other dialog but still returns null, because EXPECT does not stop the
// caller; test the result before using it.
QMessageBox* asBox(QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    EXPECT_NE(box, nullptr) << "the active dialog is no message box";
    return box;
}

// Runs before the answer: records the dialog's title.
std::function<void(QWidget*)> recordTitle(std::string& title) {
    // The string is held by reference and written while the dialog is open, so it must outlive the
    // answerer.
    return [&title](QWidget* dialog) { title = dialog->windowTitle().toStdString(); };
}

TEST(ConfirmDialog, AnswersWhichButtonWasPressed) {
    struct Case {
        GOptionPane::ConfirmType type;
        const char* answer;  // a button's text, or Escape, Close or Enter
        int want;
    };
    const Case cases[] = {
        {GOptionPane::CONFIRM_YES_NO, "Yes", 1},
        {GOptionPane::CONFIRM_YES_NO, "No", 0},
        {GOptionPane::CONFIRM_YES_NO, "Enter", 0},   // No is the default button
        {GOptionPane::CONFIRM_YES_NO, "Escape", 0},  // No is what Escape presses in a box without Cancel
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "Yes", 1},
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "No", 0},
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "Cancel", -1},
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "Enter", -1},
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "Escape", -1},
        {GOptionPane::CONFIRM_YES_NO_CANCEL, "Close", -1},
        {GOptionPane::CONFIRM_OK_CANCEL, "OK", 1},
        {GOptionPane::CONFIRM_OK_CANCEL, "Cancel", -1},
        {GOptionPane::CONFIRM_OK_CANCEL, "Enter", -1},
        {GOptionPane::CONFIRM_OK_CANCEL, "Escape", -1},
        {GOptionPane::CONFIRM_OK_CANCEL, "Close", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.answer);
        const std::string how = c.answer;
        // Text other than the three key words is taken as the label of a button to press.
        Answer answer = how == "Escape"  ? pressEscape()
                        : how == "Close" ? closeDialog()
                        : how == "Enter" ? pressKey(Qt::Key_Return)
                                         : pressButton(how);
        std::string message;
        // Set up before the show call, which does not return until the dialog is answered. The
        // recording step comes first in after, as the box must still be open when its text and
        // icon are read.
        DialogAnswerer answerer(after(
            [&message](QWidget* dialog) {
                if (QMessageBox* box = asBox(dialog)) {
                    message = box->text().toStdString();
                    EXPECT_EQ(box->icon(), QMessageBox::Question);
                }
            },
            answer));
        EXPECT_EQ(GOptionPane::showConfirmDialog("Go on?", "Question", c.type), c.want);
        // Tells a real answer from a call that returned for some other reason, since 0 and -1 are
        // ordinary results.
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(message, "Go on?");
    }
}

TEST(ConfirmDialog, RefusesAnUnknownTypeBeforeShowingAnything) {
    // Values next to the known types. No answerer waits here, so a box that did open would hold up
    // the test.
    for (int type : {-1, 3}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(messageOf([type] {
                      GOptionPane::showConfirmDialog("?", "", static_cast<GOptionPane::ConfirmType>(type));
                  }),
                  "GOptionPane::showConfirmDialog: Illegal dialog type");
    }
    // Asked on the GUI thread, where widgets may be touched; null means no modal dialog was left
    // open by the refused calls.
    EXPECT_EQ(guitest::onGui([] { return QApplication::activeModalWidget(); }), nullptr);
}

TEST(StandardDialogs, EmptyTitlesGiveTheDefaultTitles) {
    std::string confirmTitle, inputTitle, messageTitle, optionTitle;
    {
        // Each answerer has a block of its own, so it is gone before the next dialog needs one.
        DialogAnswerer answerer(after(recordTitle(confirmTitle), pressEscape()));
        GOptionPane::showConfirmDialog("?");
    }
    {
        DialogAnswerer answerer(after(recordTitle(inputTitle), pressEscape()));
        GOptionPane::showInputDialog("?");
    }
    {
        // A plain message has nothing to cancel, so this box is ended with its OK button.
        DialogAnswerer answerer(after(recordTitle(messageTitle), pressButton("OK")));
        GOptionPane::showMessageDialog("!");
    }
    {
        DialogAnswerer answerer(after(recordTitle(optionTitle), pressButton("Cancel")));
        GOptionPane::showOptionDialog("?", {"Go", "Cancel"});
    }
    EXPECT_EQ(confirmTitle, "Select an option");
    EXPECT_EQ(inputTitle, "Type a value");
    EXPECT_EQ(messageTitle, "Message");
    EXPECT_EQ(optionTitle, "Select an option");
}

TEST(StandardDialogs, ClosingAParentlessDialogLeavesTheProgramRunning) {
    // Counted on the GUI thread and read on the test thread, hence atomic. The connected lambda
    // shares ownership, so the counter exists for as long as the connection may call it.
    auto lastWindowClosings = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection connection = guitest::onGui([lastWindowClosings] {
        // Qt emits this signal when the last visible window without a parent closes, and by
        // default the application then quits. A dialog without a parent could set it off, ending
        // the program after its first question.
        return QObject::connect(qApp, &QGuiApplication::lastWindowClosed,
                                [lastWindowClosings] { (*lastWindowClosings)++; });
    });
    {
        DialogAnswerer answerer(closeDialog());
        EXPECT_EQ(GOptionPane::showConfirmDialog("?", "", GOptionPane::CONFIRM_OK_CANCEL), -1);
    }
    {
        DialogAnswerer answerer(closeDialog());
        GOptionPane::showMessageDialog("!");
    }
    {
        DialogAnswerer answerer(closeDialog());
        EXPECT_EQ(GOptionPane::showInputDialog("?"), "");
    }
    // The application object outlives this test, so the connection is removed before the count is
    // judged.
    guitest::onGui([connection] { QObject::disconnect(connection); });
    EXPECT_EQ(*lastWindowClosings, 0);
}

TEST(StandardDialogs, AToolkitParentOwnsTheDialog) {
    QWidget* window = testwindows::openWindow();
    QWidget* parentSeen = nullptr;
    {
        DialogAnswerer answerer(after([&parentSeen](QWidget* dialog) { parentSeen = dialog->parentWidget(); },
                                      pressButton("Yes")));
        EXPECT_EQ(GOptionPane::showConfirmDialog(window, "?", "t"), 1);
    }
    // Only the address is compared; the widget itself belongs to the GUI thread.
    EXPECT_EQ(parentSeen, window);
    {
        DialogAnswerer answerer(after([&parentSeen](QWidget* dialog) { parentSeen = dialog->parentWidget(); },
                                      pressButton("Go")));
        EXPECT_EQ(GOptionPane::showOptionDialog(window, "?", {"Go"}), "Go");
    }
    EXPECT_EQ(parentSeen, window);
    // Closed after both dialogs are gone, since they were its children.
    testwindows::closeWindow(window);
}

TEST(InputDialog, AnswersTheTextEnteredOrNothingWhenCancelled) {
    struct Case {
        const char* name;
        Answer answer;
        std::string want;
    };
    // Builds a step that replaces the whole field, initial value included. The text is captured by
    // value because the step runs long after this lambda has returned; a failed ASSERT inside ends
    // that step, not the test.
    auto type = [](const std::string& text) {
        return [text](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            input->setTextValue(QString::fromStdString(text));
        };
    };
    // The accented letters are given as UTF-8 bytes, to show that the text survives the way into
    // the toolkit and back. An emptied field confirmed with OK and a cancelled dialog both answer
    // the empty text, so a caller cannot tell them apart. Cancelling drops the initial value too.
    const Case cases[] = {
        {"typed", after(type("h\xc3\xa9llo w\xc3\xb6rld"), pressButton("OK")), "h\xc3\xa9llo w\xc3\xb6rld"},
        {"initial value kept", pressButton("OK"), "start"},
        {"emptied", after(type(""), pressButton("OK")), ""},
        {"cancel", after(type("typed"), pressButton("Cancel")), ""},
        {"escape", after(type("typed"), pressEscape()), ""},
        {"closed", after(type("typed"), closeDialog()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string label;
        // Starts on a mode the dialog should not have, so Normal below must have been read from
        // the real field.
        QLineEdit::EchoMode echo = QLineEdit::NoEcho;
        DialogAnswerer answerer(after(
            [&](QWidget* dialog) {
                if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
                    label = input->labelText().toStdString();
                    echo = input->textEchoMode();
                }
            },
            c.answer));
        EXPECT_EQ(GOptionPane::showInputDialog("Your name?", "Name", "start"), c.want);
        EXPECT_EQ(label, "Your name?");
        EXPECT_EQ(echo, QLineEdit::Normal);
    }
}

TEST(MessageDialog, ShowsTheBoxOfItsType) {
    struct Case {
        GOptionPane::MessageType type;
        QMessageBox::Icon icon;
    };
    // Plain and question messages have no look of their own: both appear with the information
    // icon.
    const Case cases[] = {
        {GOptionPane::MESSAGE_ERROR, QMessageBox::Critical},
        {GOptionPane::MESSAGE_WARNING, QMessageBox::Warning},
        {GOptionPane::MESSAGE_PLAIN, QMessageBox::Information},
        {GOptionPane::MESSAGE_INFORMATION, QMessageBox::Information},
        {GOptionPane::MESSAGE_QUESTION, QMessageBox::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // None of the cases expects NoIcon, so a recorder that never ran would show up as a
        // mismatch.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        std::vector<std::string> buttons;
        DialogAnswerer answerer(after(
            [&](QWidget* dialog) {
                if (QMessageBox* box = asBox(dialog)) {
                    icon = box->icon();
                    for (QAbstractButton* button : box->buttons()) {
                        buttons.push_back(dialoganswerer::shownText(button));
                    }
                    EXPECT_EQ(box->text().toStdString(), "Done.");
                    // No button is marked as default, in contrast to the confirm dialogs, where
                    // Enter picks No or Cancel.
                    EXPECT_EQ(box->defaultButton(), nullptr);
                }
            },
            pressButton("OK")));
        GOptionPane::showMessageDialog("Done.", "Result", c.type);
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
    }
}

TEST(MessageDialog, TheAboutBoxClosesWithOKOrEscape) {
    // The call returns nothing, so the check is that all three ways of ending the box let it
    // return, with the text seen before.
    for (Answer answer : {pressButton("OK"), pressEscape(), closeDialog()}) {
        std::string text;
        DialogAnswerer answerer(after(
            [&text](QWidget* dialog) {
                if (QMessageBox* box = asBox(dialog)) {
                    text = box->text().toStdString();
                }
            },
            answer));
        GOptionPane::showMessageDialog("Veltram 2020.1", "About", GOptionPane::MESSAGE_ABOUT);
        EXPECT_EQ(text, "Veltram 2020.1");
    }
}

TEST(MessageDialog, TheAboutBoxShowsTheProgramsIconOrNoSignAtAll) {
    // A precondition: with an icon on the application, the case without a parent could show a
    // picture as well. ASSERT stops the test, as its cases would mean nothing then.
    ASSERT_TRUE(guitest::onGui([] { return QApplication::windowIcon().isNull(); }));
    GWindow withIcon(100, 100);
    // Pixmaps and widgets may be used on the GUI thread only, so the icon is both made and set
    // there.
    guitest::onGui([&withIcon] {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        withIcon.getWidget()->setWindowIcon(QIcon(red));
    });
    struct Case {
        const char* name;
        GWindow* parent;
        bool wantPicture;
    };
    const Case cases[] = {{"no window icon", nullptr, false}, {"the parent's icon", &withIcon, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start values are wrong for the case without an icon, so they have to be replaced by
        // what the box really shows.
        QMessageBox::Icon sign = QMessageBox::Information;
        bool hasPicture = true;
        DialogAnswerer answerer(after(
            [&](QWidget* dialog) {
                if (QMessageBox* box = asBox(dialog)) {
                    sign = box->icon();
                    hasPicture = !box->iconPixmap().isNull();
                }
            },
            pressButton("OK")));
        GOptionPane::showMessageDialog(c.parent, "Veltram 2020.1", "About", GOptionPane::MESSAGE_ABOUT);
        EXPECT_TRUE(answerer.answered());
        // Holds in both cases: in Qt a message box given a pixmap of its own reports NoIcon, so
        // the picture has to be looked for separately.
        EXPECT_EQ(sign, QMessageBox::NoIcon);
        EXPECT_EQ(hasPicture, c.wantPicture);
    }
    withIcon.close();
}

TEST(MessageDialog, RefusesAnUnknownType) {
    // Both are refused by raising before a box opens; no answerer is set up that could close one.
    for (int type : {-2, 5}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(messageOf([type] {
                      GOptionPane::showMessageDialog("!", "", static_cast<GOptionPane::MessageType>(type));
                  }),
                  "GOptionPane::showMessageDialog: Illegal dialog type");
    }
}

// The option box's buttons as shown (mnemonic marks kept) and their shortcuts, in order.
struct OptionButtons {
    std::vector<std::string> texts;
    std::vector<std::string> shortcuts;
    // The text of the button that Escape presses, or empty when the box has none.
    std::string escapeButton;
};

// Makes a recording step that fills seen while the box is open, so seen must outlive the answerer.
std::function<void(QWidget*)> recordButtons(OptionButtons& seen) {
    return [&seen](QWidget* dialog) {
        QMessageBox* box = asBox(dialog);
        if (box == nullptr) {
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            // Read raw, because the & marks are part of what the test compares.
            seen.texts.push_back(button->text().toStdString());
            // PortableText spells shortcuts the same on all platforms and in all languages, so the
            // results can be compared with fixed strings.
            seen.shortcuts.push_back(button->shortcut().toString(QKeySequence::PortableText).toStdString());
        }
        if (box->escapeButton() != nullptr) {
            seen.escapeButton = box->escapeButton()->text().toStdString();
        }
    };
}

TEST(OptionDialog, GivesEachButtonTheFirstFreeOfItsFirstThreeCharacters) {
    struct Case {
        Vector<std::string> options;
        std::vector<std::string> texts;
        std::vector<std::string> shortcuts;
        std::string escapeButton;
    };
    // Save takes S; Save As finds S taken and uses A; Cancel takes C. In the second row Abe finds
    // A and B gone and ends with E. The shortcuts are bare letters, while Qt by itself would make
    // Alt+S out of &Save, so the box has to set them. Of two Cancel options the first one is tied
    // to Escape.
    const Case cases[] = {
        {{"Save", "Save As", "Cancel"}, {"&Save", "S&ave As", "&Cancel"}, {"S", "A", "C"}, "&Cancel"},
        {{"Abc", "Abd", "Abe"}, {"&Abc", "A&bd", "Ab&e"}, {"A", "B", "E"}, ""},
        {{"Cancel", "Cancel"}, {"&Cancel", "C&ancel"}, {"C", "A"}, "&Cancel"},
        // Three characters all taken: no mnemonic.
        {{"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}, {"A", "B", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0] + "," + c.options[1]);
        OptionButtons seen;
        // Pressing the first option merely ends the box here; the answers are tested separately
        // below.
        DialogAnswerer answerer(after(recordButtons(seen), pressButton(c.options[0])));
        GOptionPane::showOptionDialog("?", c.options, "Pick");
        EXPECT_EQ(seen.texts, c.texts);
        EXPECT_EQ(seen.shortcuts, c.shortcuts);
        EXPECT_EQ(seen.escapeButton, c.escapeButton);
    }
}

TEST(OptionDialog, AnswersTheOptionPressedAndNothingForCancel) {
    const Vector<std::string> saveOptions = {"Save", "Save As", "Cancel"};
    const Vector<std::string> twoCancels = {"Cancel", "Cancel"};
    // Picks a button by position, since two buttons with the same text cannot be told apart by
    // pressButton.
    auto pressNth = [](int index) {
        return [index](QWidget* dialog) {
            if (QMessageBox* box = asBox(dialog)) {
                box->buttons().at(index)->click();
            }
        };
    };
    struct Case {
        const char* name;
        // A reference, so the option lists above must outlive the cases.
        const Vector<std::string>& options;
        Answer answer;
        std::string want;
    };
    // Cancel, Escape and closing all answer the empty text. With two Cancel options that holds for
    // the first one; the second is an ordinary option and answers its own text. The plain key a,
    // without Alt, reaches Save As because S already belongs to Save.
    const Case cases[] = {
        {"button", saveOptions, pressButton("Save As"), "Save As"},
        {"plain key of a mnemonic", saveOptions, pressKey(Qt::Key_A, "a"), "Save As"},
        {"cancel button", saveOptions, pressButton("Cancel"), ""},
        {"escape", saveOptions, pressEscape(), ""},
        {"closed", saveOptions, closeDialog(), ""},
        {"first of two cancels", twoCancels, pressNth(0), ""},
        {"second of two cancels", twoCancels, pressNth(1), "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer answerer(c.answer);
        EXPECT_EQ(GOptionPane::showOptionDialog("Save the file?", c.options, "Save", "Save"), c.want);
        EXPECT_TRUE(answerer.answered());
    }
}

TEST(OptionDialog, WithoutOptionsAnswersNothing) {
    DialogAnswerer answerer(pressButton("OK"));  // the box's own button
    // Qt adds an OK button to a message box that has none. It stands for no option, so pressing it
    // answers the empty text.
    EXPECT_EQ(GOptionPane::showOptionDialog("Nothing to pick", {}), "");
    EXPECT_TRUE(answerer.answered());
}

TEST(OptionDialog, EscapeWithoutACancelOptionLeavesTheBoxOpen) {
    // Without a Cancel option Qt finds no button for Escape among Yes and No and ignores the key,
    // so the answerer is expected to run out of time. The call must still return then, with the
    // empty text.
    DialogAnswerer answerer(pressEscape(), 300);
    answerer.allowTimeout();
    EXPECT_EQ(GOptionPane::showOptionDialog("?", {"Yes", "No"}), "");
    EXPECT_TRUE(answerer.timedOut());
}

}  // namespace

namespace {

// On the GUI thread: the shown main window with that title, or null.
QMainWindow* findShownWindow(const std::string& title) {
    // Covers all windows of the program, including those left by earlier tests, so hidden ones are
    // skipped and the title decides.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window != nullptr && window->isVisible() && window->windowTitle().toStdString() == title) {
            return window;
        }
    }
    return nullptr;
}

bool isShown(QMainWindow* window) {
    // Goes over to the GUI thread for the query, so it can be called from the test thread; the
    // window must still exist, shown or not.
    return guitest::onGui([window] { return window->isVisible(); });
}

TEST(StandardDialogs, AWindowParentOwnsTheDialogAndANullWindowGivesNone) {
    GWindow window(false);
    QWidget* parentSeen = nullptr;
    {
        DialogAnswerer answerer(after([&parentSeen](QWidget* dialog) { parentSeen = dialog->parentWidget(); },
                                      pressButton("No")));
        EXPECT_EQ(GOptionPane::showConfirmDialog(&window, "?"), 0);
    }
    // The parent is the toolkit widget inside the GWindow, not the GWindow object.
    EXPECT_EQ(parentSeen, window.getWidget());
    {
        // parentSeen still holds the first window here, so the null found afterwards proves that
        // this recorder ran.
        DialogAnswerer answerer(after([&parentSeen](QWidget* dialog) { parentSeen = dialog->parentWidget(); },
                                      pressButton("OK")));
        // The cast selects the overload for a GWindow parent, which takes null to mean no parent.
        GOptionPane::showMessageDialog(static_cast<GWindow*>(nullptr), "!");
    }
    EXPECT_EQ(parentSeen, nullptr);
}

TEST(StandardDialogs, CalledOnTheGuiThreadRunInItsModalLoopAtOnce) {
    DialogAnswerer answerer(pressButton("Yes"));
    // Here the caller occupies the GUI thread, so handing the work over and waiting would never
    // end. The dialog's own event loop keeps handling events, which lets the answerer press Yes
    // while the call is still running.
    EXPECT_EQ(guitest::onGui([] { return GOptionPane::showConfirmDialog("?", "On the GUI thread"); }), 1);
    EXPECT_TRUE(answerer.answered());
}

TEST(TextFileDialog, ShowsTheTextAsPlainTextAndReturnsAtOnce) {
    // Read as HTML, the tags would vanish from the plain text and the image would be looked up;
    // the comparison below therefore fails if the text is ever treated as markup.
    const std::string text = "<b>not bold</b>\n<img src=\"/etc/passwd\">\nline three";
    // No answerer is needed, as the call does not wait for the window to be closed. The empty
    // title gives the default one that is searched for next.
    GOptionPane::showTextFileDialog(text, "");
    QMainWindow* window = guitest::onGui([] { return findShownWindow("Text file contents"); });
    ASSERT_NE(window, nullptr);
    struct Seen {
        std::string text;
        bool monospaced = false;
        std::vector<std::string> buttons;
    };
    // All widget reads happen in one visit to the GUI thread and come back as plain values, which
    // the test thread can compare freely.
    const Seen seen = guitest::onGui([window] {
        Seen result;
        QTextEdit* edit = window->findChild<QTextEdit*>();
        if (edit != nullptr) {
            result.text = edit->toPlainText().toStdString();
            // By the glyphs' advances: the toolkit's fixed-pitch flag is false for some monospaced
            // families.
            const QFontMetrics metrics(edit->font());
            const int advance = metrics.horizontalAdvance('i');
            // A font that reports no widths would otherwise pass, as all its advances would equal
            // 0.
            result.monospaced = advance > 0;
            // Wide and narrow characters are mixed, since W and a full stop have the same advance
            // as i only in a monospaced font.
            for (QChar glyph : QString("W.m_|0")) {
                result.monospaced = result.monospaced && metrics.horizontalAdvance(glyph) == advance;
            }
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            result.buttons.push_back(button->text().toStdString());
        }
        return result;
    });
    EXPECT_EQ(seen.text, text);
    EXPECT_TRUE(seen.monospaced);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"&OK"});
    // A second call makes a window of its own.
    GOptionPane::showTextFileDialog("other", "Second");
    EXPECT_NE(guitest::onGui([] { return findShownWindow("Second"); }), nullptr);
    // The first window is still shown and still the same object, so the second call neither reused
    // nor closed it.
    EXPECT_EQ(guitest::onGui([] { return findShownWindow("Text file contents"); }), window);
}

TEST(TextFileDialog, OKAndEscapeHideTheWindow) {
    struct Case {
        const char* name;
        std::function<void(QMainWindow*)> answer;
    };
    // Escape is tried with the key going to the text and to the button, because either may have
    // the focus and a text widget handles keys itself first.
    const Case cases[] = {
        {"OK", [](QMainWindow* window) { window->findChild<QAbstractButton*>()->click(); }},
        {"Escape in the text",
         [](QMainWindow* window) {
             dialoganswerer::typeKey(window->findChild<QTextEdit*>(), Qt::Key_Escape, "\x1b");
         }},
        {"Escape on the button",
         [](QMainWindow* window) {
             dialoganswerer::typeKey(window->findChild<QAbstractButton*>(), Qt::Key_Escape, "\x1b");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name serves as the title, so the search finds this window and not one from
        // another case.
        GOptionPane::showTextFileDialog("text", c.name);
        QMainWindow* window = guitest::onGui([&c] { return findShownWindow(c.name); });
        ASSERT_NE(window, nullptr);
        guitest::onGui([&c, window] { c.answer(window); });
        // Polled from the test thread, as the window need not be hidden at the moment the click or
        // key returns.
        EXPECT_TRUE(guitest::waitUntil([window] { return !isShown(window); }));
    }
}

TEST(TextFileDialog, ShowsHtmlLookingTextAsPlainText) {
    GOptionPane::showTextFileDialog("<h1>plain</h1>\n<img src='file:///dev/zero'>\nsecond line\n", "Notes");
    const std::string shown = guitest::onGui([] {
        QMainWindow* window = findShownWindow("Notes");
        // A missing window gives a text that cannot match, so the test fails with a readable
        // message instead of following a null pointer.
        return window == nullptr ? std::string("<no window>")
                                 : window->findChild<QTextEdit*>()->toPlainText().toStdString();
    });
    EXPECT_EQ(shown, "<h1>plain</h1>\n<img src='file:///dev/zero'>\nsecond line\n");
}

}  // namespace
