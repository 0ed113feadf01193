#include "gbrowserpane.h"
#include "gbrowserpane_internal.h"

#include "fileutils.h"
#include "gevent.h"
#include "gtextresources.h"
#include "gthread.h"
#include "httpserver.h"
#include "require.h"
#include "textedits_internal.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

// The widget's own cursor moved, without selection, and kept in view.
// The toolkit resolves a page's relative links against the page's address only when that is a URL with a
// scheme: a bare path, relative or absolute, would leave every relative link pointing nowhere. So a path
// becomes the file URL of the absolute path.
QUrl toolkitAddress(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
    if (!address.scheme().isEmpty() || address.path().isEmpty()) {
        return address;  // a URL, or a fragment of the page shown
    }
    QUrl file = QUrl::fromLocalFile(QFileInfo(address.path()).absoluteFilePath());
    file.setQuery(address.query());
    file.setFragment(address.fragment());
    return file;
}

// Links the pane follows by itself: into the local file system and the compiled-in resources, where the
// resource guard decides what loads. Anything else would be a request to the outside.
bool isLocalLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    return scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("qrc");
}

}  // namespace

// ---- _Internal_QTextBrowser ----

_Internal_QTextBrowser::_Internal_QTextBrowser(GBrowserPane* owner, QWidget* parent)
    : QTextBrowser(parent), _owner(owner) {
    require::nonNull(owner, "_Internal_QTextBrowser::constructor");
    setObjectName(QString::fromStdString("_Internal_QTextBrowser_" + std::to_string(owner->getID())));
    setFocusPolicy(Qt::StrongFocus);
    // The toolkit would follow every link itself, remote ones included; the pane decides instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &_Internal_QTextBrowser::followLocalLink);
    // What the user changes (typing, selecting, a followed link) reaches the getters' copy here; the
    // program's own changes are copied after each of them.
    connect(this, &QTextEdit::textChanged, this, &_Internal_QTextBrowser::handleTextChange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &_Internal_QTextBrowser::handleCursorChange);
    connect(this, &QTextEdit::selectionChanged, this, &_Internal_QTextBrowser::handleCursorChange);
}

void _Internal_QTextBrowser::detach() {
    _owner = nullptr;
}

QSize _Internal_QTextBrowser::sizeHint() const {
    return preferredSizeOr(QTextBrowser::sizeHint());
}

// Both the browser (for a page) and the document (for its images and style sheets) resolve a relative name
// before they ask, so the name is used as given, without a base of its own.
QVariant _Internal_QTextBrowser::loadResource(int type, const QUrl& name) {
    return GTextResources::load(type, name, QUrl(), document());
}

void _Internal_QTextBrowser::mousePressEvent(QMouseEvent* event) {
    QTextBrowser::mousePressEvent(event);
    if (_owner == nullptr || event->button() != Qt::LeftButton || !_owner->isAcceptingEvent("linkclick")) {
        return;
    }
    const QString link = anchorAt(event->pos());
    if (!link.isEmpty()) {
        _pressedLink = link;
    }
}

void _Internal_QTextBrowser::mouseReleaseEvent(QMouseEvent* event) {
    if (_owner == nullptr || event->button() != Qt::LeftButton || !_owner->isAcceptingEvent("linkclick")) {
        QTextBrowser::mouseReleaseEvent(event);
        return;
    }
    const QString link = anchorAt(event->pos());
    if (link.isEmpty() || _pressedLink.isEmpty() || link != _pressedLink) {
        QTextBrowser::mouseReleaseEvent(event);
        return;
    }
    _pressedLink.clear();
    // The toolkit's own release handling does not run: it would follow the link.
    GEvent linkEvent(HYPERLINK_EVENT, HYPERLINK_CLICKED, "linkclick", _owner);
    linkEvent.setButton(static_cast<int>(event->button()));
    linkEvent.setX(std::round(event->localPos().x()));
    linkEvent.setY(std::round(event->localPos().y()));
    linkEvent.setModifiers(event->modifiers());
    linkEvent.setRequestURL(link.toStdString());
    linkEvent.setActionCommand(_owner->getActionCommand());
    linkEvent.setInternalEvent(event);
    _owner->fireEvent(linkEvent);
}

void _Internal_QTextBrowser::followLocalLink(const QUrl& link) {
    // While the program takes link clicks the links are its own to follow. The toolkit asks here too, for a
    // press on one link released on another (it follows the one pressed on) and for keyboard activation.
    if (_owner != nullptr && _owner->isAcceptingEvent("linkclick")) {
        return;
    }
    if (isLocalLink(link)) {
        setSource(link);
    }
}

