// The console's input and output: printing and showing output, reading lines, the key handling and line
// editing on the GUI thread, the clipboard, clearing and input scripts.
#include "gconsolewindow.h"

#include "consolestreambuf.h"
#include "fileutils.h"
#include "gclipboard.h"
#include "gfilechooser.h"
#include "gtextarea.h"
#include "gthread.h"
#include "processinputreader.h"
#include "terminalanswers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDecoder>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

const char* const CLEARED_BANNER = "==================== (console cleared) ====================";

// How far the window may lag behind the program before print waits for it.
constexpr std::size_t MAX_PENDING_BYTES = 1024 * 1024;
// One show takes at most this much text at a time, and gives the event loop its turn after this long, so
// the window answers the user while a flood of output goes in.
constexpr std::size_t SHOW_BATCH_BYTES = 32 * 1024;
constexpr auto SHOW_TIME_SLICE = std::chrono::milliseconds(20);
// A line longer than this that is still being printed waits for its end, but no longer than the hold.
constexpr std::size_t LONG_LINE_BYTES = 16 * 1024;
constexpr auto LONGEST_HOLD = std::chrono::milliseconds(250);

QTextEdit* editorOf(GTextArea* area) {
    return static_cast<QTextEdit*>(area->getWidget());
}

QTextCharFormat formatOf(const std::string& color, bool bold) {
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(QString::fromStdString(color))));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Inserts the text in the format, its stretches of whole lines that are plain ASCII with the toolkit's
// no-shaping hint. Shaping a paragraph of a million characters is most of what laying it out costs, and
// ASCII is drawn the same without it; combining marks, Hebrew and Arabic are not, so a line holding any
// other character is shaped as usual.
void insertWithAsciiHint(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    QTextCharFormat unshaped = format;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    const int length = text.size();
    int spanStart = 0;
    bool spanIsAscii = true;
    int lineStart = 0;
    bool lineIsAscii = true;
    for (int i = 0; i < length; i++) {
        const ushort unit = text[i].unicode();
        if (unit >= 0x80) {
            lineIsAscii = false;
        }
        if (unit != '\n' && i + 1 < length) {
            continue;
        }
        // The line [lineStart, i] is complete: it joins the span, or the span ends before it.
        if (lineStart == spanStart) {
            spanIsAscii = lineIsAscii;
        } else if (lineIsAscii != spanIsAscii) {
            cursor.insertText(text.mid(spanStart, lineStart - spanStart), spanIsAscii ? unshaped : format);
            spanStart = lineStart;
            spanIsAscii = lineIsAscii;
        }
        lineStart = i + 1;
        lineIsAscii = true;
    }
    if (spanStart < length) {
        cursor.insertText(spanStart == 0 ? text : text.mid(spanStart), spanIsAscii ? unshaped : format);
    }
}

bool isPrintableAscii(int key) {
    return key >= 32 && key <= 126;
}

thread_local bool echoPaused = false;

// Under the output mutex, when an input line joins the transcript: a piece printed after it is no longer the
// line end that the stream cut off a return just before, so it must not be merged into that return.
void endCarriageReturnPairs(bool (&afterCarriageReturn)[2]) {
    afterCarriageReturn[0] = afterCarriageReturn[1] = false;
}

// The platforms without a window system, where raising a window only brings a warning.
bool hasWindowSystem() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

}  // namespace

// ---- output ----

void GConsoleWindow::print(const std::string& text, bool isError) {
    if (text.empty()) {
        return;
    }
    if (_echo && !(isError && echoPaused)) {
        std::FILE* target = isError ? stderr : stdout;
        std::FILE* other = isError ? stdout : stderr;
        std::fflush(other);
        std::fflush(target);
        std::fwrite(text.data(), 1, text.size(), target);
        if (text.find('\n') != std::string::npos) {
            std::fflush(target);
            std::fflush(other);
        }
    }
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r') {
            converted += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                i++;
            }
        } else {
            converted += text[i];
        }
    }
    queueForDisplay(converted, isError ? PieceKind::ERROR : PieceKind::OUTPUT, text.back() == '\r');
}

GConsoleWindow::EchoPause::EchoPause() : _wasPaused(echoPaused) {
    echoPaused = true;
}

