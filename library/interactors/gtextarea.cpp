#include "gtextarea.h"
#include "gtextarea_internal.h"

#include "gcolor.h"
#include "gevent.h"
#include "gfont.h"
#include "gtextresources.h"
#include "gthread.h"
#include "require.h"
#include "textedits_internal.h"
#include "widgetevents_internal.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// Appends that go into the document in one edit at most, and "textchange" events fired per commit, before
// the event loop gets its turn again: enough that laying out, scrolling and painting once per edit cost
// little per append, few enough that one edit never stalls the window noticeably.
const size_t APPENDS_PER_EDIT = 500;

// Marks the document's changes as the appends' own while it lives.
class AppendsInserting {
public:
    explicit AppendsInserting(int& counter) : _counter(counter) { _counter++; }
    ~AppendsInserting() { _counter--; }
    AppendsInserting(const AppendsInserting&) = delete;
    AppendsInserting& operator=(const AppendsInserting&) = delete;

private:
    int& _counter;
};

// The document's separators read the way its plain text writes them, so a selection reads as the same
// stretch of getText().
QString asPlainText(QString text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
            case 0xfdd0:  // start of a frame
            case 0xfdd1:  // end of a frame
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                c = QLatin1Char('\n');
                break;
            case QChar::Nbsp:
                c = QLatin1Char(' ');
                break;
            default:
                break;
        }
    }
    return text;
}

bool hasRightToLeftCharacter(const QString& text) {
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL) {
            return true;
        }
    }
    return false;
}

void setDefaultDirection(QTextDocument* document, Qt::LayoutDirection direction) {
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(direction);
    document->setDefaultTextOption(option);
}

}  // namespace

// ---- _Internal_QTextEdit ----

_Internal_QTextEdit::_Internal_QTextEdit(GTextArea* owner, QWidget* parent)
    : QTextEdit(parent), _owner(owner) {
    require::nonNull(owner, "_Internal_QTextEdit::constructor");
    setObjectName(QString::fromStdString("_Internal_QTextEdit_" + std::to_string(owner->getID())));
    ensureCursorVisible();
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(false);
    // An undo stack would keep every append of a long-running console alive.
    setUndoRedoEnabled(false);
    keepDirectionFor(0, 0, 0);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { keepDirectionFor(position, removed, added); });
    connect(this, &QTextEdit::textChanged, this, &_Internal_QTextEdit::handleTextChange);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &_Internal_QTextEdit::handleScroll);
    _commitTimer.setSingleShot(true);
    _commitTimer.setInterval(0);
    connect(&_commitTimer, &QTimer::timeout, this, &_Internal_QTextEdit::commitAppends);
}

