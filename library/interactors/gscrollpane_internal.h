#pragma once
// The toolkit side of GScrollPane, for the library sources and the tests that reach its toolkit widget.

#include <QScrollArea>

#include "gscrollpane.h"

// The toolkit side: the toolkit scroll area, on the GUI thread only. It fires nothing, so it keeps no
// pointer back to its owner.
class _Internal_QScrollArea : public QScrollArea, public _Internal_QWidget {
public:
    _Internal_QScrollArea(GScrollPane* scrollPane, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