GConsoleWindow::EchoPause::~EchoPause() {
    echoPaused = _wasPaused;
}

void GConsoleWindow::println(bool isError) {
    print("\n", isError);
}

void GConsoleWindow::println(const std::string& text, bool isError) {
    print(text + "\n", isError);
}

void GConsoleWindow::queueForDisplay(std::string text, PieceKind kind, bool endsInCarriageReturn) {
    const bool onGuiThread = GThread::iAmRunningOnTheQtGuiThread();
    std::unique_lock<std::mutex> lock(_outputMutex);
    // The stream cuts "\r\n" into a piece ending in the return and a line end of its own: one line break.
    bool& afterReturn = _afterCarriageReturn[kind == PieceKind::ERROR ? 1 : 0];
    if (afterReturn && !text.empty() && text[0] == '\n') {
        text.erase(0, 1);
    }
    afterReturn = endsInCarriageReturn;
    if (text.empty()) {
        return;
    }
    _transcript += text;
    addPendingPiece(std::move(text), kind);
    const bool mustSchedule = !_showScheduled;
    _showScheduled = true;
    lock.unlock();
    if (onGuiThread) {
        // Shown at once, unless a show is under way further up this thread's stack: that one takes it.
        if (!_showing) {
            showPendingOutput();
        } else if (mustSchedule) {
            scheduleShow();
        }
        return;
    }
    if (mustSchedule) {
        scheduleShow();
    }
    lock.lock();
    _outputShown.wait(lock, [this]() { return _pendingBytes <= MAX_PENDING_BYTES; });
}

void GConsoleWindow::addPendingPiece(std::string text, PieceKind kind) {
    const std::size_t lastLineEnd = text.rfind('\n');
    if (lastLineEnd == std::string::npos) {
        _pendingTailBytes += text.size();
    } else {
        _pendingTailBytes = text.size() - lastLineEnd - 1;
        _pendingLineEndPieces = _pendingOutput.size() + 1;
    }
    _pendingBytes += text.size();
    _pendingOutput.push_back({std::move(text), kind});
}

void GConsoleWindow::scheduleShow() {
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        // The asynchronous hand-off would run it at once here: a later turn of the event loop instead.
        QTimer::singleShot(0, QCoreApplication::instance(), [this]() { showPendingOutput(); });
    } else {
        GThread::runOnQtGuiThreadAsync([this]() { showPendingOutput(); });
    }
}