// Every edit lays out again the paragraphs since the layout's last checkpoint (about 2000 pixels back, some
// hundred lines), and laying out a paragraph asks for its direction; left automatic, the toolkit finds it by
// scanning the paragraph's text each time, which costs about a fifth of an append. While no character of the
// document is right-to-left, automatic comes out left-to-right for every paragraph, so fixing it changes
// nothing on screen. The first right-to-left character sets it back to automatic (one full layout), until the
// document is emptied.
void _Internal_QTextEdit::keepDirectionFor(int position, int removed, int added) {
    // The appends looked at their own texts as they went in; a change of exactly their length is theirs
    // alone (anything else the edit took in, a listener's own change through the widget, makes it longer or
    // removes something), and reading the document back would cost about a twentieth of an append.
    const bool onlyAppended = removed == 0 && added == _appendedLength && _appendedLength > 0;
    const bool appendedRightToLeft = _appendedRightToLeft;
    _appendedLength = 0;
    _appendedRightToLeft = false;
    QTextDocument* doc = document();
    const Qt::LayoutDirection current = doc->defaultTextOption().textDirection();
    if (_directionFixed) {
        if (added <= 0) {
            return;
        }
        bool rightToLeft = appendedRightToLeft;
        if (!onlyAppended) {
            QTextCursor range(doc);
            range.setPosition(position);
            range.setPosition(std::min(position + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
            rightToLeft = hasRightToLeftCharacter(range.selectedText());
        }
        if (rightToLeft) {
            _directionFixed = false;
            if (current == Qt::LeftToRight) {
                setDefaultDirection(doc, Qt::LayoutDirectionAuto);
            }
        }
    } else if (current == Qt::LayoutDirectionAuto && doc->isEmpty()) {
        _directionFixed = true;
        setDefaultDirection(doc, Qt::LeftToRight);
    }
}

void _Internal_QTextEdit::detach() {
    _owner = nullptr;
}

QSize _Internal_QTextEdit::sizeHint() const {
    return preferredSizeOr(QTextEdit::sizeHint());
}

QVariant _Internal_QTextEdit::loadResource(int type, const QUrl& name) {
    return GTextResources::load(type, name, document()->baseUrl(), document());
}

void _Internal_QTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (_owner == nullptr) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    // Accepted, it stops here; ignored, the toolkit offers it to the parent widget.
    if (_owner->isContextMenuEnabled()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void _Internal_QTextEdit::keyPressEvent(QKeyEvent* event) {
    if (!widgetevents::keyTakenByListener(_owner, event, KEY_PRESSED, "keypress",
                                          "_Internal_QTextEdit::keyPressEvent")) {
        QTextEdit::keyPressEvent(event);
    }
}

void _Internal_QTextEdit::keyReleaseEvent(QKeyEvent* event) {
    if (!widgetevents::keyTakenByListener(_owner, event, KEY_RELEASED, "keyrelease",
                                          "_Internal_QTextEdit::keyReleaseEvent")) {
        QTextEdit::keyReleaseEvent(event);
    }
}

void _Internal_QTextEdit::mousePressEvent(QMouseEvent* event) {
    if (!widgetevents::mouseTakenByListener(_owner, event, MOUSE_PRESSED, "mousepress",
                                            "_Internal_QTextEdit::mousePressEvent")) {
        QTextEdit::mousePressEvent(event);
    }
}

void _Internal_QTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!widgetevents::mouseTakenByListener(_owner, event, MOUSE_RELEASED, "mouserelease",
                                            "_Internal_QTextEdit::mouseReleaseEvent")) {
        QTextEdit::mouseReleaseEvent(event);
    }
}

void _Internal_QTextEdit::handleScroll(int value) {
    if (_owner == nullptr || !_owner->isAcceptingEvent("scroll")) {
        return;
    }
    GEvent event = widgetevents::ownerEvent(_owner, SCROLL_EVENT, SCROLL_SCROLLED, "scroll");
    event.setY(value);
    _owner->fireEvent(event);
}

void _Internal_QTextEdit::handleTextChange() {
    if (_appendsInserting == 0) {
        fireTextChange();  // the appends fire their own, one each
    }
}

void _Internal_QTextEdit::fireTextChange() {
    // Asked first: an append's events cost nothing while nobody hears them.
    if (_owner == nullptr || !_owner->isAcceptingEvent("textchange")) {
        return;
    }
    widgetevents::fireOwnerEvent(_owner, KEY_EVENT, KEY_TYPED, "textchange");
    // The owner read again: a listener that destroyed the area has detached it, and then nothing follows.
    widgetevents::fireOwnerEvent(_owner, CHANGE_EVENT, STATE_CHANGED, "statechange");
}

void _Internal_QTextEdit::queueAppend(const QString& text, std::optional<QTextCharFormat> format) {
    _queuedAppends.push_back({text, std::move(format)});
    if (_queuedAppends.size() >= APPENDS_PER_EDIT) {
        commitAppends();  // a program that outruns the event loop still sees its text go in
    } else {
        scheduleCommit();
    }
}

void _Internal_QTextEdit::scheduleCommit() {
    // A timer rather than a posted call: the hand-off delivers posted events between two closures, timers
    // wait for the event loop's own turn, and that turn is what gathers a burst of appends into one edit.
    if (!_commitTimer.isActive()) {
        _commitTimer.start();
    }
}

void _Internal_QTextEdit::commitAppends() {
    if (_firingTextChanges) {
        // A listener (or a nested event loop inside one) wants the document: everything queued goes in now,
        // and the loop below fires the rest of the events, in order, once the listener has returned.
        while (!_queuedAppends.empty()) {
            insertNextAppend();
        }
        closeAppendEdit();
        return;
    }
    if (_queuedAppends.empty() && _unfiredTextChanges == 0) {
        return;
    }
    // A listener may destroy the area and, with a widget nobody else holds, the widget too.
    const QPointer<_Internal_QTextEdit> alive(this);
    _firingTextChanges = true;
    try {
        size_t fired = 0;
        while (fired < APPENDS_PER_EDIT && (_unfiredTextChanges > 0 || !_queuedAppends.empty())) {
            if (_unfiredTextChanges == 0) {
                insertNextAppend();
            }
            _unfiredTextChanges--;
            fired++;
            fireTextChange();
            if (alive.isNull()) {
                return;
            }
        }
        while (!_queuedAppends.empty()) {
            insertNextAppend();
        }
        closeAppendEdit();
    } catch (...) {
        if (!alive.isNull()) {
            _firingTextChanges = false;
            closeAppendEdit();
            scheduleCommit();  // the events still to come
        }
        throw;
    }
    _firingTextChanges = false;
    if (_unfiredTextChanges > 0) {
        scheduleCommit();  // the rest after the event loop's turn; a listener that appends cannot hold it
    }
}

void _Internal_QTextEdit::insertNextAppend() {
    QueuedAppend next = std::move(_queuedAppends.front());
    _queuedAppends.pop_front();
    int appends = 1;
    // Nobody hears the appends' own events, so nobody can look at the document between two of them: the
    // ones that follow in the same format go in with this one, in one insert, which costs the document far
    // less than one insert each.
    if (_owner == nullptr || !_owner->isAcceptingEvent("textchange")) {
        while (!_queuedAppends.empty() && _queuedAppends.front().format == next.format) {
            next.text += _queuedAppends.front().text;
            _queuedAppends.pop_front();
            appends++;
        }
    }
    AppendsInserting inserting(_appendsInserting);
    if (_appendCursor.isNull()) {
        _appendCursor = QTextCursor(document());
        _appendCursor.beginEditBlock();
    }
    // Each insert leaves the cursor at the end; only a change made meanwhile through the widget itself (from
    // a listener) can have moved the end away from it.
    const int end = document()->characterCount() - 1;
    if (_appendCursor.position() != end) {
        _appendCursor.setPosition(end);
    }
    _appendedLength += next.text.size();
    _appendedRightToLeft = _appendedRightToLeft || (_directionFixed && hasRightToLeftCharacter(next.text));
    if (next.format) {
        _appendCursor.insertText(next.text, *next.format);
    } else {
        _appendCursor.insertText(next.text);  // the format in force at the end
    }
    _unfiredTextChanges += appends;
}

void _Internal_QTextEdit::closeAppendEdit() {
    if (_appendCursor.isNull()) {
        return;
    }
    QTextCursor end = _appendCursor;
    _appendCursor = QTextCursor();
    {
        AppendsInserting inserting(_appendsInserting);
        end.endEditBlock();  // the toolkit's one change signal for the whole edit
    }
    end.movePosition(QTextCursor::End);
    setTextCursor(end);  // at the end without selection, scrolled into view
}

// ---- GTextArea: life ----

GTextArea::GTextArea(int rows, int columns, QWidget* parent) {
    init(parent);
    setRowsColumns(rows, columns);
    setVisible(false);
}

GTextArea::GTextArea(const std::string& text, QWidget* parent) {
    init(parent);
    setText(text);
    setVisible(false);
}

GTextArea::~GTextArea() {
    releaseToolkitWidget();
    _iqtextedit = nullptr;
}

void GTextArea::init(QWidget* parent) {
    GThread::runOnQtGuiThread([this, parent]() {
        _iqtextedit = new _Internal_QTextEdit(this, getInternalParent(parent));
        attachToolkitWidget(_iqtextedit);
    });
}

_Internal_QWidget* GTextArea::getInternalWidget() const {
    return _iqtextedit;
}

std::string GTextArea::getType() const {
    return "GTextArea";
}

QWidget* GTextArea::getWidget() const {
    return _iqtextedit;
}

void GTextArea::changeDocument(const std::function<void()>& change) {
    GThread::runOnQtGuiThread([this, &change]() {
        _iqtextedit->commitAppends();
        change();
    });
}

template <typename Read>
auto GTextArea::readDocument(const Read& read) const -> decltype(read()) {
    return GThread::callOnQtGuiThread([this, &read]() {
        _iqtextedit->commitAppends();
        return read();
    });
}

// ---- GTextArea: appending ----

void GTextArea::appendFormattedText(const std::string& text, const std::string& color,
                                    const std::string& font) {
    const bool hasColor = !color.empty();
    const int rgb = hasColor ? GColor::convertColorToRGB(color) : 0;  // raises before anything changes
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext, hasColor, rgb, font]() {
        std::optional<QTextCharFormat> format;
        if (hasColor || !font.empty()) {
            format.emplace();
            if (hasColor) {
                format->setForeground(QBrush(QColor(static_cast<QRgb>(rgb))));  // alpha dropped: opaque
            }
            if (!font.empty()) {
                // The weight the font has now, however the widget's font changes before the text goes in.
                format->setFontWeight(GFont::toQFont(_iqtextedit->font(), font).weight());
            }
        }
        _iqtextedit->queueAppend(qtext, std::move(format));
    });
}

