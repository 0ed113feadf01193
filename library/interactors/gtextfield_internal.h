#pragma once
// The toolkit side of GTextField, for the library sources and the tests that reach its toolkit widget.

#include <string>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include "gtextfield.h"

class QKeyEvent;

// What the toolkit sides of the three input types share: the back pointer, the key handling and the reaction
// to a change of the text, which each fires as its owner's events until detached. GUI thread only. A
// template because each side derives from a different toolkit widget; the toolkit's meta-object compiler
// takes no templates, so the classes below, which the toolkit knows by name, each declare Q_OBJECT.
template <typename ToolkitEdit>
class _Internal_TextFieldSide : public ToolkitEdit, public _Internal_QWidget {
public:
    void detach() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

    // Connected to the line edit that holds the text. A text field also fires "statechange".
    void handleTextChange(const QString&);

protected:
    // The class name names the toolkit object and the caller in the errors.
    _Internal_TextFieldSide(GTextField* owner, const std::string& className, QWidget* parent);

private:
    GTextField* _owner;
    std::string _className;
};

// A spin box's side: a range and a step, set at construction, and its own line edit for the text.
template <typename ToolkitSpinBox, typename Value>
class _Internal_SpinFieldSide : public _Internal_TextFieldSide<ToolkitSpinBox> {
public:
    // The spin box's own line edit, which holds its text.
    virtual QLineEdit* lineEdit() const;

protected:
    _Internal_SpinFieldSide(GTextField* owner, const std::string& className, Value min, Value max, Value step,
                            QWidget* parent);
};

extern template class _Internal_TextFieldSide<QLineEdit>;
extern template class _Internal_TextFieldSide<QSpinBox>;
extern template class _Internal_TextFieldSide<QDoubleSpinBox>;
extern template class _Internal_SpinFieldSide<QSpinBox, int>;
extern template class _Internal_SpinFieldSide<QDoubleSpinBox, double>;

class _Internal_QLineEdit : public _Internal_TextFieldSide<QLineEdit> {
    Q_OBJECT

public:
    _Internal_QLineEdit(GTextField* owner, QWidget* parent = nullptr);
};

class _Internal_QSpinBox : public _Internal_SpinFieldSide<QSpinBox, int> {
    Q_OBJECT

public:
    _Internal_QSpinBox(GTextField* owner, int min, int max, int step = 1, QWidget* parent = nullptr);
};

class _Internal_QDoubleSpinBox : public _Internal_SpinFieldSide<QDoubleSpinBox, double> {
    Q_OBJECT

public:
    _Internal_QDoubleSpinBox(GTextField* owner, double min, double max, double step = 0.1,
                             QWidget* parent = nullptr);
};
