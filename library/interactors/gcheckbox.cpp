#include "gcheckbox.h"
#include "gcheckbox_internal.h"

#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>
#include <QMouseEvent>

GCheckBox::GCheckBox(const std::string& text, bool checked, QWidget* parent) {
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
    GInteractor::captureToolkitState();
    if (_iqcheckbox != nullptr) {
        _text = _iqcheckbox->text().toStdString();
        _checked = _iqcheckbox->isChecked();
    }
}

std::string GCheckBox::getActionCommand() const {
    const std::string actionCommand = GInteractor::getActionCommand();
    return actionCommand.empty() ? getText() : actionCommand;
}

std::string GCheckBox::getActionEventType() const {
    return "change";
}

_Internal_QWidget* GCheckBox::getInternalWidget() const {
    return _iqcheckbox;
}

std::string GCheckBox::getText() const {
    QReadLocker locker(lock());
    return _text;
}

std::string GCheckBox::getType() const {
    return "GCheckBox";
}

QWidget* GCheckBox::getWidget() const {
    return _iqcheckbox;
}

bool GCheckBox::isChecked() const {
    QReadLocker locker(lock());
    return _checked;
}

bool GCheckBox::isSelected() const {
    return isChecked();
}

void GCheckBox::setChecked(bool checked) {
    if (isChecked() == checked) {
        return;
    }
    changeToolkitWidget([this, checked]() { _iqcheckbox->setChecked(checked); });
}

void GCheckBox::setSelected(bool selected) {
    setChecked(selected);
}

void GCheckBox::setText(const std::string& text) {
    if (getText() == text) {
        return;
    }
    changeToolkitWidget([this, text]() { _iqcheckbox->setText(QString::fromStdString(text)); });
}

void GCheckBox::toggle() {
    setChecked(!isChecked());
}

// ---- _Internal_QCheckBox ----

_Internal_QCheckBox::_Internal_QCheckBox(GCheckBox* checkBox, bool checked, QWidget* parent)
    : _Internal_CheckableButtonSide(checkBox, "_Internal_QCheckBox", checked, parent) {
    // Connected only now, so the initial state fires nothing.
    connect(this, &QCheckBox::stateChanged, this, &_Internal_QCheckBox::handleStateChange);
}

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
    widgetevents::fireDoubleClick(owner(), event);
}