void GTextArea::appendHtml(const std::string& html) {
    const QString fragment = QString::fromStdString(html);
    changeDocument([this, fragment]() { _iqtextedit->setHtml(_iqtextedit->toHtml() + fragment); });
}

void GTextArea::appendText(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext]() { _iqtextedit->queueAppend(qtext, std::nullopt); });
}

void GTextArea::clearText() {
    changeDocument([this]() { _iqtextedit->clear(); });
}

void GTextArea::setHtml(const std::string& html) {
    const QString qhtml = QString::fromStdString(html);
    changeDocument([this, qhtml]() { _iqtextedit->setHtml(qhtml); });
}

void GTextArea::setText(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    changeDocument([this, qtext]() { _iqtextedit->setText(qtext); });
}

std::string GTextArea::getHtml() const {
    return readDocument([this]() { return _iqtextedit->toHtml().toStdString(); });
}

std::string GTextArea::getText() const {
    return readDocument([this]() { return _iqtextedit->toPlainText().toStdString(); });
}

// ---- GTextArea: cursor and selection ----

int GTextArea::getCursorPosition() const {
    return readDocument([this]() { return _iqtextedit->textCursor().position(); });
}

std::string GTextArea::getSelectedText() const {
    return readDocument([this]() {
        const QTextDocument* document = _iqtextedit->document();
        QTextCursor cursor = _iqtextedit->textCursor();
        int start = cursor.selectionStart();
        int end = cursor.selectionEnd();
        if (start >= end) {
            return std::string();
        }
        // A position may fall between the two halves of a character beyond the Basic Multilingual Plane;
        // such a character is taken whole, and the text is encoded only after the cut, so no character is
        // ever split.
        if (document->characterAt(start).isLowSurrogate() &&
            document->characterAt(start - 1).isHighSurrogate()) {
            start--;
        }
        if (document->characterAt(end).isLowSurrogate() && document->characterAt(end - 1).isHighSurrogate()) {
            end++;
        }
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        return asPlainText(cursor.selectedText()).toStdString();
    });
}

