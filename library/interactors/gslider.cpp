/*
 * Drives a toolkit slider from a library object that checks ranges and values before handing
 * changes to changeToolkitWidget. Both constructors meet in init, which builds the slider on the
 * GUI thread. A changed value comes back through handleChange, which refreshes the library's
 * copies and fires a change event, for the program's changes as well as the user's. Key events are
 * offered to listeners before the slider handles them.
 */
#include "gslider.h"
#include "gslider_internal.h"

#include "gthread.h"
#include "rangechecks_internal.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>

GSlider::GSlider(int min, int max, int value, QWidget* parent) {
    init(Qt::Horizontal, min, max, value, parent);
}

GSlider::GSlider(Orientation orientation, int min, int max, int value, QWidget* parent) {
    init(orientation == HORIZONTAL ? Qt::Horizontal : Qt::Vertical, min, max, value, parent);
}

// The pointer is assigned before the range and value are set, because a start value other than 0
// already makes the slider emit valueChanged and so runs handleChange, ahead of
// attachToolkitWidget. The range precedes the value since a new Qt slider spans 0 to 99: a value
// of 150 set first would be clamped to 99.
void GSlider::init(Qt::Orientation orientation, int min, int max, int value, QWidget* parent) {
    // A refused slider makes no toolkit widget at all.
    rangechecks::requireState(value, min, max, "GSlider::constructor");
    GThread::runOnQtGuiThread([this, orientation, min, max, value, parent]() {
        _iqslider = new _Internal_QSlider(this, orientation, getInternalParent(parent));
        _iqslider->setRange(min, max);
        _iqslider->setValue(value);
        attachToolkitWidget(_iqslider);
    });
    setVisible(false);
}

GSlider::~GSlider() {
    releaseToolkitWidget();
    _iqslider = nullptr;
}

void GSlider::captureToolkitState() {
    GInteractor::captureToolkitState();
    if (_iqslider != nullptr) {
        _min = _iqslider->minimum();
        _max = _iqslider->maximum();
        _value = _iqslider->value();
        _tickInterval = _iqslider->tickInterval();
        _vertical = _iqslider->orientation() == Qt::Vertical;
        // Ticks on one side would count as painted too, although setPaintTicks itself chooses
        // between both sides and none.
        _paintTicks = _iqslider->tickPosition() != QSlider::NoTicks;
    }
}

std::string GSlider::getActionEventType() const {
    return "change";
}

_Internal_QWidget* GSlider::getInternalWidget() const {
    return _iqslider;
}

int GSlider::getMajorTickSpacing() const {
    QReadLocker locker(lock());
    return _tickInterval;
}

int GSlider::getMax() const {
    QReadLocker locker(lock());
    return _max;
}

int GSlider::getMin() const {
    QReadLocker locker(lock());
    return _min;
}

int GSlider::getMinorTickSpacing() const {
    return getMajorTickSpacing();
}

GSlider::Orientation GSlider::getOrientation() const {
    QReadLocker locker(lock());
    return _vertical ? VERTICAL : HORIZONTAL;
}

bool GSlider::getPaintLabels() const {
    return false;
}

bool GSlider::getPaintTicks() const {
    QReadLocker locker(lock());
    return _paintTicks;
}

bool GSlider::getSnapToTicks() const {
    return true;
}

std::string GSlider::getType() const {
    return "GSlider";
}

int GSlider::getValue() const {
    QReadLocker locker(lock());
    return _value;
}

QWidget* GSlider::getWidget() const {
    return _iqslider;
}

void GSlider::setMajorTickSpacing(int value) {
    if (getMajorTickSpacing() == value) {
        return;
    }
    changeToolkitWidget([this, value]() { _iqslider->setTickInterval(value); });
}

void GSlider::setMax(int max) {
    rangechecks::requireMaxNotBelowMin(max, getMin(), "GSlider::setMax");
    if (getMax() == max) {
        return;
    }
    changeToolkitWidget([this, max]() { _iqslider->setMaximum(max); });
}

