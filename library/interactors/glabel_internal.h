#pragma once
// The toolkit side of GLabel, for the library sources and the tests that reach its toolkit widget.

#include <QLabel>

#include "glabel.h"

class _Internal_QLabel : public QLabel, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QLabel(GLabel* label, QWidget* parent = nullptr);

    void detach() override;
    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GLabel* _glabel;  // null once detached
};