void GConsoleWindow::waitUntilOutputIsShown() {
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        if (!_showing) {
            showPendingOutput(/* everything */ true);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(_outputMutex);
    if (_pendingBytes == 0 && _pendingOutput.empty()) {
        return;
    }
    // Everything, a long unfinished line included: the waiting thread is about to read or end.
    _showEverythingRequested = true;
    _showScheduled = true;
    lock.unlock();
    GThread::runOnQtGuiThreadAsync([this]() { showPendingOutput(); });
    lock.lock();
    _outputShown.wait(lock, [this]() { return _pendingBytes == 0 && _pendingOutput.empty(); });
}

void GConsoleWindow::showPendingOutput(bool everything) {
    if (_showing || _textArea == nullptr) {
        return;
    }
    _showing = true;
    {
        std::lock_guard<std::mutex> lock(_outputMutex);
        everything = everything || _showEverythingRequested;
        _showEverythingRequested = false;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto sliceEnd = now + SHOW_TIME_SLICE;
    const int lastBlockLength = editorOf(_textArea)->document()->lastBlock().length();
    bool shownSome = false;
    while (true) {
        std::vector<Piece> batch;
        std::size_t bytes = 0;
        {
            std::lock_guard<std::mutex> lock(_outputMutex);
            // A line still being printed is laid out again whenever it grows: a long one waits for its end
            // (or a moment), so it is laid out once rather than once a piece. Progress output turns each
            // carriage return into a line end inside its piece: such a line is short, whatever the piece
            // ends in, and is never held.
            std::size_t showable = _pendingOutput.size();
            if (!everything) {
                const std::size_t lineSoFar =
                    _pendingTailBytes +
                    (_pendingLineEndPieces == 0 ? static_cast<std::size_t>(lastBlockLength) : 0);
                if (_pendingTailBytes == 0 || lineSoFar <= LONG_LINE_BYTES) {
                    _holdingSince.reset();
                } else {
                    showable = _pendingLineEndPieces;
                    if (!_holdingSince) {
                        _holdingSince = now;
                    }
                    const auto heldFor = now - *_holdingSince;
                    if (heldFor >= LONGEST_HOLD) {
                        _holdingSince.reset();
                        showable = _pendingOutput.size();
                    } else if (showable == 0) {
                        // Shown when the line ends, or when the hold is over: one timer for the hold, however
                        // many pieces arrive during it.
                        _showScheduled = false;
                        if (!_holdTimerStarted) {
                            _holdTimerStarted = true;
                            const auto remaining =
                                std::chrono::duration_cast<std::chrono::milliseconds>(LONGEST_HOLD - heldFor);
                            QTimer::singleShot(static_cast<int>(remaining.count()) + 1,
                                               QCoreApplication::instance(), [this]() {
                                                   _holdTimerStarted = false;
                                                   showPendingOutput();
                                               });
                        }
                        break;
                    }
                }
            }
            if (showable == 0) {
                _showScheduled = false;
                break;
            }
            // A batch ends at a line end where it can, so that a long line goes in whole.
            std::size_t count = 0;
            while (count < showable && (bytes < SHOW_BATCH_BYTES ||
                                        _pendingOutput[count - 1].text.find('\n') == std::string::npos)) {
                bytes += _pendingOutput[count].text.size();
                count++;
            }
            batch.assign(std::make_move_iterator(_pendingOutput.begin()),
                         std::make_move_iterator(_pendingOutput.begin() + static_cast<long>(count)));
            _pendingOutput.erase(_pendingOutput.begin(), _pendingOutput.begin() + static_cast<long>(count));
            if (count >= _pendingLineEndPieces) {
                // No line end is left among the pending pieces: all of them are the unfinished line.
                _pendingLineEndPieces = 0;
                _pendingTailBytes = _pendingBytes - bytes;
            } else {
                _pendingLineEndPieces -= count;
            }
        }
        appendPieces(batch);
        shownSome = true;
        {
            std::lock_guard<std::mutex> lock(_outputMutex);
            _pendingBytes -= bytes;
        }
        _outputShown.notify_all();
        if (!everything && std::chrono::steady_clock::now() >= sliceEnd) {
            std::lock_guard<std::mutex> lock(_outputMutex);
            if (!_pendingOutput.empty()) {
                scheduleShow();
            } else {
                _showScheduled = false;
            }
            break;
        }
    }
    if (shownSome) {
        QTextEdit* edit = editorOf(_textArea);
        edit->moveCursor(QTextCursor::End);
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    }
    _showing = false;
}

void GConsoleWindow::appendPieces(const std::vector<Piece>& pieces) {
    QTextEdit* edit = editorOf(_textArea);
    QTextDocument* document = edit->document();
    const QTextCharFormat output = formatOf(getOutputColor(), false);
    const QTextCharFormat error = formatOf(getErrorColor(), false);
    const QTextCharFormat input = formatOf(getUserInputColor(), true);
    QTextCursor cursor(document);
    // Output goes before the line being typed, which stays whole at the end.
    cursor.setPosition(getUserInputStart());
    cursor.beginEditBlock();
    QString run;
    PieceKind runKind = PieceKind::OUTPUT;
    auto insertRun = [&]() {
        if (!run.isEmpty()) {
            insertWithAsciiHint(cursor, run,
                                runKind == PieceKind::ERROR    ? error
                                : runKind == PieceKind::OUTPUT ? output
                                                               : input);
            run.clear();
        }
    };
    for (const Piece& piece : pieces) {
        if (piece.kind != runKind) {
            insertRun();
            runKind = piece.kind;
        }
        const QByteArray bytes =
            QByteArray::fromRawData(piece.text.data(), static_cast<int>(piece.text.size()));
        switch (piece.kind) {
            case PieceKind::OUTPUT:
                run += _outputDecoder->toUnicode(bytes);
                break;
            case PieceKind::ERROR:
                run += _errorDecoder->toUnicode(bytes);
                break;
            case PieceKind::SCRIPT_INPUT:
                run += QString::fromUtf8(bytes);
                break;
        }
    }
    insertRun();
    cursor.endEditBlock();
}

// ---- reading ----

std::string GConsoleWindow::readLine() {
    bool inputEnded = false;
    return readLine(inputEnded);
}

std::string GConsoleWindow::readLine(bool& inputEnded) {
    inputEnded = false;
    if (_shutDown) {
        inputEnded = true;
        return "";
    }
    // The prompt is on screen, and on the real output when echoed, before the wait begins.
    waitUntilOutputIsShown();
    std::fflush(stdout);
    std::fflush(stderr);
    GThread::runOnQtGuiThread([this]() {
        QTextEdit* edit = editorOf(_textArea);
        edit->moveCursor(QTextCursor::End);
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        if (hasWindowSystem()) {
            edit->window()->raise();
        }
        edit->setFocus(Qt::OtherFocusReason);
    });
    _waitingForInput = true;
    const ConsoleInputQueue::TakenLine taken = _input.takeLine();
    _waitingForInput = false;
    if (ProcessInputReader* reader = _processInput.load();
        reader != nullptr && !taken.fromScript && !taken.inputEnded) {
        reader->lineTaken();
    }
    if (taken.fromScript) {
        // Shown as if typed; the reader does not wait for it.
        std::lock_guard<std::mutex> lock(_outputMutex);
        _transcript += taken.line + "\n";
        endCarriageReturnPairs(_afterCarriageReturn);
        addPendingPiece(taken.line + "\n", PieceKind::SCRIPT_INPUT);
        if (!_showScheduled) {
            _showScheduled = true;
            scheduleShow();
        }
    }
    if (_echo && (_echoTypedLines || taken.fromScript)) {
        const std::string echoed = taken.line + "\n";
        std::fwrite(echoed.data(), 1, echoed.size(), stdout);
        std::fflush(stdout);
    }
    inputEnded = taken.inputEnded;
    return taken.line;
}

// ---- the input area ----

int GConsoleWindow::getUserInputStart() const {
    // The line being typed is the last run of the document (see the header), so its start follows from the
    // document's length without a search.
    const int end = editorOf(_textArea)->document()->characterCount() - 1;
    return end - static_cast<int>(_userInput.size());
}

int GConsoleWindow::getUserInputEnd() const {
    return editorOf(_textArea)->document()->characterCount() - 1;
}

bool GConsoleWindow::isCursorInUserInputArea() const {
    if (!_waitingForInput) {
        return false;
    }
    const int position = editorOf(_textArea)->textCursor().position();
    return getUserInputStart() <= position && position <= getUserInputEnd();
}

bool GConsoleWindow::isSelectionInUserInputArea() const {
    const QTextCursor cursor = editorOf(_textArea)->textCursor();
    return cursor.hasSelection() && cursor.selectionStart() >= getUserInputStart() &&
           cursor.selectionEnd() <= getUserInputEnd();
}

void GConsoleWindow::moveCursorWithinInput(int position, bool extendSelection) {
    QTextEdit* edit = editorOf(_textArea);
    QTextCursor cursor = edit->textCursor();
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
            event.ignore();
            break;
        default:
            break;
    }
}

void GConsoleWindow::processKeyPress(GEvent event) {
    const int key = event.getKeyCode();
    if (event.isCtrlOrCommandKeyDown()) {
        switch (key) {
            case '+':
            case '=':
            case '-': {
                event.ignore();
                QFont font = editorOf(_textArea)->font();
                const int size = font.pointSize();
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
                const bool inInput = isCursorInUserInputArea();
                moveCursorWithinInput(key == HOME_KEY ? getUserInputStart() : getUserInputEnd(),
                                      shift && inInput);
            }
            break;
        case LEFT_ARROW_KEY:
        case RIGHT_ARROW_KEY: {
            if (!isCursorInUserInputArea()) {
                break;
            }
            const int position = editorOf(_textArea)->textCursor().position();
            const bool atEdge =
                key == LEFT_ARROW_KEY ? position <= getUserInputStart() : position >= getUserInputEnd();
            if (atEdge) {
                event.ignore();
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
    QTextEdit* edit = editorOf(_textArea);
    const QTextCharFormat input = formatOf(getUserInputColor(), true);
    if (isCursorInUserInputArea() && !_userInput.empty()) {
        QTextCursor cursor = edit->textCursor();
        const int start = getUserInputStart();
        if (cursor.hasSelection()) {
            if (isSelectionInUserInputArea()) {
                removeSelectedInput(cursor);
            } else {
                cursor.clearSelection();  // typing must not replace output
            }
        }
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

void GConsoleWindow::removeSelectedInput(QTextCursor& cursor) {
    _userInput.erase(static_cast<std::size_t>(cursor.selectionStart() - getUserInputStart()),
                     static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart()));
    cursor.removeSelectedText();
}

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
        _transcript += line + "\n";
        endCarriageReturnPairs(_afterCarriageReturn);
    }
    _userInput.clear();
    QTextEdit* edit = editorOf(_textArea);
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText("\n", formatOf(getUserInputColor(), false));
    edit->setTextCursor(end);
    edit->ensureCursorVisible();
}

void GConsoleWindow::enterOutsideLine(const std::string& line) {
    if (_shutDown) {
        return;
    }
    waitUntilOutputIsShown();
    QTextEdit* edit = editorOf(_textArea);
    QTextCursor cursor(edit->document());
    cursor.setPosition(getUserInputStart());
    cursor.insertText(QString::fromStdString(line), formatOf(getUserInputColor(), true));
    cursor.insertText("\n", formatOf(getUserInputColor(), false));
    {
        std::lock_guard<std::mutex> lock(_outputMutex);
        _transcript += line + "\n";
        endCarriageReturnPairs(_afterCarriageReturn);
    }
    _input.enterLine(line);
}

void GConsoleWindow::processBackspace(int key) {
    if (_shutDown || !_waitingForInput || _userInput.empty()) {
        return;
    }
    QTextEdit* edit = editorOf(_textArea);
    QTextCursor cursor = edit->textCursor();
    const int start = getUserInputStart();
    const int end = getUserInputEnd();
    if (cursor.hasSelection() && isSelectionInUserInputArea()) {
        removeSelectedInput(cursor);
        edit->setTextCursor(cursor);
        return;
    }
    cursor.clearSelection();  // deleting must never take output with it
    const int position = cursor.position();
    const int length = static_cast<int>(_userInput.size());
    const bool outside = position < start || (key == BACKSPACE_KEY ? position >= end : position >= end - 1);
    int index;
    if (outside) {
        cursor.setPosition(end);
        index = length - 1;
    } else {
        index = position - start - (key == BACKSPACE_KEY ? 1 : 0);
    }
    if (index < 0 || index >= length) {
        return;
    }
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
    QTextEdit* edit = editorOf(_textArea);
    if (!_userInput.empty()) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(getUserInputStart());
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.endEditBlock();
        edit->setTextCursor(cursor);
        _userInput.clear();
    }
    typeText(text);
}

void GConsoleWindow::processEof() {
    if (_shutDown) {
        return;
    }
    if (_userInput.empty()) {
        _input.endInput();
    }
}

void GConsoleWindow::reshowUserInput() {
    if (_userInput.empty()) {
        return;
    }
    QTextCursor end(editorOf(_textArea)->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(_userInput), formatOf(getUserInputColor(), true));
}

// ---- clipboard, selection, clearing ----

void GConsoleWindow::clipboardCopy() {
    const std::string selected = _textArea->getSelectedText();
    if (!selected.empty()) {
        GClipboard::set(selected);
    }
}

void GConsoleWindow::clipboardCut() {
    GThread::runOnQtGuiThread([this]() {
        if (_shutDown || !_waitingForInput || _userInput.empty() || !isSelectionInUserInputArea()) {
            return;
        }
        QTextEdit* edit = editorOf(_textArea);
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
        QTextEdit* edit = editorOf(_textArea);
        QTextCursor cursor = edit->textCursor();
        cursor.clearSelection();
        edit->setTextCursor(cursor);
        if (!isCursorInUserInputArea()) {
            edit->moveCursor(QTextCursor::End);
        }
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

void GConsoleWindow::clearConsole() {
    if (!_clearEnabled) {
        println(std::string(CLEARED_BANNER));
        return;
    }
    std::fputs(CLEARED_BANNER, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // Everything printed before the clear goes with it. The whole clear is one closure on the GUI thread,
    // where the document changes; no lock is held while this thread waits for it.
    waitUntilOutputIsShown();
    GThread::runOnQtGuiThread([this]() {
        editorOf(_textArea)->clear();
        reshowUserInput();  // the line being typed stays on screen
    });
}

// ---- input scripts ----

void GConsoleWindow::loadInputScript(int number) {
    const NumberedScriptFiles files = findNumberedScriptFiles(number);
    if (!_shutDown && !files.inputScript.empty()) {
        loadInputScript(files.inputScript);
        pause(50);
    }
    if (!files.expectedOutput.empty()) {
        const std::string expected = files.expectedOutput;
        GThread::runInNewThreadAsync(
            [this, expected]() {
                GThread* program = GThread::getStudentThread();
                if (program == nullptr) {
                    return;
                }
                for (int i = 0; i < 400 && program->isRunning(); i++) {
                    GThread::getCurrentThread()->sleep(50);
                }
                if (!program->isRunning()) {
                    compareOutput(expected);
                }
            },
            "Compare Output");
    }
}

void GConsoleWindow::loadInputScript(const std::string& filename) {
    if (_shutDown) {
        return;
    }
    const InputScript script = readInputScript(filename);
    switch (script.status) {
        case InputScript::NOT_FOUND:
            break;
        case InputScript::REFUSED:
            println(script.problem, /* isError */ true);
            break;
        case InputScript::UNREADABLE:
            _input.clearScript();
            break;
        case InputScript::LOADED:
            _input.loadScript(script.lines);
            break;
    }
}

void GConsoleWindow::showInputScriptDialog() {
    if (_shutDown) {
        return;
    }
    const std::string filename = GFileChooser::showOpenDialog(getWidget(), "Select an input script file");
    if (!filename.empty() && fileExists(filename)) {
        loadInputScript(filename);
    }
}

// ---- the process's own standard input, without a display ----

namespace {

// A dialog's answer asked on the terminal: the next line the console hands out, as a read of the program's
// would take it, so that the dialog and the program share one order of lines.
bool readAnswerThroughTheConsole(std::string& line) {
    GConsoleWindow* console = GConsoleWindow::instance();
    bool inputEnded = false;
    if (!GThread::iAmRunningOnTheQtGuiThread()) {
        line = console->readLine(inputEnded);
        return !inputEnded;
    }
    // On the GUI thread the lines arrive through its own event loop: the read waits on a thread of its own
    // while this one goes on with its events, as in a dialog's modal loop.
    QEventLoop loop;
    std::thread reading([&]() {
        line = console->readLine(inputEnded);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    reading.join();
    return !inputEnded;
}

}  // namespace

void GConsoleWindow::startReadingProcessInput() {
    _readsProcessInput = true;
    // A terminal already shows what was typed: echoing the line again would show it twice.
    _echoTypedLines = !isatty(STDIN_FILENO);
    veltramlib::setAnswerLineReader(readAnswerThroughTheConsole);
    ProcessInputReader* reader = new ProcessInputReader(
        STDIN_FILENO, static_cast<std::size_t>(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH));
    _processInput = reader;
    GThread::runOnQtGuiThread([this, reader]() {
        QSocketNotifier* notifier =
            new QSocketNotifier(reader->wakeUpDescriptor(), QSocketNotifier::Read, editorOf(_textArea));
        QObject::connect(notifier, &QSocketNotifier::activated, editorOf(_textArea),
                         [this]() { takeProcessInput(); });
    });
    reader->start();
}

void GConsoleWindow::takeProcessInput() {
    const std::size_t longest = static_cast<std::size_t>(veltramlib::ConsoleStreambuf::MAX_LINE_LENGTH);
    for (const ProcessInputReader::Arrival& arrival : _processInput.load()->takeArrivals()) {
        switch (arrival.kind) {
            case ProcessInputReader::Arrival::LINE:
                enterOutsideLine(arrival.line);
                break;
            case ProcessInputReader::Arrival::SKIPPED_LINE:
                println("(an input line longer than " + std::to_string(longest) + " characters was skipped)",
                        /* isError */ true);
                break;
            case ProcessInputReader::Arrival::END:
                // After the lines above, which the queue hands out first.
                _input.endInput();
                break;
        }
    }
}