// The new minimum is checked against the current maximum, so moving 0..100 up to 200..300 needs
// setMax(300) before setMin(200), or one call of setRange.
void GSlider::setMin(int min) {
    rangechecks::requireMinNotAboveMax(min, getMax(), "GSlider::setMin");
    if (getMin() == min) {
        return;
    }
    changeToolkitWidget([this, min]() { _iqslider->setMinimum(min); });
}

// Major and minor spacing are one setting: after setMajorTickSpacing(10) and
// setMinorTickSpacing(5), both getters return 5.
void GSlider::setMinorTickSpacing(int value) {
    setMajorTickSpacing(value);
}

// The argument is ignored, and getPaintLabels stays false.
void GSlider::setPaintLabels(bool) {}

void GSlider::setPaintTicks(bool value) {
    if (getPaintTicks() == value) {
        return;
    }
    changeToolkitWidget(
        [this, value]() { _iqslider->setTickPosition(value ? QSlider::TicksBothSides : QSlider::NoTicks); });
}

// The bounds are checked only against each other, so the range can jump in one step. A value of 50
// under a new range of 200..300 is moved to 200 by Qt, which fires a change.
void GSlider::setRange(int min, int max) {
    rangechecks::requireMinNotAboveMax(min, max, "GSlider::setRange");
    changeToolkitWidget([this, min, max]() { _iqslider->setRange(min, max); });
}

// The argument is ignored, and getSnapToTicks stays true.
void GSlider::setSnapToTicks(bool) {}

void GSlider::setState(int min, int max, int value) {
    rangechecks::requireState(value, min, max, "GSlider::setState");
    changeToolkitWidget([this, min, max, value]() {
        _iqslider->setRange(min, max);
        _iqslider->setValue(value);
    });
}

void GSlider::setValue(int value) {
    require::inRange(value, getMin(), getMax(), "GSlider::setValue", "value");
    if (getValue() == value) {
        return;
    }
    changeToolkitWidget([this, value]() { _iqslider->setValue(value); });
}

// ---- _Internal_QSlider ----

_Internal_QSlider::_Internal_QSlider(GSlider* slider, Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent), _gslider(slider) {
    require::nonNull(slider, "_Internal_QSlider::constructor");
    setObjectName(QString::fromStdString("_Internal_QSlider_" + std::to_string(slider->getID())));
    // Connected after the QSlider base is built but before init sets the range, so init's own
    // value changes are reported too.
    connect(this, &QSlider::valueChanged, this, &_Internal_QSlider::handleChange);
}

void _Internal_QSlider::detach() {
    _gslider = nullptr;
}

void _Internal_QSlider::handleChange(int) {
    if (_gslider == nullptr) {
        return;
    }
    _gslider->refreshToolkitState();
    widgetevents::fireChange(_gslider);
}

// When a listener takes the key, the slider never sees it: an arrow key then does not move the
// value, and no change event follows.
void _Internal_QSlider::keyPressEvent(QKeyEvent* event) {
    if (!widgetevents::keyTakenByListener(_gslider, event, KEY_PRESSED, "keypress",
                                          "_Internal_QSlider::keyPressEvent")) {
        QSlider::keyPressEvent(event);
    }
}

// An untaken release goes to QWidget, which ignores the event and so lets it travel on to the
// parent widget.
void _Internal_QSlider::keyReleaseEvent(QKeyEvent* event) {
    if (!widgetevents::keyTakenByListener(_gslider, event, KEY_RELEASED, "keyrelease",
                                          "_Internal_QSlider::keyReleaseEvent")) {
        QWidget::keyReleaseEvent(event);  // the slider itself does nothing on a release
    }
}

QSize _Internal_QSlider::sizeHint() const {
    return preferredSizeOr(QSlider::sizeHint());
}
