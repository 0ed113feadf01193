#pragma once
// What the check box and the radio button share: on the library side the copy of the toolkit button's
// state that the getters read and the setters that change it, on the toolkit side the toolkit button's
// back pointer, keys and size hint.

#include <string>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QReadLocker>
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

// The library side: each owner's operations of the same names call these with the owner and its toolkit
// button (null only while there is none). The owner keeps the toolkit button's text and check in its
// members _text and _checked, which the getters read under the owner's lock, and names this class its
// friend, for those members, its lock and its hand-off to the GUI thread. Both toolkit buttons derive from
// the toolkit's abstract button, which holds the text and the check, so one form serves both.
template <typename Owner>
class _Internal_CheckableButtonLibrarySide {
public:
    // On the GUI thread, with the owner's lock held for writing.
    static void captureToolkitState(Owner& owner, const QAbstractButton* button) {
        if (button != nullptr) {
            owner._text = button->text().toStdString();
            owner._checked = button->isChecked();
        }
    }

    // The stored action command, else the text.
    static std::string getActionCommand(const Owner& owner) {
        const std::string actionCommand = owner.GInteractor::getActionCommand();
        return actionCommand.empty() ? owner.getText() : actionCommand;
    }

    static std::string getText(const Owner& owner) {
        QReadLocker locker(owner.lock());
        return owner._text;
    }

    static bool isChecked(const Owner& owner) {
        QReadLocker locker(owner.lock());
        return owner._checked;
    }

    static void setChecked(Owner& owner, QAbstractButton* button, bool checked) {
        if (owner.isChecked() == checked) {
            return;
        }
        owner.changeToolkitWidget([button, checked]() { button->setChecked(checked); });
    }

    // Leaves the action command alone.
    static void setText(Owner& owner, QAbstractButton* button, const std::string& text) {
        if (owner.getText() == text) {
            return;
        }
        owner.changeToolkitWidget([button, text]() { button->setText(QString::fromStdString(text)); });
    }
};
