#pragma once
// The toolkit side of GTextArea, for the library sources and the tests that reach its toolkit widget.

#include <deque>
#include <optional>

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "gtextarea.h"

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;

// The toolkit side: a rich-text editor that turns its signals and input events into the owner's events.
// GUI thread only.
class _Internal_QTextEdit : public QTextEdit, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QTextEdit(GTextArea* owner, QWidget* parent = nullptr);

    void detach() override;
    QSize sizeHint() const override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Through the resource guard only: HTML given to the area must not reach outside the process.
    QVariant loadResource(int type, const QUrl& name) override;

    // Queues an append for the end of the document; without a format the text continues in the format of
    // the last character there. It goes in at the event loop's next turn or at the next commitAppends.
    void queueAppend(const QString& text, std::optional<QTextCharFormat> format);
    // Puts every queued append into the document now. Each one's "textchange" follows as it goes in; from a
    // listener called here, the rest goes in at once and their events follow when the listener returns.
    void commitAppends();

public slots:
    void handleScroll(int value);
    // The toolkit's signal, for every change the appends did not make (typing, setText, clearText, ...).
    void handleTextChange();

private:
    struct QueuedAppend {
        QString text;
        std::optional<QTextCharFormat> format;
    };

    // Puts the front append into the document; when nobody hears their events, the ones after it in the same
    // format go in with it.
    void insertNextAppend();
    // Ends the open edit (the document is laid out once for all of it) and moves the widget's cursor to the
    // end, which brings the end into view.
    void closeAppendEdit();
    void scheduleCommit();
    void fireTextChange();

    // Keeps the document's default paragraph direction left-to-right while it holds no right-to-left
    // character, and automatic from the first one until it is empty again.
    void keepDirectionFor(int position, int removed, int added);

    GTextArea* _owner;
    bool _directionFixed = false;       // the default direction is left-to-right because of keepDirectionFor
    int _appendedLength = 0;            // what the appends inserted since the document last reported a change
    bool _appendedRightToLeft = false;  // ... and whether any of it is right-to-left
    std::deque<QueuedAppend> _queuedAppends;
    QTextCursor _appendCursor;        // the open edit's one cursor; null while no edit is open
    int _unfiredTextChanges = 0;      // appends in the document whose "textchange" is still to come
    int _appendsInserting = 0;        // above 0 while appends change the document: not the toolkit's change
    bool _firingTextChanges = false;  // commitAppends is calling listeners
    QTimer _commitTimer;              // the event loop's next turn
};
