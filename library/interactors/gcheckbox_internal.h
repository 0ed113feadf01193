#pragma once
// The toolkit side of GCheckBox, for the library sources and the tests that reach its toolkit widget.

#include <QCheckBox>

#include "checkablebutton_internal.h"
#include "gcheckbox.h"

// The toolkit side: the toolkit check box, on the GUI thread only.
class _Internal_QCheckBox : public _Internal_CheckableButtonSide<QCheckBox, GCheckBox> {
    Q_OBJECT

public:
    _Internal_QCheckBox(GCheckBox* checkBox, bool checked = false, QWidget* parent = nullptr);

    void mouseDoubleClickEvent(QMouseEvent* event) override;

signals:
    void doubleClicked();

public slots:
    void handleStateChange(int);
};