int GTextArea::getSelectionStart() const {
    return readDocument([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.hasSelection() ? cursor.selectionStart() : -1;
    });
}

int GTextArea::getSelectionEnd() const {
    return readDocument([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.hasSelection() ? cursor.selectionEnd() : -1;
    });
}

int GTextArea::getSelectionLength() const {
    return readDocument([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    });
}

void GTextArea::clearSelection() {
    changeDocument([this]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.clearSelection();
        _iqtextedit->setTextCursor(cursor);
    });
}

void GTextArea::moveCursorToEnd() {
    changeDocument([this]() { veltramlib::textedits::moveCursor(_iqtextedit, QTextCursor::End); });
}

void GTextArea::moveCursorToStart() {
    changeDocument([this]() { veltramlib::textedits::moveCursor(_iqtextedit, QTextCursor::Start); });
}

void GTextArea::select(int startIndex, int length) {
    require::nonNegative(startIndex, "GTextArea::select", "startIndex");
    require::nonNegative(length, "GTextArea::select", "length");
    changeDocument([this, startIndex, length]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.setPosition(startIndex);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
        _iqtextedit->setTextCursor(cursor);
    });
}

void GTextArea::selectAll() {
    changeDocument([this]() { _iqtextedit->selectAll(); });
}

void GTextArea::setCursorPosition(int index, bool keepAnchor) {
    require::nonNegative(index, "GTextArea::setCursorPosition", "index");
    changeDocument([this, index, keepAnchor]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.setPosition(index, keepAnchor ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        _iqtextedit->setTextCursor(cursor);
        _iqtextedit->ensureCursorVisible();
    });
}

