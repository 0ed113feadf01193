#pragma once
// A multi-line text interactor: a scrolling document of plain, formatted or HTML text, editable or read-only,
// sized in rows and columns of a character cell, whose cursor, selection and scroll position the program
// controls, and which reports text changes ("textchange", then "statechange"), scrolling ("scroll"), keys
// and mouse presses as events. The graphical console writes all its output into one.
//
// Texts cross the interface as UTF-8. Positions, lengths and indexes count characters of the document as
// the toolkit's text cursor counts them, never bytes: one per character of the Basic Multilingual Plane
// (most emoji and other characters beyond it count two), and one per line break. So "héllo" is five long.
// The length given to select counts cursor steps, one per visible character whatever its positions.
//
// The text, cursor, selection and settings live in the toolkit document alone: the area keeps no copy,
// because copying the text on every change would make each append cost as much as the whole document. Its
// getters therefore read the toolkit widget on the GUI thread: at once there, else handing the read over
// and waiting for it (a listener must not make the GUI thread wait for the program thread, as ever).
// Every change of the document is made on the GUI thread too, in the order of the calls.
//
// Appends (appendText, appendFormattedText) wait on the GUI side and go into the document together at the
// event loop's next turn, in one edit through one cursor, the view following the end once: laid out, scrolled
// and painted one by one, a program printing line after line would spend most of its time on that. Each
// append still fires its own "textchange" (then "statechange") as its text goes in, in order, and every
// other operation of the area, getters included, first puts whatever waits into the document, so it sees
// every append called before it. Code that works on the toolkit widget itself (getWidget) sees waiting
// appends only after such an operation or the event loop's next turn. Appends cost the same however long the
// document has grown; appendHtml and setHtml rebuild the whole document. Undo and redo are off.
//
// HTML resources (images, style sheets) load through GTextResources only.

#include <functional>
#include <string>

#include "geometry.h"
#include "ginteractor.h"

class QWidget;
class _Internal_QTextEdit;

class GTextArea : public GInteractor {
public:
    GTextArea(int rows, int columns, QWidget* parent = nullptr);
    // The toolkit's default size until rows, columns or a size are set.
    explicit GTextArea(const std::string& text = "", QWidget* parent = nullptr);
    ~GTextArea() override;

    // Appends the text at the end of the document in the colour (made opaque) and the weight of the font text
    // applied to the widget's font; family, size and slant of the font text are not used. With both empty
    // the text continues in the format at the end of the document. A colour text GColor rejects raises
    // before anything changes. Leaves the cursor at the end, in view.
    virtual void appendFormattedText(const std::string& text, const std::string& color = "",
                                     const std::string& font = "");
    // The whole document's HTML with the fragment appended, set as the new document.
    virtual void appendHtml(const std::string& html);
    // Continues in the format of the last character; leaves the cursor at the end, in view.
    virtual void appendText(const std::string& text);
    // Keeps the cursor where it is.
    virtual void clearSelection();
    virtual void clearText();
    // The widget's width in character cells, truncated.
    virtual int getColumns() const;
    virtual int getCursorPosition() const;
    virtual std::string getHtml() const;
    virtual std::string getPlaceholder() const;
    // The widget's height in character cells, truncated.
    virtual int getRows() const;
    // The characters between the selection's ends, as UTF-8 (line breaks as "\n"); "" with no selection. A
    // character whose two positions the selection splits is given whole.
    virtual std::string getSelectedText() const;
    // The larger end of the selection, or -1 with no selection.
    virtual int getSelectionEnd() const;
    // 0 with no selection.
    virtual int getSelectionLength() const;
    // The smaller end of the selection, or -1 with no selection.
    virtual int getSelectionStart() const;
    // The document as plain text.
    virtual std::string getText() const;
    virtual bool isContextMenuEnabled() const;
    virtual bool isEditable() const;
    virtual bool isLineWrap() const;
    // Without selection, scrolled into view.
    virtual void moveCursorToEnd();
    virtual void moveCursorToStart();
    virtual void removeTextChangeListener();
    virtual void scrollToBottom();
    virtual void scrollToTop();
    // From startIndex, length characters to the right (stopping at the end of the document). A start past
    // the end leaves the cursor where it was, with the toolkit's warning.
    virtual void select(int startIndex, int length);
    virtual void selectAll();
    // Fixes the width at that many character cells (and makes it the preferred width).
    virtual void setColumns(int columns);
    // False lets a right click's menu request pass on to the parent widget; the area never shows a menu of
    // its own.
    virtual void setContextMenuEnabled(bool enabled);
    // With keepAnchor the selection runs from where the anchor was to the new position. Scrolled into view.
    virtual void setCursorPosition(int index, bool keepAnchor = false);
    virtual void setEditable(bool value);
    virtual void setHtml(const std::string& html);
    // Wraps at the widget's width.
    virtual void setLineWrap(bool wrap);
    // The grey text shown while the document is empty.
    virtual void setPlaceholder(const std::string& text);
    // Fixes the height at that many character cells (and makes it the preferred height).
    virtual void setRows(int rows);
    virtual void setRowsColumns(int rows, int columns);
    // Shown as rich text when the toolkit judges the text to be HTML, else as plain text.
    virtual void setText(const std::string& text);
    // Registered under "textchange"; every change of the document fires it, the program's own included.
    virtual void setTextChangeListener(GEventListener func);
    virtual void setTextChangeListener(GEventListenerVoid func);

    // The character cell of the widget's current font: the advance of "m" (fractional) by line spacing + 2.
    GDimension getRowColumnSize() const;

    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;
    // Registered under "mousepress" and "mouserelease" only; removeMouseListener still removes every mouse
    // name.
    void setMouseListener(GEventListener func) override;
    void setMouseListener(GEventListenerVoid func) override;

private:
    // What both constructors do before their own step; the widget exists afterwards.
    void init(QWidget* parent);
    // The toolkit work on the GUI thread (at once there, else waiting for it), after every queued append has
    // gone into the document; the read's result comes back.
    void changeDocument(const std::function<void()>& change);
    template <typename Read>
    auto readDocument(const Read& read) const -> decltype(read());

    _Internal_QTextEdit* _iqtextedit = nullptr;  // owned by its toolkit parent, never deleted here
    bool _contextMenuEnabled = true;             // under the interactor's lock
};
