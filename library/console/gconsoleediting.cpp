// The console's line editing on the GUI thread: the key handling, the line being typed and the input area
// it occupies, the command history, and the clipboard and selection.
#include "gconsolewindow.h"

#include "gclipboard.h"
#include "gconsolewindow_internal.h"
#include "gtextarea.h"
#include "gthread.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <mutex>
#include <string>

using veltramlib::consolewindow::formatOf;

namespace {

// Codes 32 to 126 only: control characters and bytes from 128 up are refused, so each accepted
// byte is exactly one character in the document.
bool isPrintableAscii(int key) {
    return key >= 32 && key <= 126;
}

}  // namespace

// ---- the input area ----

int GConsoleWindow::getUserInputStart() const {
    // The line being typed is the last run of the document (see the header), so its start follows from the
    // document's length without a search.
    const int end = directTextAreaEditor()->document()->characterCount() - 1;
    // Works only while the document's tail and _userInput have the same length, so every edit must
    // change both. With an end of 20 and "abc" typed, the start is 17.
    return end - static_cast<int>(_userInput.size());
}

int GConsoleWindow::getUserInputEnd() const {
    // characterCount includes the document's closing paragraph separator, which no cursor can
    // stand behind, hence the minus one.
    return directTextAreaEditor()->document()->characterCount() - 1;
}

// Both ends count as inside, since the place just after the last character is where typing
// normally happens. With nothing typed, the area is that single position.
bool GConsoleWindow::isCursorInUserInputArea() const {
    if (!_waitingForInput) {
        return false;
    }
    const int position = directTextAreaEditor()->textCursor().position();
    return getUserInputStart() <= position && position <= getUserInputEnd();
}

// A selection that reaches even one character into the output fails. Whether a read is waiting is
// not tested here; callers that need it test it themselves.
bool GConsoleWindow::isSelectionInUserInputArea() const {
    const QTextCursor cursor = directTextAreaEditor()->textCursor();
    return cursor.hasSelection() && cursor.selectionStart() >= getUserInputStart() &&
           cursor.selectionEnd() <= getUserInputEnd();
}

