#pragma once
// The toolkit side of GBrowserPane, for the library sources and the tests that reach its toolkit widget.

#include <QTextBrowser>

#include "gbrowserpane.h"

// The toolkit side: a text browser whose resources pass the guard and whose link clicks become the owner's
// events. GUI thread only.
class _Internal_QTextBrowser : public QTextBrowser, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QTextBrowser(GBrowserPane* owner, QWidget* parent = nullptr);

    void detach() override;
    QSize sizeHint() const override;

    // Through the resource guard only: a page must not reach outside the process or read it out of memory.
    QVariant loadResource(int type, const QUrl& name) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

public slots:
    void followLocalLink(const QUrl& link);
    void handleCursorChange();
    void handleTextChange();

private:
    GBrowserPane* _owner;
    QString _pressedLink;  // the link under the last left press while "linkclick" events were taken
};
