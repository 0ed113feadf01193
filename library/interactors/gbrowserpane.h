#pragma once
// An interactor that shows a rich-text (HTML) or plain-text document: read from a file or a stream, loaded
// from an address, or set directly. It remembers the address of the page it shows and a content type, and
// turns a left click on a link into a "linkclick" event (HYPERLINK_EVENT, HYPERLINK_CLICKED) carrying the
// link's address, in place of following the link.
//
// Nothing is fetched from the network: pages and the images and style sheets they name load only from
// regular local files no larger than GTextResources::MAX_RESOURCE_BYTES, the compiled-in resources and
// "data:" URLs (GTextResources). An address of any other kind leaves the pane empty. Without a "linkclick"
// listener a click follows local links only; a link to anywhere else is not followed.
//
// What the pane accepts: a page read from a file or an address of at most MAX_RESOURCE_BYTES (16 MiB); a
// larger one is refused as above. setText and the stream form take a text of any length. Whatever the road,
// the toolkit lays the whole page out at once on the GUI thread, so a page costs time and memory in
// proportion to its size, and no window of the program answers meanwhile: measured with plain paragraphs,
// about a second and 35 MB for each megabyte, so a page of 15 MB takes some 13 s and 500 MB. A page meant
// to be read by a person is best kept to a megabyte or two. The images a page names are held to the guard's
// limits: each one to GTextResources::MAX_IMAGE_PIXELS, and all those of the page shown together to
// GTextResources::MAX_DOCUMENT_IMAGE_PIXELS; the rest show as broken images.
//
// Texts cross the interface as UTF-8. Positions and lengths count characters of the document as the
// toolkit's text cursor counts them, never bytes.

#include <istream>
#include <string>

#include "ginteractor.h"

class _Internal_QTextBrowser;

class GBrowserPane : public GInteractor {
public:
    // An empty url shows an empty pane.
    explicit GBrowserPane(const std::string& url = "", QWidget* parent = nullptr);
    ~GBrowserPane() override;

    // Collapses the selection to the cursor.
    virtual void clearSelection();
    // Empties the document; page address and content type stay.
    virtual void clearText();
    virtual std::string getContentType() const;
    virtual int getCursorPosition() const;
    virtual std::string getPageUrl() const;
    // The selected stretch of the document's plain text; "" with no selection.
    virtual std::string getSelectedText() const;
    // -1 with no selection.
    virtual int getSelectionEnd() const;
    // 0 with no selection.
    virtual int getSelectionLength() const;
    // -1 with no selection.
    virtual int getSelectionStart() const;
    // The whole document as the toolkit writes it in HTML.
    virtual std::string getText() const;
    virtual bool isEditable() const;
    // Wrapping at the widget's width.
    virtual bool isLineWrap() const;
    // Without selection, scrolled into view.
    virtual void moveCursorToEnd();
    virtual void moveCursorToStart();
    // The whole stream, shown with setText.
    virtual void readTextFromFile(std::istream& input);
    // A file the guard refuses (missing, not a regular file, too large) changes nothing and raises nothing.
    // Otherwise the path becomes the page address, the content type that of its extension, and the text is
    // shown with setText.
    virtual void readTextFromFile(const std::string& path);
    // The url becomes the page address and the toolkit loads it; a path without a scheme names a local file.
    virtual void readTextFromUrl(const std::string& url);
    virtual void removeLinkListener();
    virtual void removeTextChangeListener();
    virtual void scrollToBottom();
    virtual void scrollToTop();
    // From startIndex, length characters to the right. Negative values raise before anything changes.
    virtual void select(int startIndex, int length);
    virtual void selectAll();
    // Stored as given; nothing else reads it.
    virtual void setContentType(const std::string& contentType);
    // With keepAnchor the selection runs from the anchor to the new position. Scrolled into view.
    virtual void setCursorPosition(int index, bool keepAnchor = false);
    virtual void setEditable(bool value);
    virtual void setLineWrap(bool wrap);
    // Registered under "linkclick".
    virtual void setLinkListener(GEventListener func);
    virtual void setLinkListener(GEventListenerVoid func);
    // Shown as rich text when the toolkit judges the text to be HTML, else as plain text.
    virtual void setText(const std::string& text);
    // Registered under "textchange"; the pane itself fires no such events.
    virtual void setTextChangeListener(GEventListener func);
    virtual void setTextChangeListener(GEventListenerVoid func);

    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;
    // Registered under "mousepress" and "mouserelease" only; the pane itself fires no such events.
    void setMouseListener(GEventListener func) override;
    void setMouseListener(GEventListenerVoid func) override;

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QTextBrowser;

    // What the getters read of the document, copied on the GUI thread after every change.
    struct DocumentState {
        std::string html;
        std::string selectedText;
        int cursorPosition = 0;
        int selectionStart = 0;
        int selectionEnd = 0;
        bool editable = false;
        bool lineWrap = true;
    };

    DocumentState documentState() const;
    // The cursor's part of the copy, with the lock held for writing; GUI thread only.
    void captureCursor();
    // Takes the lock and calls captureCursor; GUI thread only.
    void refreshCursorState();

    _Internal_QTextBrowser* _iqtextbrowser = nullptr;  // owned by its toolkit parent, never deleted here
    std::string _pageUrl;                              // under the interactor's lock
    std::string _contentType;                          // under the interactor's lock
    DocumentState _document;                           // under the interactor's lock
};