void GConsoleWindow::moveCursorWithinInput(int position, bool extendSelection) {
    QTextEdit* edit = directTextAreaEditor();
    QTextCursor cursor = edit->textCursor();
    // KeepAnchor leaves the other end of the selection where it was; MoveAnchor drops the
    // selection. The cursor is a copy, so it takes effect only once it is set on the editor.
    cursor.setPosition(position, extendSelection ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    edit->setTextCursor(cursor);
}

// ---- key handling ----

void GConsoleWindow::handleKeyEvent(GEvent event) {
    switch (event.getEventType()) {
        case KEY_PRESSED:
            processKeyPress(event);
            break;
        case KEY_RELEASED:
        case KEY_TYPED:
            // Keys act on the press alone, so the matching release and typed events are swallowed
            // and no character is entered twice.
            event.ignore();
            break;
        default:
            break;
    }
}

void GConsoleWindow::processKeyPress(GEvent event) {
    const int key = event.getKeyCode();
    // Shortcuts come before the shutdown test, so copying, saving and closing still work on a
    // finished console. Cut, paste and end of input test _shutDown themselves.
    if (event.isCtrlOrCommandKeyDown()) {
        switch (key) {
            case '+':
            case '=':
            case '-': {
                event.ignore();
                QFont font = directTextAreaEditor()->font();
                const int size = font.pointSize();
                // Each press changes the size by one point and does nothing once the limit is
                // reached, so the size is never stepped past MIN_FONT_SIZE or MAX_FONT_SIZE.
                if (key == '-' ? size > MIN_FONT_SIZE : size < MAX_FONT_SIZE) {
                    font.setPointSize(key == '-' ? size - 1 : size + 1);
                    setFont(font);
                }
                break;
            }
            case '0':
                event.ignore();
                setFont(DEFAULT_FONT_FAMILY + "-" + std::to_string(DEFAULT_FONT_SIZE));
                break;
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                // Subtracting '0' turns the key code into a number: '3' loads script 3.
                loadInputScript(key - '0');
                break;
            case 'A':
                event.ignore();
                selectAll();
                break;
            case 'C':
            case INSERT_KEY:
                event.ignore();
                clipboardCopy();
                break;
            case 'D':
                // Only the Ctrl key ends the input; the Command key with D does not.
                if (event.isCtrlKeyDown()) {
                    event.ignore();
                    processEof();
                }
                break;
            case 'L':
                event.ignore();
                clearConsole();
                break;
            case 'Q':
            case 'W':
                event.ignore();
                close();
                // Leaves at once, so no member of the window is used after close().
                return;
            case 'S':
                event.ignore();
                if (event.isShiftKeyDown()) {
                    saveAs("");
                } else {
                    save();
                }
                break;
            case 'V':
                event.ignore();
                clipboardPaste();
                break;
            case 'X':
                event.ignore();
                clipboardCut();
                break;
            default:
                break;
        }
    }
    if (_shutDown) {
        return;  // read-only now: the toolkit moves the cursor and selects
    }
    // Handled shortcuts and unknown combinations both end here; otherwise Ctrl or Alt with a
    // letter would reach the default case and be typed.
    if (event.isCtrlOrCommandKeyDown() || event.isAltKeyDown()) {
        event.ignore();
        return;
    }
    const bool shift = event.isShiftKeyDown();
    switch (key) {
        case ENTER_KEY:
            event.ignore();
            processUserInputEnterKey();
            break;
        case BACKSPACE_KEY:
            event.ignore();
            processBackspace(BACKSPACE_KEY);
            break;
        case DELETE_KEY:
            event.ignore();
            if (shift) {
                clipboardCut();
            } else {
                processBackspace(DELETE_KEY);
            }
            break;
        case INSERT_KEY:
            event.ignore();
            if (shift) {
                clipboardPaste();
            }
            break;
        case HOME_KEY:
        case END_KEY:
            if (_waitingForInput) {
                event.ignore();
                // Read before the cursor moves. Shift extends the selection only from inside the
                // input; from outside, the anchor would lie in the output and the selection would
                // take in output text.
                const bool inInput = isCursorInUserInputArea();
                moveCursorWithinInput(key == HOME_KEY ? getUserInputStart() : getUserInputEnd(),
                                      shift && inInput);
            }
            break;
        case LEFT_ARROW_KEY:
        case RIGHT_ARROW_KEY: {
            // In the output the event is left alone and the toolkit moves the cursor.
            if (!isCursorInUserInputArea()) {
                break;
            }
            const int position = directTextAreaEditor()->textCursor().position();
            const bool atEdge =
                key == LEFT_ARROW_KEY ? position <= getUserInputStart() : position >= getUserInputEnd();
            if (atEdge) {
                event.ignore();
                // The cursor stays at the edge, but a plain arrow key still has to drop a
                // selection; setting the same position with a moved anchor does that.
                if (!shift) {
                    moveCursorWithinInput(position, false);
                }
            }
            break;
        }
        case UP_ARROW_KEY:
        case DOWN_ARROW_KEY:
            if (isCursorInUserInputArea()) {
                event.ignore();
                processCommandHistory(key == UP_ARROW_KEY ? -1 : +1);
            }
            break;
        case F1_KEY:
            event.ignore();
            showAboutDialog();
            break;
        case F2_KEY:
        case F3_KEY:
        case F4_KEY:
        case F5_KEY:
        case F6_KEY:
        case F7_KEY:
        case F8_KEY:
        case F9_KEY:
        case F10_KEY:
        case F11_KEY:
        case F12_KEY:
        case HELP_KEY:
        case TAB_KEY:  // a tab in the document would be a character the console's copy lacks
            event.ignore();
            break;
        case ESCAPE_KEY:
        case PAUSE_KEY:
        case CAPS_LOCK_KEY:
        case CLEAR_KEY:
        case PAGE_UP_KEY:
        case PAGE_DOWN_KEY:
        case SHIFT_KEY:
        case CTRL_KEY:
        case META_KEY:
        case ALT_KEY:
        case NUM_LOCK_KEY:
        case SCROLL_LOCK_KEY:
        case PRINT_SCREEN_KEY:
        case WINDOWS_KEY:
        case MENU_KEY:
            break;
        default:
            event.ignore();
            // The cast keeps bytes of 0x80 and above from becoming negative; processUserInputKey
            // then refuses them, along with the 0 of a key that has no character.
            processUserInputKey(static_cast<unsigned char>(event.getKeyChar()));
            break;
    }
}

// ---- line editing, GUI thread ----

void GConsoleWindow::processUserInputKey(int key) {
    if (key == 0 || _shutDown || !isPrintableAscii(key)) {
        return;
    }
    const char character = static_cast<char>(key);
    QTextEdit* edit = directTextAreaEditor();
    const QTextCharFormat input = formatOf(getUserInputColor(), true);
    // Insertion at the cursor needs a waiting read and some text already typed. In all other
    // cases, such as typing ahead or a cursor up in the output, the character goes to the end of
    // the document.
    if (isCursorInUserInputArea() && !_userInput.empty()) {
        QTextCursor cursor = edit->textCursor();
        // Stays valid if a selection is removed below, because the document and _userInput then
        // shrink by the same amount.
        const int start = getUserInputStart();
        if (cursor.hasSelection()) {
            if (isSelectionInUserInputArea()) {
                removeSelectedInput(cursor);
            } else {
                cursor.clearSelection();  // typing must not replace output
            }
        }
        // Taken after any removal and before the insertion. With the input starting at 17 and the
        // cursor at 19 the offset is 2, so X typed into "abcd" gives "abXcd".
        const int offset = cursor.position() - start;
        cursor.beginEditBlock();
        cursor.insertText(QString(QChar(character)), input);
        cursor.endEditBlock();
        edit->setTextCursor(cursor);
        _userInput.insert(static_cast<std::size_t>(offset), 1, character);
        return;
    }
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(QChar(character)), input);
    _userInput += character;
    edit->setTextCursor(end);
    edit->ensureCursorVisible();
}

