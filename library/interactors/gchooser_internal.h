#pragma once
// The toolkit side of GChooser, for the library sources and the tests that reach its toolkit widget.

#include <QComboBox>

#include "gchooser.h"

// The toolkit side: the toolkit combo box, on the GUI thread only.
class _Internal_QComboBox : public QComboBox, public _Internal_QWidget {
    Q_OBJECT

public:
    _Internal_QComboBox(GChooser* chooser, QWidget* parent = nullptr);

    void detach() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

    // Whether the list of items changed since the last call.
    bool takeItemsChanged();

public slots:
    void handleChange();

private:
    GChooser* _gchooser;
    // Set before the toolkit changes its list, so the copy the change event's listener reads is new.
    bool _itemsChanged = true;
};
