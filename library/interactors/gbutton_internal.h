#pragma once
// The toolkit side of GButton, for the library sources and the tests that reach its toolkit widget.

#include <QToolButton>

#include "gbutton.h"

// The toolkit side of a button: a tool button rather than a push button, because only a tool button can
// put its text under its picture.
class _Internal_QPushButton : public QToolButton, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QPushButton(GButton* button, QWidget* parent = nullptr);

    void detach() override;
    QSize sizeHint() const override;

signals:
    void doubleClicked();

public slots:
    void handleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GButton* _gbutton;  // null once detached
};
