#pragma once
// What the toolkit sides of the check box and the radio button share.

#include <string>

#include <QKeyEvent>
#include <QString>

#include "ginteractor.h"
#include "require.h"
#include "widgetevents_internal.h"

// The toolkit button with its back pointer to the owner (null once detached), its object name, its initial
// state, the keys it offers the owner and its size hint. GUI thread only. A template because the two derive
// from different toolkit buttons; the toolkit's meta-object compiler takes no templates, so each derived
// class declares Q_OBJECT with its own signal and slot.
template <typename ToolkitButton, typename Owner>
class _Internal_CheckableButtonSide : public ToolkitButton, public _Internal_QWidget {
public:
    void detach() override { _owner = nullptr; }

    void keyPressEvent(QKeyEvent* event) override {
        if (!widgetevents::keyTakenByListener(_owner, event, KEY_PRESSED, "keypress",
                                              _className + "::keyPressEvent")) {
            ToolkitButton::keyPressEvent(event);
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (!widgetevents::keyTakenByListener(_owner, event, KEY_RELEASED, "keyrelease",
                                              _className + "::keyReleaseEvent")) {
            ToolkitButton::keyReleaseEvent(event);
        }
    }

    QSize sizeHint() const override { return preferredSizeOr(ToolkitButton::sizeHint()); }

protected:
    // The class name names the toolkit object and the caller in the errors.
    _Internal_CheckableButtonSide(Owner* owner, const std::string& className, bool checked, QWidget* parent)
        : ToolkitButton(parent), _owner(owner), _className(className) {
        require::nonNull(owner, className + "::constructor");
        this->setObjectName(QString::fromStdString(className + "_" + std::to_string(owner->getID())));
        this->setChecked(checked);
    }

    Owner* owner() const { return _owner; }

private:
    Owner* _owner;
    std::string _className;
};
