#include "goptionpane.h"

#include "errorexception.h"
#include "gbutton.h"
#include "gdialogs_internal.h"
#include "gevent.h"
#include "gtextarea.h"
#include "gtextresources.h"
#include "gthread.h"
#include "gwindow.h"
#include "terminaldialogs_internal.h"

#include <QAbstractButton>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include <string>

namespace {

const std::string DEFAULT_OPTION_TITLE = "Select an option";
const std::string DEFAULT_INPUT_TITLE = "Type a value";
const std::string DEFAULT_MESSAGE_TITLE = "Message";
const std::string DEFAULT_TEXT_FILE_TITLE = "Text file contents";
const int TEXT_FILE_ROWS = 20;
const int TEXT_FILE_COLUMNS = 80;
const int ESCAPE_KEY_CHAR = 27;

const std::string& textFileFont() {
    static const std::string DEFAULT_FONT = "Monospaced-*-*";
    return DEFAULT_FONT;
}

const std::string& titleOr(const std::string& title, const std::string& defaultTitle) {
    return title.empty() ? defaultTitle : title;
}

// A message that looks like HTML shows as rich text: its images and style sheets must load through the
// guard, hooked in before the box is first laid out.
void guardMessage(QMessageBox* box) {
    GTextResources::routeLabel(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
}

// On the GUI thread: a message box of the toolkit's standard buttons, run modally. The button pressed, or
// NoButton when the box was closed without one (or destroyed with its parent).
QMessageBox::StandardButton runStandardBox(QWidget* parent, QMessageBox::Icon icon, const std::string& title,
                                           const std::string& message, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    auto* box = new QMessageBox(icon, QString::fromStdString(title), QString::fromStdString(message), buttons,
                                parent);
    guardMessage(box);
    dialogs_internal::prepare(box, title);
    if (defaultButton != QMessageBox::NoButton) {
        box->setDefaultButton(defaultButton);
    }
    return dialogs_internal::runModal(box, QMessageBox::NoButton, [](QMessageBox& shown, bool) {
        return shown.standardButton(shown.clickedButton());
    });
}

// On the GUI thread: the about box, which shows the application's window icon, or no sign at all when there
// is none, as the toolkit's own about box does.
void runAboutBox(QWidget* parent, const std::string& title, const std::string& message) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(title),
                                QString::fromStdString(message), QMessageBox::Ok, parent);
    guardMessage(box);
    dialogs_internal::prepare(box, title);
    const QIcon icon = box->windowIcon();
    if (!icon.isNull()) {
        box->setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    }
    dialogs_internal::runModal(box, 0, [](QMessageBox&, bool) { return 0; });
}

// Gives the buttons plain-key mnemonics in three passes over the character positions 0, 1 and 2: in each
// pass every button still without one takes the character at that position unless an earlier button took
// the same character. Answers the index of the first button named exactly "Cancel", or -1.
int assignMnemonics(const QList<QPushButton*>& buttons) {
    const int passes = 3;
    QSet<QAbstractButton*> done;
    QSet<QString> takenCharacters;
    int cancelIndex = -1;
    for (int position = 0; position < passes; position++) {
        for (int index = 0; index < buttons.size(); index++) {
            QPushButton* button = buttons[index];
            if (done.contains(button)) {
                continue;
            }
            const QString text = button->text();
            if (position == 0 && cancelIndex < 0 && text == "Cancel") {
                cancelIndex = index;
            }
            if (position >= text.size()) {
                continue;
            }
            const QString character = text.mid(position, 1);
            if (takenCharacters.contains(character)) {
                continue;
            }
            done.insert(button);
            takenCharacters.insert(character);
            button->setText(text.left(position) + "&" + text.mid(position));
            button->setShortcut(QKeySequence::fromString(character, QKeySequence::PortableText));
        }
    }
    return cancelIndex;
}

