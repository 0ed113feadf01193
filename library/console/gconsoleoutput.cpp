// The console's output: printing on any thread, the queue of printed pieces, showing them on the GUI thread
// in bounded batches, and clearing the console.
#include "gconsolewindow.h"

#include "gconsolewindow_internal.h"
#include "textlayoutlimits_internal.h"
#include "gtextarea.h"
#include "gthread.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDecoder>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

using veltramlib::consolewindow::formatOf;
namespace textlayoutlimits = veltramlib::textlayoutlimits;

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
// Output goes into the window in edit blocks of bounded height (a 32 KB batch of "42%" lines is 8,192 lines,
// some 200,000 pixels) until the window is full; then this line says so, and what is printed after it still
// goes to the transcript and, with echo on, to the real stream.
const char* const WINDOW_FULL_NOTICE =
    "[The console window is full: what is printed from here on is not shown in it]\n";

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

thread_local bool echoPaused = false;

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
    const int lastBlockLength = directTextAreaEditor()->document()->lastBlock().length();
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
        QTextEdit* edit = directTextAreaEditor();
        edit->moveCursor(QTextCursor::End);
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    }
    _showing = false;
}

void GConsoleWindow::appendPieces(const std::vector<Piece>& pieces) {
    if (_windowFull) {
        return;
    }
    QTextEdit* edit = directTextAreaEditor();
    QTextDocument* document = edit->document();
    const QTextCharFormat output = formatOf(getOutputColor(), false);
    const QTextCharFormat error = formatOf(getErrorColor(), false);
    const QTextCharFormat input = formatOf(getUserInputColor(), true);
    QTextCursor cursor(document);
    // Output goes before the line being typed, which stays whole at the end.
    cursor.setPosition(getUserInputStart());
    cursor.beginEditBlock();
    // The height of a line in the window, wrapped lines counted by their length: an estimate, as the
    // cut needs no more.
    const QFontMetricsF metrics(edit->font());
    const qreal lineHeight = metrics.lineSpacing();
    const qreal charactersPerRow =
        std::max<qreal>(1, edit->viewport()->width() / std::max<qreal>(1, metrics.averageCharWidth()));
    qreal blockHeight = 0;
    QString run;
    PieceKind runKind = PieceKind::OUTPUT;
    // Inserts the run gathered so far; false once the window is full, when the rest is left out.
    auto insertRun = [&]() {
        const QTextCharFormat& format = runKind == PieceKind::ERROR    ? error
                                        : runKind == PieceKind::OUTPUT ? output
                                                                       : input;
        // Cut at the line end that fills the edit block, and go on in a new one.
        int chunkStart = 0;
        int lineStart = 0;
        const int length = run.size();
        for (int i = 0; i < length; i++) {
            if (run[i] != '\n') {
                continue;
            }
            blockHeight += lineHeight * (1 + std::floor((i - lineStart) / charactersPerRow));
            lineStart = i + 1;
            if (blockHeight >= textlayoutlimits::EDIT_BLOCK_PIXELS) {
                insertWithAsciiHint(cursor, run.mid(chunkStart, lineStart - chunkStart), format);
                cursor.endEditBlock();
                cursor.beginEditBlock();
                chunkStart = lineStart;
                blockHeight = 0;
                // Laid out now that the block has ended, so the document knows its height.
                if (textlayoutlimits::isFull(document)) {
                    return false;
                }
            }
        }
        // The unfinished line takes its room in the block as well.
        blockHeight += lineHeight * std::floor((length - lineStart) / charactersPerRow);
        if (chunkStart < length) {
            insertWithAsciiHint(cursor, chunkStart == 0 ? run : run.mid(chunkStart), format);
        }
        run.clear();
        return true;
    };
    bool takesMore = true;
    for (const Piece& piece : pieces) {
        if (piece.kind != runKind) {
            takesMore = insertRun();
            if (!takesMore) {
                break;
            }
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
    takesMore = takesMore && insertRun() && !textlayoutlimits::isFull(document);
    if (!takesMore) {
        _windowFull = true;
        // On a line of its own, in the error colour, however the last output ended.
        if (!cursor.atBlockStart()) {
            cursor.insertText("\n", error);
        }
        cursor.insertText(WINDOW_FULL_NOTICE, error);
    }
    cursor.endEditBlock();
}

void GConsoleWindow::recordEnteredLine(const std::string& line) {
    _transcript += line + "\n";
    // A piece printed after the line is no longer the line end that the stream cut off a return just
    // before, so it must not be merged into that return.
    _afterCarriageReturn[0] = _afterCarriageReturn[1] = false;
}

// ---- clearing ----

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
        directTextAreaEditor()->clear();
        _windowFull = false;
        reshowUserInput();  // the line being typed stays on screen
    });
}