void _Internal_QTextBrowser::handleTextChange() {
    if (_owner != nullptr) {
        _owner->refreshToolkitState();
    }
}

// Only the cursor's part of the copy: a drag selection moves it at every step, and the whole document's
// HTML is not worth writing out each time.
void _Internal_QTextBrowser::handleCursorChange() {
    if (_owner != nullptr) {
        _owner->refreshCursorState();
    }
}

// ---- GBrowserPane: life ----

GBrowserPane::GBrowserPane(const std::string& url, QWidget* parent) {
    GThread::runOnQtGuiThread([this, parent]() {
        _iqtextbrowser = new _Internal_QTextBrowser(this, getInternalParent(parent));
        attachToolkitWidget(_iqtextbrowser);
    });
    if (!url.empty()) {
        readTextFromUrl(url);
    }
    setVisible(false);
}

GBrowserPane::~GBrowserPane() {
    releaseToolkitWidget();
    _iqtextbrowser = nullptr;
}

_Internal_QWidget* GBrowserPane::getInternalWidget() const {
    return _iqtextbrowser;
}

std::string GBrowserPane::getType() const {
    return "GBrowserPane";
}

QWidget* GBrowserPane::getWidget() const {
    return _iqtextbrowser;
}

void GBrowserPane::captureToolkitState() {
    GInteractor::captureToolkitState();
    _document.html = _iqtextbrowser->toHtml().toStdString();
    _document.editable = !_iqtextbrowser->isReadOnly();
    _document.lineWrap = _iqtextbrowser->lineWrapMode() != QTextEdit::NoWrap;
    captureCursor();
}

void GBrowserPane::captureCursor() {
    const QTextCursor cursor = _iqtextbrowser->textCursor();
    _document.cursorPosition = cursor.position();
    _document.selectionStart = cursor.selectionStart();
    _document.selectionEnd = cursor.selectionEnd();
    _document.selectedText.clear();
    if (_document.selectionStart < _document.selectionEnd) {
        // Document positions index the plain text one to one: every separator is one character there too.
        const QString plainText = _iqtextbrowser->document()->toPlainText();
        int start = _document.selectionStart;
        int end = std::min(_document.selectionEnd, plainText.size());
        // A cursor placed between the two halves of a character beyond the Basic Multilingual Plane must not
        // leave half of it in the text: that half has no UTF-8 form.
        if (start > 0 && plainText.at(start).isLowSurrogate() && plainText.at(start - 1).isHighSurrogate()) {
            start--;
        }
        if (end < plainText.size() && plainText.at(end).isLowSurrogate() &&
            plainText.at(end - 1).isHighSurrogate()) {
            end++;
        }
        _document.selectedText = plainText.mid(start, end - start).toStdString();
    }
}

void GBrowserPane::refreshCursorState() {
    if (_iqtextbrowser == nullptr) {
        return;  // still being made
    }
    QWriteLocker locker(lock());
    captureCursor();
}

GBrowserPane::DocumentState GBrowserPane::documentState() const {
    QReadLocker locker(lock());
    return _document;
}

// ---- GBrowserPane: content ----

void GBrowserPane::clearText() {
    changeToolkitWidget([this]() { _iqtextbrowser->clear(); });
}

std::string GBrowserPane::getContentType() const {
    QReadLocker locker(lock());
    return _contentType;
}

void GBrowserPane::setContentType(const std::string& contentType) {
    QWriteLocker locker(lock());
    _contentType = contentType;
}

std::string GBrowserPane::getPageUrl() const {
    QReadLocker locker(lock());
    return _pageUrl;
}

std::string GBrowserPane::getText() const {
    QReadLocker locker(lock());
    return _document.html;
}

void GBrowserPane::setText(const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    changeToolkitWidget([this, qtext]() { _iqtextbrowser->setText(qtext); });
}

void GBrowserPane::readTextFromFile(std::istream& input) {
    setText(readEntireStream(input));
}