// On the GUI thread: the option box, run modally. The index among the options of the button pressed; -1
// when none of them was pressed or the one pressed is the Cancel option.
int runOptionBox(QWidget* parent, const std::string& message, const Vector<std::string>& options,
                 const std::string& title) {
    auto* box = new QMessageBox(parent);
    box->setText(QString::fromStdString(message));
    guardMessage(box);
    dialogs_internal::prepare(box, title);
    QList<QPushButton*> buttons;
    for (const std::string& option : options) {
        buttons.append(box->addButton(QString::fromStdString(option), QMessageBox::ActionRole));
    }
    const int cancelIndex = assignMnemonics(buttons);
    if (cancelIndex >= 0) {
        box->setEscapeButton(buttons[cancelIndex]);
    }
    // The pressed button is looked up among the added ones: what exec answers for buttons of one's own is
    // not defined, and a box with no buttons adds an OK button of its own that is none of the options.
    return dialogs_internal::runModal(box, -1, [&buttons, cancelIndex](QMessageBox& shown, bool) {
        const int index = buttons.indexOf(static_cast<QPushButton*>(shown.clickedButton()));
        return index == cancelIndex ? -1 : index;
    });
}

}  // namespace

int GOptionPane::showConfirmDialog(const std::string& message, const std::string& title, ConfirmType type) {
    return showConfirmDialog(static_cast<QWidget*>(nullptr), message, title, type);
}

int GOptionPane::showConfirmDialog(QWidget* parent, const std::string& message, const std::string& title,
                                   ConfirmType type) {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    switch (type) {
        case CONFIRM_YES_NO:
            buttons = QMessageBox::Yes | QMessageBox::No;
            defaultButton = QMessageBox::No;
            break;
        case CONFIRM_YES_NO_CANCEL:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            defaultButton = QMessageBox::Cancel;
            break;
        case CONFIRM_OK_CANCEL:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            defaultButton = QMessageBox::Cancel;
            break;
        default:
            error("GOptionPane::showConfirmDialog: Illegal dialog type");
    }
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::confirm(message, title, type);
    }
    const std::string shownTitle = titleOr(title, DEFAULT_OPTION_TITLE);
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    GThread::runOnQtGuiThread([&]() {
        pressed = runStandardBox(parent, QMessageBox::Question, shownTitle, message, buttons, defaultButton);
    });
    // OK answers like Yes: it is the affirmative answer, and the caller must be able to tell it from Cancel.
    if (pressed == QMessageBox::Yes || pressed == QMessageBox::Ok) {
        return CONFIRM_YES;
    }
    return pressed == QMessageBox::No ? CONFIRM_NO : CONFIRM_CANCEL;
}

int GOptionPane::showConfirmDialog(GWindow* parent, const std::string& message, const std::string& title,
                                   ConfirmType type) {
    return showConfirmDialog(dialogs_internal::toolkitParent(parent), message, title, type);
}

std::string GOptionPane::showInputDialog(const std::string& message, const std::string& title,
                                         const std::string& initialValue) {
    return showInputDialog(static_cast<QWidget*>(nullptr), message, title, initialValue);
}

std::string GOptionPane::showInputDialog(QWidget* parent, const std::string& message,
                                         const std::string& title, const std::string& initialValue) {
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::input(message, title, initialValue);
    }
    const std::string shownTitle = titleOr(title, DEFAULT_INPUT_TITLE);
    std::string result;
    GThread::runOnQtGuiThread([&]() {
        auto* dialog = new QInputDialog(parent);
        dialogs_internal::prepare(dialog, shownTitle);
        dialog->setInputMode(QInputDialog::TextInput);
        dialog->setLabelText(QString::fromStdString(message));
        GTextResources::routeLabel(dialog->findChild<QLabel*>());  // the message may be rich text
        dialog->setTextEchoMode(QLineEdit::Normal);
        dialog->setTextValue(QString::fromStdString(initialValue));
        result = dialogs_internal::runModal(dialog, std::string(), [](QInputDialog& shown, bool accepted) {
            return accepted ? shown.textValue().toStdString() : std::string();
        });
    });
    return result;
}

std::string GOptionPane::showInputDialog(GWindow* parent, const std::string& message,
                                         const std::string& title, const std::string& initialValue) {
    return showInputDialog(dialogs_internal::toolkitParent(parent), message, title, initialValue);
}

void GOptionPane::showMessageDialog(const std::string& message, const std::string& title, MessageType type) {
    showMessageDialog(static_cast<QWidget*>(nullptr), message, title, type);
}

