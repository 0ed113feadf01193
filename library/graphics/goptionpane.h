#pragma once
// The standard question and message dialogs as static operations: a question with fixed answer buttons
// (confirm), a one-line text question (input), a message box (message), a question whose buttons are the
// caller's texts (option), and a window that shows a text (text file).
//
// The confirm, input, message and option dialogs are modal: they run on the GUI thread and the caller waits
// until the user has answered. They are the toolkit's own dialogs, never the desktop's, so they look and
// behave the same everywhere, and closing one never ends the program, even when no other window is open.
// Every dialog comes in three forms: without a parent, with a toolkit parent, and with a window as parent
// (a null window shows the dialog without one). Texts are UTF-8.
//
// Where the library runs without windows because there is no display, no one could answer a window: the
// four modal dialogs then ask on the terminal, the question on the standard output and the answer one line
// of the standard input (through the console when it is on); the end of the input answers as closing the
// dialog does.

#include <string>

#include "vector.h"

class GWindow;
class QWidget;

class GOptionPane {
public:
    // The answer buttons of a confirm dialog; the one named last is the default button.
    enum ConfirmType : int { CONFIRM_YES_NO = 0, CONFIRM_YES_NO_CANCEL = 1, CONFIRM_OK_CANCEL = 2 };

    // The kind of message box. PLAIN and QUESTION show an information box too.
    enum MessageType : int {
        MESSAGE_PLAIN = -1,
        MESSAGE_ERROR = 0,
        MESSAGE_INFORMATION = 1,
        MESSAGE_WARNING = 2,
        MESSAGE_QUESTION = 3,
        MESSAGE_ABOUT = 4
    };

    // What a confirm dialog answers.
    static constexpr int CONFIRM_YES = 1;  // Yes, or OK
    static constexpr int CONFIRM_NO = 0;
    static constexpr int CONFIRM_CANCEL = -1;  // Cancel, Escape or closing the dialog

    GOptionPane() = default;

    // CONFIRM_YES for Yes or OK, CONFIRM_NO for No, CONFIRM_CANCEL for anything else. A type outside the
    // enumeration raises "GOptionPane::showConfirmDialog: Illegal dialog type" before anything is shown. The
    // default title is "Select an option".
    static int showConfirmDialog(const std::string& message, const std::string& title = "",
                                 ConfirmType type = CONFIRM_YES_NO);
    static int showConfirmDialog(QWidget* parent, const std::string& message, const std::string& title = "",
                                 ConfirmType type = CONFIRM_YES_NO);
    static int showConfirmDialog(GWindow* parent, const std::string& message, const std::string& title = "",
                                 ConfirmType type = CONFIRM_YES_NO);

    // The text entered, or "" when the dialog is cancelled. The default title is "Type a value".
    static std::string showInputDialog(const std::string& message, const std::string& title = "",
                                       const std::string& initialValue = "");
    static std::string showInputDialog(QWidget* parent, const std::string& message,
                                       const std::string& title = "", const std::string& initialValue = "");
    static std::string showInputDialog(GWindow* parent, const std::string& message,
                                       const std::string& title = "", const std::string& initialValue = "");

    // A box with an OK button (the about box for MESSAGE_ABOUT). A type outside the enumeration raises
    // "GOptionPane::showMessageDialog: Illegal dialog type" before anything is shown. The default title is
    // "Message".
    static void showMessageDialog(const std::string& message, const std::string& title = "",
                                  MessageType type = MESSAGE_PLAIN);
    static void showMessageDialog(QWidget* parent, const std::string& message, const std::string& title = "",
                                  MessageType type = MESSAGE_PLAIN);
    static void showMessageDialog(GWindow* parent, const std::string& message, const std::string& title = "",
                                  MessageType type = MESSAGE_PLAIN);

    // One button for each option, in order, each with a plain-key mnemonic: the first of its first three
    // characters that no earlier button took. The first option named exactly "Cancel" is pressed by
    // Escape and by closing the box. Answers the option pressed, or "" for that Cancel option or when
    // nothing was pressed. The initial value is accepted and not used: no option is preselected. The
    // default title is "Select an option".
    static std::string showOptionDialog(const std::string& message, const Vector<std::string>& options,
                                        const std::string& title = "", const std::string& initialValue = "");
    static std::string showOptionDialog(QWidget* parent, const std::string& message,
                                        const Vector<std::string>& options, const std::string& title = "",
                                        const std::string& initialValue = "");
    static std::string showOptionDialog(GWindow* parent, const std::string& message,
                                        const Vector<std::string>& options, const std::string& title = "",
                                        const std::string& initialValue = "");
    // A window that shows the text, always as plain text, in a monospaced font in 20 rows of 80 columns,
    // with an OK button; OK and Escape hide it. Returns once the window is shown; the window stays open
    // after the call and is never reused. The default title is "Text file contents". The parent, the rows
    // and the columns are accepted and not used.
    static void showTextFileDialog(const std::string& fileText, const std::string& title = "", int rows = 20,
                                   int cols = 80);
    static void showTextFileDialog(QWidget* parent, const std::string& fileText,
                                   const std::string& title = "", int rows = 20, int cols = 80);
    static void showTextFileDialog(GWindow* parent, const std::string& fileText,
                                   const std::string& title = "", int rows = 20, int cols = 80);
};
