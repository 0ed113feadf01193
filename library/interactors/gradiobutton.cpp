/*
 * Pairs a library object with a toolkit radio button that joins a QButtonGroup found by name, so
 * Qt does the unchecking within a group. Getters are served from copies of the toolkit state. The
 * toggled signal refreshes those copies without firing anything, while a click refreshes them and
 * then fires the change event.
 */
#include "gradiobutton.h"
#include "gradiobutton_internal.h"

#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using LibrarySide = _Internal_CheckableButtonLibrarySide<GRadioButton>;

}  // namespace

Map<std::string, QButtonGroup*> GRadioButton::_buttonGroups;

// The button joins its group before setText works on it. One created checked takes the check on
// joining: if A holds the group, addButton unchecks A, whose toggled signal refreshes A's copy.
GRadioButton::GRadioButton(const std::string& text, const std::string& group, bool checked, QWidget* parent) {
    GThread::runOnQtGuiThread([this, group, checked, parent]() {
        _iqradioButton = new _Internal_QRadioButton(this, checked, getInternalParent(parent));
        getButtonGroup(group)->addButton(_iqradioButton);
        attachToolkitWidget(_iqradioButton);
    });
    setText(text);
    setVisible(false);
}

GRadioButton::~GRadioButton() {
    releaseToolkitWidget();
    _iqradioButton = nullptr;
}

// Asking for an unused name adds a group. The result comes back through a captured reference,
// which relies on runOnQtGuiThread returning only after the lambda has run.
QButtonGroup* GRadioButton::getButtonGroup(const std::string& group) {
    QButtonGroup* buttonGroup = nullptr;
    // The whole look-up runs on the GUI thread, the only one that touches the table.
    GThread::runOnQtGuiThread([&group, &buttonGroup]() {
        if (!_buttonGroups.containsKey(group)) {
            _buttonGroups.put(group, new QButtonGroup());
        }
        buttonGroup = _buttonGroups.get(group);
    });
    return buttonGroup;
}

void GRadioButton::captureToolkitState() {
    GInteractor::captureToolkitState();
    LibrarySide::captureToolkitState(*this, _iqradioButton);
}

std::string GRadioButton::getActionCommand() const {
    return LibrarySide::getActionCommand(*this);
}

std::string GRadioButton::getActionEventType() const {
    return "change";
}

_Internal_QWidget* GRadioButton::getInternalWidget() const {
    return _iqradioButton;
}

std::string GRadioButton::getText() const {
    return LibrarySide::getText(*this);
}

std::string GRadioButton::getType() const {
    return "GRadioButton";
}

QWidget* GRadioButton::getWidget() const {
    return _iqradioButton;
}

bool GRadioButton::isChecked() const {
    return LibrarySide::isChecked(*this);
}

bool GRadioButton::isSelected() const {
    return isChecked();
}

void GRadioButton::setChecked(bool checked) {
    LibrarySide::setChecked(*this, _iqradioButton, checked);
}

void GRadioButton::setSelected(bool selected) {
    setChecked(selected);
}

void GRadioButton::setText(const std::string& text) {
    LibrarySide::setText(*this, _iqradioButton, text);
}

// On the group's checked button this asks for false, which the group refuses, so it stays checked
// until another button of the group takes over.
void GRadioButton::toggle() {
    setChecked(!isChecked());
}

// ---- _Internal_QRadioButton ----

_Internal_QRadioButton::_Internal_QRadioButton(GRadioButton* radioButton, bool checked, QWidget* parent)
    : _Internal_CheckableButtonSide(radioButton, "_Internal_QRadioButton", checked, parent) {
    connect(this, &QRadioButton::clicked, this, &_Internal_QRadioButton::handleClick);
    // Every change of the check, also the group's unchecking of this button, reaches the getters; only a
    // click fires an event.
    connect(this, &QRadioButton::toggled, this, [this]() {
        if (owner() != nullptr) {
            owner()->refreshToolkitState();
        }
    });
}

void _Internal_QRadioButton::detach() {
    _Internal_CheckableButtonSide::detach();
    if (QButtonGroup* buttonGroup = group()) {
        buttonGroup->removeButton(this);
    }
    // Out of its group the toolkit would make it exclusive with its sibling buttons instead.
    setAutoExclusive(false);
}

// Clicking the button that is already checked emits clicked without toggled, so the event fires
// then too. The refresh comes first so that a listener calling isChecked gets the state after the
// click.
void _Internal_QRadioButton::handleClick() {
    if (owner() == nullptr) {
        return;
    }
    owner()->refreshToolkitState();
    widgetevents::fireChange(owner());
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. Without the
// QWidget call the button would miss that press, and the following release would not count as a
// click.
void _Internal_QRadioButton::mouseDoubleClickEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QRadioButton::mouseDoubleClickEvent", "event");
    QWidget::mouseDoubleClickEvent(event);  // passes the event on to the button's press handling
    if (owner() == nullptr) {
        return;
    }
    emit doubleClicked();
    widgetevents::fireDoubleClick(owner(), event);
}