void GTextArea::scrollToBottom() {
    changeDocument([this]() { veltramlib::textedits::scrollVertically(_iqtextedit, true); });
}

void GTextArea::scrollToTop() {
    changeDocument([this]() { veltramlib::textedits::scrollVertically(_iqtextedit, false); });
}

// ---- GTextArea: settings ----

bool GTextArea::isContextMenuEnabled() const {
    QReadLocker locker(lock());
    return _contextMenuEnabled;
}

void GTextArea::setContextMenuEnabled(bool enabled) {
    QWriteLocker locker(lock());
    _contextMenuEnabled = enabled;
}

bool GTextArea::isEditable() const {
    return readDocument([this]() { return !_iqtextedit->isReadOnly(); });
}

void GTextArea::setEditable(bool value) {
    changeDocument([this, value]() { _iqtextedit->setReadOnly(!value); });
}

bool GTextArea::isLineWrap() const {
    return readDocument([this]() { return _iqtextedit->lineWrapMode() != QTextEdit::NoWrap; });
}

void GTextArea::setLineWrap(bool wrap) {
    changeDocument(
        [this, wrap]() { _iqtextedit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
}

std::string GTextArea::getPlaceholder() const {
    return readDocument([this]() { return _iqtextedit->placeholderText().toStdString(); });
}

void GTextArea::setPlaceholder(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    changeDocument([this, qtext]() { _iqtextedit->setPlaceholderText(qtext); });
}

// ---- GTextArea: rows and columns ----

GDimension GTextArea::getRowColumnSize() const {
    return readDocument([this]() {
        const QFontMetricsF metrics(_iqtextedit->font());
        return GDimension(metrics.horizontalAdvance(QStringLiteral("mmmmmmmmmm")) / 10.0,
                          metrics.lineSpacing() + 2);
    });
}

int GTextArea::getColumns() const {
    const double cellWidth = getRowColumnSize().getWidth();
    return cellWidth > 0 ? static_cast<int>(getWidth() / cellWidth) : 0;  // no font metrics: no cells
}

int GTextArea::getRows() const {
    const double cellHeight = getRowColumnSize().getHeight();
    return cellHeight > 0 ? static_cast<int>(getHeight() / cellHeight) : 0;
}

void GTextArea::setColumns(int columns) {
    require::nonNegative(columns, "GTextArea::setColumns");
    const double width = columns * getRowColumnSize().getWidth();
    const double height = getHeight();
    setPreferredSize(width, height);
    setSize(width, height);
}

void GTextArea::setRows(int rows) {
    require::nonNegative(rows, "GTextArea::setRows");
    const double width = getWidth();
    const double height = rows * getRowColumnSize().getHeight();
    setPreferredSize(width, height);
    setSize(width, height);
}

void GTextArea::setRowsColumns(int rows, int columns) {
    require::nonNegative2D(rows, columns, "GTextArea::setRowsColumns", "rows", "columns");
    const GDimension cell = getRowColumnSize();
    const double width = columns * cell.getWidth();
    const double height = rows * cell.getHeight();
    setPreferredSize(width, height);
    setSize(width, height);
}

// ---- GTextArea: listeners ----

void GTextArea::setTextChangeListener(GEventListener func) {
    setEventListener("textchange", func);
}

void GTextArea::setTextChangeListener(GEventListenerVoid func) {
    setEventListener("textchange", func);
}

void GTextArea::removeTextChangeListener() {
    removeEventListener("textchange");
}

void GTextArea::setMouseListener(GEventListener func) {
    setEventListeners({"mousepress", "mouserelease"}, func);
}

void GTextArea::setMouseListener(GEventListenerVoid func) {
    setEventListeners({"mousepress", "mouserelease"}, func);
}
