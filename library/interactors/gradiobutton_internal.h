#pragma once
// The toolkit side of GRadioButton, for the library sources and the tests that reach its toolkit widget.

#include <QRadioButton>

#include "checkablebutton_internal.h"
#include "gradiobutton.h"

// The toolkit side: the toolkit radio button, on the GUI thread only.
class _Internal_QRadioButton : public _Internal_CheckableButtonSide<QRadioButton, GRadioButton> {
    Q_OBJECT

public:
    _Internal_QRadioButton(GRadioButton* radioButton, bool checked = false, QWidget* parent = nullptr);

    // Also takes the button out of its group: a button no library object answers for must not take the
    // check from the group's live buttons, nor hold it where the program cannot see it.
    void detach() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

signals:
    void doubleClicked();

public slots:
    void handleClick();
};
