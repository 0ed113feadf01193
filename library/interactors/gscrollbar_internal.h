#pragma once
// The toolkit side of GScrollBar, for the library sources and the tests that reach its toolkit widget.

#include <QScrollBar>

#include "gscrollbar.h"

// The toolkit side: the toolkit scroll bar, on the GUI thread only.
class _Internal_QScrollBar : public QScrollBar, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QScrollBar(GScrollBar* scrollBar, Qt::Orientation orientation = Qt::Vertical,
                         QWidget* parent = nullptr);

    void detach() override;
    QSize sizeHint() const override;

public slots:
    void handleValueChange(int);

private:
    GScrollBar* _gscrollBar;
};