// The selection must lie wholly in the input area. The string is erased first, because its offsets
// come from the selection and from a document that still matches _userInput. The caller sets the
// cursor back on the editor.
void GConsoleWindow::removeSelectedInput(QTextCursor& cursor) {
    _userInput.erase(static_cast<std::size_t>(cursor.selectionStart() - getUserInputStart()),
                     static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart()));
    cursor.removeSelectedText();
}

// Characters that are not printable ASCII are dropped, line feeds included, so this never enters a
// line.
void GConsoleWindow::typeText(const std::string& text) {
    for (char character : text) {
        processUserInputKey(static_cast<unsigned char>(character));
    }
}

void GConsoleWindow::processUserInputEnterKey() {
    if (_shutDown) {
        return;
    }
    // Output printed before the line was entered stays before it on screen, as in the transcript.
    waitUntilOutputIsShown();
    const std::string line = _userInput;
    _input.enterLine(line);
    {
        std::lock_guard<std::mutex> lock(_outputMutex);
        recordEnteredLine(line);
    }
    // Cleared before the line feed goes in: from then on the last run of the document is empty,
    // and leftover text would put the input start inside the finished line.
    _userInput.clear();
    QTextEdit* edit = directTextAreaEditor();
    QTextCursor end(edit->document());
    // The line feed goes to the end wherever the cursor stood, so Enter in mid-line enters the
    // whole line and does not split it.
    end.movePosition(QTextCursor::End);
    end.insertText("\n", formatOf(getUserInputColor(), false));
    edit->setTextCursor(end);
    edit->ensureCursorVisible();
}
void GConsoleWindow::processBackspace(int key) {
    if (_shutDown || !_waitingForInput || _userInput.empty()) {
        return;
    }
    QTextEdit* edit = directTextAreaEditor();
    QTextCursor cursor = edit->textCursor();
    const int start = getUserInputStart();
    const int end = getUserInputEnd();
    // Either key removes a selection inside the input as one piece.
    if (cursor.hasSelection() && isSelectionInUserInputArea()) {
        removeSelectedInput(cursor);
        edit->setTextCursor(cursor);
        return;
    }
    cursor.clearSelection();  // deleting must never take output with it
    const int position = cursor.position();
    const int length = static_cast<int>(_userInput.size());
    // From outside the input both keys take the last character. With "abc" at 10 to 13, Backspace
    // at 12 and Delete at 11 both give index 1, the "b"; with the cursor in the output, the index
    // is 2, the "c".
    const bool outside = position < start || (key == BACKSPACE_KEY ? position >= end : position >= end - 1);
    int index;
    if (outside) {
        cursor.setPosition(end);
        index = length - 1;
    } else {
        index = position - start - (key == BACKSPACE_KEY ? 1 : 0);
    }
    // Backspace at the very start gives index -1 and stops here, which protects the output just
    // before the input.
    if (index < 0 || index >= length) {
        return;
    }
    // For Delete, the last index arises only when the cursor was put at the end, so the character
    // lies behind it and must be deleted backwards.
    if (key == BACKSPACE_KEY || index == length - 1) {
        cursor.deletePreviousChar();
    } else {
        cursor.deleteChar();
    }
    _userInput.erase(static_cast<std::size_t>(index), 1);
}

