/*
 * Shows a check box whose text and state are handled by a helper shared between checkable buttons,
 * bound here to GCheckBox. A state change, from the user or from setChecked, comes back through
 * the toolkit's stateChanged signal, which first refreshes the copy the getters read and then
 * fires "change".
 */
#include "gcheckbox.h"
#include "gcheckbox_internal.h"

#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using LibrarySide = _Internal_CheckableButtonLibrarySide<GCheckBox>;

}  // namespace

GCheckBox::GCheckBox(const std::string& text, bool checked, QWidget* parent) {
    // The initial state goes straight to the widget's constructor and not through setChecked,
    // which keeps it silent.
    GThread::runOnQtGuiThread([this, checked, parent]() {
        _iqcheckbox = new _Internal_QCheckBox(this, checked, getInternalParent(parent));
        attachToolkitWidget(_iqcheckbox);
    });
    setText(text);
    setVisible(false);
}

GCheckBox::~GCheckBox() {
    releaseToolkitWidget();
    _iqcheckbox = nullptr;
}

void GCheckBox::captureToolkitState() {
    // The base class copies its own part first; the helper then adds the text and the state.
    GInteractor::captureToolkitState();
    LibrarySide::captureToolkitState(*this, _iqcheckbox);
}

std::string GCheckBox::getActionCommand() const {
    return LibrarySide::getActionCommand(*this);
}

std::string GCheckBox::getActionEventType() const {
    return "change";
}

_Internal_QWidget* GCheckBox::getInternalWidget() const {
    return _iqcheckbox;
}

std::string GCheckBox::getText() const {
    return LibrarySide::getText(*this);
}

std::string GCheckBox::getType() const {
    return "GCheckBox";
}

QWidget* GCheckBox::getWidget() const {
    return _iqcheckbox;
}

bool GCheckBox::isChecked() const {
    return LibrarySide::isChecked(*this);
}

bool GCheckBox::isSelected() const {
    return isChecked();
}

void GCheckBox::setChecked(bool checked) {
    LibrarySide::setChecked(*this, _iqcheckbox, checked);
}

void GCheckBox::setSelected(bool selected) {
    setChecked(selected);
}

void GCheckBox::setText(const std::string& text) {
    LibrarySide::setText(*this, _iqcheckbox, text);
}

void GCheckBox::toggle() {
    // Goes through setChecked, so a toggle is announced by the same signal as a user's click.
    setChecked(!isChecked());
}

// ---- _Internal_QCheckBox ----

_Internal_QCheckBox::_Internal_QCheckBox(GCheckBox* checkBox, bool checked, QWidget* parent)
    : _Internal_CheckableButtonSide(checkBox, "_Internal_QCheckBox", checked, parent) {
    // Connected only now, so the initial state fires nothing.
    connect(this, &QCheckBox::stateChanged, this, &_Internal_QCheckBox::handleStateChange);
}

// The signal's argument is ignored because the refresh reads the state from the widget itself.
void _Internal_QCheckBox::handleStateChange(int) {
    if (owner() == nullptr) {
        return;
    }
    // The listener may read the new state back, before the setter that caused it has returned.
    owner()->refreshToolkitState();
    widgetevents::fireChange(owner());
}

void _Internal_QCheckBox::mouseDoubleClickEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QCheckBox::mouseDoubleClickEvent", "event");
    QWidget::mouseDoubleClickEvent(event);  // passes the event on to the button's press handling
    emit doubleClicked();
    // The owner is asked for only after the signal, since a slot may have detached the check box.
    widgetevents::fireDoubleClick(owner(), event);
}