void GBrowserPane::readTextFromFile(const std::string& path) {
    // Read through the guard, not a plain stream: a FIFO would block the caller for good and a device such as
    // /dev/zero would never end.
    const std::optional<QByteArray> bytes =
        GTextResources::readAllowed(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (!bytes) {
        return;
    }
    {
        QWriteLocker locker(lock());
        _pageUrl = path;
    }
    const std::string contentType = HttpServer::getContentType(getExtension(path));
    if (!contentType.empty()) {
        setContentType(contentType);
    }
    std::istringstream input(std::string(bytes->constData(), static_cast<size_t>(bytes->size())));
    readTextFromFile(input);
}

void GBrowserPane::readTextFromUrl(const std::string& url) {
    {
        QWriteLocker locker(lock());
        _pageUrl = url;
    }
    changeToolkitWidget([this, url]() { _iqtextbrowser->setSource(toolkitAddress(url)); });
}

// ---- GBrowserPane: cursor and selection ----

int GBrowserPane::getCursorPosition() const {
    return documentState().cursorPosition;
}

std::string GBrowserPane::getSelectedText() const {
    return documentState().selectedText;
}

int GBrowserPane::getSelectionStart() const {
    const DocumentState state = documentState();
    return state.selectionStart < state.selectionEnd ? state.selectionStart : -1;
}

int GBrowserPane::getSelectionEnd() const {
    const DocumentState state = documentState();
    return state.selectionStart < state.selectionEnd ? state.selectionEnd : -1;
}

int GBrowserPane::getSelectionLength() const {
    const DocumentState state = documentState();
    return state.selectionEnd - state.selectionStart;
}

void GBrowserPane::clearSelection() {
    changeToolkitWidget([this]() {
        QTextCursor cursor = _iqtextbrowser->textCursor();
        cursor.clearSelection();
        _iqtextbrowser->setTextCursor(cursor);
    });
}

void GBrowserPane::moveCursorToEnd() {
    changeToolkitWidget([this]() {
        veltramlib::textedits::moveCursor(_iqtextbrowser, QTextCursor::End);
        _iqtextbrowser->ensureCursorVisible();
    });
}

void GBrowserPane::moveCursorToStart() {
    changeToolkitWidget([this]() {
        veltramlib::textedits::moveCursor(_iqtextbrowser, QTextCursor::Start);
        _iqtextbrowser->ensureCursorVisible();
    });
}

void GBrowserPane::select(int startIndex, int length) {
    require::nonNegative(startIndex, "GBrowserPane::select", "startIndex");
    require::nonNegative(length, "GBrowserPane::select", "length");
    changeToolkitWidget([this, startIndex, length]() {
        QTextCursor cursor = _iqtextbrowser->textCursor();
        cursor.setPosition(startIndex);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
        _iqtextbrowser->setTextCursor(cursor);
    });
}

void GBrowserPane::selectAll() {
    changeToolkitWidget([this]() { _iqtextbrowser->selectAll(); });
}

void GBrowserPane::setCursorPosition(int index, bool keepAnchor) {
    require::nonNegative(index, "TextArea::setCursorPosition", "index");
    changeToolkitWidget([this, index, keepAnchor]() {
        QTextCursor cursor = _iqtextbrowser->textCursor();
        cursor.setPosition(index, keepAnchor ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        _iqtextbrowser->setTextCursor(cursor);
        _iqtextbrowser->ensureCursorVisible();
    });
}

void GBrowserPane::scrollToBottom() {
    changeToolkitWidget([this]() { veltramlib::textedits::scrollVertically(_iqtextbrowser, true); });
}

void GBrowserPane::scrollToTop() {
    changeToolkitWidget([this]() { veltramlib::textedits::scrollVertically(_iqtextbrowser, false); });
}

// ---- GBrowserPane: settings ----

bool GBrowserPane::isEditable() const {
    return documentState().editable;
}

void GBrowserPane::setEditable(bool value) {
    if (isEditable() == value) {
        return;
    }
    changeToolkitWidget([this, value]() { _iqtextbrowser->setReadOnly(!value); });
}

bool GBrowserPane::isLineWrap() const {
    return documentState().lineWrap;
}

void GBrowserPane::setLineWrap(bool wrap) {
    if (isLineWrap() == wrap) {
        return;
    }
    changeToolkitWidget([this, wrap]() {
        _iqtextbrowser->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    });
}

// ---- GBrowserPane: listeners ----

void GBrowserPane::setLinkListener(GEventListener func) {
    setEventListener("linkclick", func);
}

void GBrowserPane::setLinkListener(GEventListenerVoid func) {
    setEventListener("linkclick", func);
}

void GBrowserPane::removeLinkListener() {
    removeEventListener("linkclick");
}

void GBrowserPane::setTextChangeListener(GEventListener func) {
    setEventListener("textchange", func);
}

void GBrowserPane::setTextChangeListener(GEventListenerVoid func) {
    setEventListener("textchange", func);
}

void GBrowserPane::removeTextChangeListener() {
    removeEventListener("textchange");
}

void GBrowserPane::setMouseListener(GEventListener func) {
    setEventListeners({"mousepress", "mouserelease"}, func);
}

void GBrowserPane::setMouseListener(GEventListenerVoid func) {
    setEventListeners({"mousepress", "mouserelease"}, func);
}