void GOptionPane::showMessageDialog(QWidget* parent, const std::string& message, const std::string& title,
                                    MessageType type) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (type) {
        case MESSAGE_ERROR:
            icon = QMessageBox::Critical;
            break;
        case MESSAGE_WARNING:
            icon = QMessageBox::Warning;
            break;
        case MESSAGE_PLAIN:
        case MESSAGE_INFORMATION:
        case MESSAGE_QUESTION:
        case MESSAGE_ABOUT:
            break;
        default:
            error("GOptionPane::showMessageDialog: Illegal dialog type");
    }
    if (terminal_dialogs::askOnTheTerminal()) {
        terminal_dialogs::message(message, title);
        return;
    }
    const std::string shownTitle = titleOr(title, DEFAULT_MESSAGE_TITLE);
    GThread::runOnQtGuiThread([&]() {
        if (type == MESSAGE_ABOUT) {
            runAboutBox(parent, shownTitle, message);
        } else {
            runStandardBox(parent, icon, shownTitle, message, QMessageBox::Ok, QMessageBox::NoButton);
        }
    });
}

void GOptionPane::showMessageDialog(GWindow* parent, const std::string& message, const std::string& title,
                                    MessageType type) {
    showMessageDialog(dialogs_internal::toolkitParent(parent), message, title, type);
}

std::string GOptionPane::showOptionDialog(const std::string& message, const Vector<std::string>& options,
                                          const std::string& title, const std::string& initialValue) {
    return showOptionDialog(static_cast<QWidget*>(nullptr), message, options, title, initialValue);
}

std::string GOptionPane::showOptionDialog(QWidget* parent, const std::string& message,
                                          const Vector<std::string>& options, const std::string& title,
                                          const std::string& /*initialValue*/) {
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::option(message, options, title);
    }
    const std::string shownTitle = titleOr(title, DEFAULT_OPTION_TITLE);
    int index = -1;
    GThread::runOnQtGuiThread([&]() { index = runOptionBox(parent, message, options, shownTitle); });
    return index >= 0 && index < options.size() ? options[index] : "";
}

std::string GOptionPane::showOptionDialog(GWindow* parent, const std::string& message,
                                          const Vector<std::string>& options, const std::string& title,
                                          const std::string& initialValue) {
    return showOptionDialog(dialogs_internal::toolkitParent(parent), message, options, title, initialValue);
}

void GOptionPane::showTextFileDialog(const std::string& fileText, const std::string& title, int /*rows*/,
                                     int /*cols*/) {
    // The window, its text area and its button are never deleted: the window stays after the call, and a
    // closed one is only hidden.
    auto* window = new GWindow(true);
    window->setTitle(titleOr(title, DEFAULT_TEXT_FILE_TITLE));

    auto* textArea = new GTextArea(TEXT_FILE_ROWS, TEXT_FILE_COLUMNS);
    textArea->setFont(textFileFont());
    // Appended, never set: setting the text lets the toolkit take text that looks like HTML for HTML, and a
    // file's text must show as it is.
    textArea->appendText(fileText);
    textArea->moveCursorToStart();
    textArea->scrollToTop();
    window->addToRegion(textArea, GWindow::REGION_CENTER);

    auto* okButton = new GButton("&OK");
    okButton->setActionListener([window]() { window->close(); });
    window->addToRegion(okButton, GWindow::REGION_SOUTH);

    const GEventListener escapeCloses = [window](GEvent event) {
        if (event.getEventType() == KEY_PRESSED && event.getKeyChar() == ESCAPE_KEY_CHAR) {
            window->close();
        }
    };
    window->setKeyListener(escapeCloses);
    textArea->setKeyListener(escapeCloses);
    okButton->setKeyListener(escapeCloses);
    QWidget* buttonWidget = okButton->getWidget();
    GThread::runOnQtGuiThread([buttonWidget, window]() {
        new dialogs_internal::EscapeKeyFilter(buttonWidget, [window]() { window->close(); });
    });

    window->pack();
    window->center();
    window->show();
}

void GOptionPane::showTextFileDialog(QWidget* /*parent*/, const std::string& fileText,
                                     const std::string& title, int rows, int cols) {
    showTextFileDialog(fileText, title, rows, cols);
}

void GOptionPane::showTextFileDialog(GWindow* /*parent*/, const std::string& fileText,
                                     const std::string& title, int rows, int cols) {
    showTextFileDialog(fileText, title, rows, cols);
}
