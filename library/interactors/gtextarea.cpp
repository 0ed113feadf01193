#include "gtextarea.h"

#include "gcolor.h"
#include "gevent.h"
#include "gfont.h"
#include "gtextresources.h"
#include "gthread.h"
#include "require.h"
#include "textedits_internal.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// A read of the toolkit document, on the GUI thread (at once there), with its result.
template <typename Read>
auto readOnGuiThread(const Read& read) -> decltype(read()) {
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        return read();
    }
    std::optional<decltype(read())> result;
    GThread::runOnQtGuiThread([&read, &result]() { result.emplace(read()); });
    return std::move(*result);
}

// The widget's own cursor moved, without selection; setting it scrolls it into view.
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
    keepDirectionFor(0, 0);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int /*removed*/, int added) { keepDirectionFor(position, added); });
    connect(this, &QTextEdit::textChanged, this, &_Internal_QTextEdit::handleTextChange);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &_Internal_QTextEdit::handleScroll);
}

// Every edit lays out again the paragraphs since the layout's last checkpoint (about 2000 pixels back, some
// hundred lines), and laying out a paragraph asks for its direction; left automatic, the toolkit finds it by
// scanning the paragraph's text each time, which costs about a fifth of an append. While no character of the
// document is right-to-left, automatic comes out left-to-right for every paragraph, so fixing it changes
// nothing on screen. The first right-to-left character sets it back to automatic (one full layout), until the
// document is emptied.
void _Internal_QTextEdit::keepDirectionFor(int position, int added) {
    QTextDocument* doc = document();
    const Qt::LayoutDirection current = doc->defaultTextOption().textDirection();
    if (_directionFixed) {
        if (added <= 0) {
            return;
        }
        QTextCursor range(doc);
        range.setPosition(position);
        range.setPosition(std::min(position + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        if (hasRightToLeftCharacter(range.selectedText())) {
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
    require::nonNull(event, "_Internal_QTextEdit::keyPressEvent", "event");
    if (_owner != nullptr && _owner->isAcceptingEvent("keypress")) {
        event->accept();
        _owner->fireGEvent(event, KEY_PRESSED, "keypress");
        if (!event->isAccepted()) {
            return;  // the listener kept the key from the editor
        }
    }
    QTextEdit::keyPressEvent(event);
}

void _Internal_QTextEdit::keyReleaseEvent(QKeyEvent* event) {
    require::nonNull(event, "_Internal_QTextEdit::keyReleaseEvent", "event");
    if (_owner != nullptr && _owner->isAcceptingEvent("keyrelease")) {
        event->accept();
        _owner->fireGEvent(event, KEY_RELEASED, "keyrelease");
        if (!event->isAccepted()) {
            return;
        }
    }
    QTextEdit::keyReleaseEvent(event);
}

void _Internal_QTextEdit::mousePressEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QTextEdit::mousePressEvent", "event");
    if (_owner != nullptr && _owner->isAcceptingEvent("mousepress")) {
        event->accept();
        _owner->fireGEvent(event, MOUSE_PRESSED, "mousepress", "");
        if (!event->isAccepted()) {
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void _Internal_QTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QTextEdit::mouseReleaseEvent", "event");
    if (_owner != nullptr && _owner->isAcceptingEvent("mouserelease")) {
        event->accept();
        _owner->fireGEvent(event, MOUSE_RELEASED, "mouserelease", "");
        if (!event->isAccepted()) {
            return;
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void _Internal_QTextEdit::handleScroll(int value) {
    if (_owner == nullptr || !_owner->isAcceptingEvent("scroll")) {
        return;
    }
    GEvent event(SCROLL_EVENT, SCROLL_SCROLLED, "scroll", _owner);
    event.setActionCommand(_owner->getActionCommand());
    event.setY(value);
    _owner->fireEvent(event);
}

void _Internal_QTextEdit::handleTextChange() {
    if (_owner == nullptr || !_owner->isAcceptingEvent("textchange")) {
        return;
    }
    GEvent textEvent(KEY_EVENT, KEY_TYPED, "textchange", _owner);
    textEvent.setActionCommand(_owner->getActionCommand());
    _owner->fireEvent(textEvent);
    if (_owner == nullptr) {
        return;  // the listener destroyed the area
    }
    GEvent stateEvent(CHANGE_EVENT, STATE_CHANGED, "statechange", _owner);
    stateEvent.setActionCommand(_owner->getActionCommand());
    _owner->fireEvent(stateEvent);
}

// ---- GTextArea: life ----

GTextArea::GTextArea(int rows, int columns, QWidget* parent) {
    createToolkitWidget(parent);
    setRowsColumns(rows, columns);
    setVisible(false);
}

GTextArea::GTextArea(const std::string& text, QWidget* parent) {
    createToolkitWidget(parent);
    setText(text);
    setVisible(false);
}

GTextArea::~GTextArea() {
    releaseToolkitWidget();
    _iqtextedit = nullptr;
}

void GTextArea::createToolkitWidget(QWidget* parent) {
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

// ---- GTextArea: appending ----

void GTextArea::appendFormattedText(const std::string& text, const std::string& color,
                                    const std::string& font) {
    const bool hasColor = !color.empty();
    const int rgb = hasColor ? GColor::convertColorToRGB(color) : 0;  // raises before anything changes
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext, hasColor, rgb, font]() {
        QTextEdit* edit = _iqtextedit;
        QTextCursor cursor = edit->textCursor();
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        if (!hasColor && font.empty()) {
            cursor.insertText(qtext);  // the format in force at the end
        } else {
            QTextCharFormat format;
            if (hasColor) {
                format.setForeground(QBrush(QColor(static_cast<QRgb>(rgb))));  // alpha dropped: opaque
            }
            if (!font.empty()) {
                format.setFontWeight(GFont::toQFont(edit->font(), font).weight());
            }
            cursor.insertText(qtext, format);
        }
        cursor.endEditBlock();
        // The cursor now stands at the end without selection: set once, the widget's cursor ends where
        // moving it to the end before and after would leave it, without laying out and scrolling three
        // times per append.
        edit->setTextCursor(cursor);
    });
}

void GTextArea::appendHtml(const std::string& html) {
    const QString fragment = QString::fromStdString(html);
    GThread::runOnQtGuiThread([this, fragment]() { _iqtextedit->setHtml(_iqtextedit->toHtml() + fragment); });
}

void GTextArea::appendText(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(qtext);
        _iqtextedit->setTextCursor(cursor);  // at the end, without selection, scrolled into view
    });
}

void GTextArea::clearText() {
    GThread::runOnQtGuiThread([this]() { _iqtextedit->clear(); });
}

void GTextArea::setHtml(const std::string& html) {
    const QString qhtml = QString::fromStdString(html);
    GThread::runOnQtGuiThread([this, qhtml]() { _iqtextedit->setHtml(qhtml); });
}

void GTextArea::setText(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext]() { _iqtextedit->setText(qtext); });
}

std::string GTextArea::getHtml() const {
    return readOnGuiThread([this]() { return _iqtextedit->toHtml().toStdString(); });
}

std::string GTextArea::getText() const {
    return readOnGuiThread([this]() { return _iqtextedit->toPlainText().toStdString(); });
}

// ---- GTextArea: cursor and selection ----

int GTextArea::getCursorPosition() const {
    return readOnGuiThread([this]() { return _iqtextedit->textCursor().position(); });
}

std::string GTextArea::getSelectedText() const {
    return readOnGuiThread([this]() {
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
    return readOnGuiThread([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.hasSelection() ? cursor.selectionStart() : -1;
    });
}

int GTextArea::getSelectionEnd() const {
    return readOnGuiThread([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.hasSelection() ? cursor.selectionEnd() : -1;
    });
}

int GTextArea::getSelectionLength() const {
    return readOnGuiThread([this]() {
        const QTextCursor cursor = _iqtextedit->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    });
}

void GTextArea::clearSelection() {
    GThread::runOnQtGuiThread([this]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.clearSelection();
        _iqtextedit->setTextCursor(cursor);
    });
}

void GTextArea::moveCursorToEnd() {
    GThread::runOnQtGuiThread([this]() { veltramlib::textedits::moveCursor(_iqtextedit, QTextCursor::End); });
}

void GTextArea::moveCursorToStart() {
    GThread::runOnQtGuiThread(
        [this]() { veltramlib::textedits::moveCursor(_iqtextedit, QTextCursor::Start); });
}

void GTextArea::select(int startIndex, int length) {
    require::nonNegative(startIndex, "GTextArea::select", "startIndex");
    require::nonNegative(length, "GTextArea::select", "length");
    GThread::runOnQtGuiThread([this, startIndex, length]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.setPosition(startIndex);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
        _iqtextedit->setTextCursor(cursor);
    });
}

void GTextArea::selectAll() {
    GThread::runOnQtGuiThread([this]() { _iqtextedit->selectAll(); });
}

void GTextArea::setCursorPosition(int index, bool keepAnchor) {
    require::nonNegative(index, "GTextArea::setCursorPosition", "index");
    GThread::runOnQtGuiThread([this, index, keepAnchor]() {
        QTextCursor cursor = _iqtextedit->textCursor();
        cursor.setPosition(index, keepAnchor ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        _iqtextedit->setTextCursor(cursor);
        _iqtextedit->ensureCursorVisible();
    });
}

void GTextArea::scrollToBottom() {
    GThread::runOnQtGuiThread([this]() { veltramlib::textedits::scrollVertically(_iqtextedit, true); });
}

void GTextArea::scrollToTop() {
    GThread::runOnQtGuiThread([this]() { veltramlib::textedits::scrollVertically(_iqtextedit, false); });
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
    return readOnGuiThread([this]() { return !_iqtextedit->isReadOnly(); });
}

void GTextArea::setEditable(bool value) {
    GThread::runOnQtGuiThread([this, value]() { _iqtextedit->setReadOnly(!value); });
}

bool GTextArea::isLineWrap() const {
    return readOnGuiThread([this]() { return _iqtextedit->lineWrapMode() != QTextEdit::NoWrap; });
}

void GTextArea::setLineWrap(bool wrap) {
    GThread::runOnQtGuiThread(
        [this, wrap]() { _iqtextedit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
}

std::string GTextArea::getPlaceholder() const {
    return readOnGuiThread([this]() { return _iqtextedit->placeholderText().toStdString(); });
}

void GTextArea::setPlaceholder(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    GThread::runOnQtGuiThread([this, qtext]() { _iqtextedit->setPlaceholderText(qtext); });
}

// ---- GTextArea: rows and columns ----

GDimension GTextArea::getRowColumnSize() const {
    return readOnGuiThread([this]() {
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