void GConsoleWindow::processCommandHistory(int step) {
    if (_shutDown) {
        return;
    }
    setUserInput(_input.stepHistory(step));
}

void GConsoleWindow::setUserInput(const std::string& text) {
    if (_shutDown) {
        return;
    }
    QTextEdit* edit = directTextAreaEditor();
    if (!_userInput.empty()) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(getUserInputStart());
        // Selects from the start of the input to the end of the document, which is exactly the
        // typed line because nothing follows it.
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.endEditBlock();
        edit->setTextCursor(cursor);
        // Must come before typeText: with _userInput empty, the first new character is appended at
        // the end, and the rest follow the cursor from there.
        _userInput.clear();
    }
    typeText(text);
}

void GConsoleWindow::processEof() {
    if (_shutDown) {
        return;
    }
    // With text on the line the key does nothing; the input ends only from an empty line.
    if (_userInput.empty()) {
        _input.endInput();
    }
}

// Writes the typed line back at the end of the document without changing _userInput. The line must
// be gone from the document by then, or it would appear twice.
void GConsoleWindow::reshowUserInput() {
    if (_userInput.empty()) {
        return;
    }
    QTextCursor end(directTextAreaEditor()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(_userInput), formatOf(getUserInputColor(), true));
}

// ---- clipboard and selection ----

void GConsoleWindow::clipboardCopy() {
    const std::string selected = _textArea->getSelectedText();
    // Without a selection the clipboard keeps what it held.
    if (!selected.empty()) {
        GClipboard::set(selected);
    }
}

void GConsoleWindow::clipboardCut() {
    GThread::runOnQtGuiThread([this]() {
        // A selection touching the output is neither removed nor copied.
        if (_shutDown || !_waitingForInput || _userInput.empty() || !isSelectionInUserInputArea()) {
            return;
        }
        QTextEdit* edit = directTextAreaEditor();
        QTextCursor cursor = edit->textCursor();
        const std::string selected = cursor.selectedText().toStdString();
        removeSelectedInput(cursor);
        edit->setTextCursor(cursor);
        GClipboard::set(selected);
    });
}

void GConsoleWindow::clipboardPaste() {
    GThread::runOnQtGuiThread([this]() {
        if (_shutDown) {
            return;
        }
        QTextEdit* edit = directTextAreaEditor();
        QTextCursor cursor = edit->textCursor();
        // Pasting inserts at the cursor and does not replace selected text.
        cursor.clearSelection();
        edit->setTextCursor(cursor);
        if (!isCursorInUserInputArea()) {
            edit->moveCursor(QTextCursor::End);
        }
        // Each line feed enters a line and carriage returns are skipped, so "a\r\nb" enters "a"
        // and leaves "b" being typed.
        for (char character : GClipboard::get()) {
            if (character == '\r') {
                continue;
            }
            if (character == '\n') {
                processUserInputEnterKey();
            } else {
                processUserInputKey(static_cast<unsigned char>(character));
            }
        }
    });
}

void GConsoleWindow::selectAll() {
    _textArea->selectAll();
}
