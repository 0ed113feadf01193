#pragma once
// The toolkit side of GSpacer, for the library sources and the tests that reach its toolkit widget.

#include <QWidget>

#include "gspacer.h"

// The toolkit side: a plain toolkit widget of a fixed size, on the GUI thread only. It fires nothing, so it
// keeps no pointer back to its owner.
class _Internal_QSpacer : public QWidget, public _Internal_QWidget {
public:
    _Internal_QSpacer(GSpacer* spacer, double width, double height, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
