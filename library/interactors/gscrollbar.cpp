/*
 * Drives a toolkit scroll bar from a library object that checks values first and then changes the
 * bar in lambdas given to changeToolkitWidget. The bar's valueChanged signal leads back through
 * handleValueChange, which refreshes the library's copies and fires the change event, whether the
 * user or the program moved the bar. Getters read those copies under the lock. Changes of the
 * range also recompute the preferred size.
 */
#include "gscrollbar.h"
#include "gscrollbar_internal.h"

#include "gthread.h"
#include "rangechecks_internal.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <algorithm>

GScrollBar::GScrollBar(Orientation orientation, int value, int extent, int min, int max, QWidget* parent) {
    // Checked before the toolkit bar exists: a refused bar must leave nothing behind that points back at
    // this object. The check is setState's own, which applies the state below.
    rangechecks::requireState(value, min, max, "GScrollBar::setState");
    GThread::runOnQtGuiThread([this, orientation, parent]() {
        _iqscrollBar = new _Internal_QScrollBar(this, orientation == VERTICAL ? Qt::Vertical : Qt::Horizontal,
                                                getInternalParent(parent));
        attachToolkitWidget(_iqscrollBar);
    });
    setState(value, extent, min, max);
    setVisible(false);
}

GScrollBar::~GScrollBar() {
    releaseToolkitWidget();
    _iqscrollBar = nullptr;
}

void GScrollBar::captureToolkitState() {
    GInteractor::captureToolkitState();
    // There is no bar to copy from before the constructor's lambda has made it or once the
    // destructor has cleared the pointer; the copies then keep their last values.
    if (_iqscrollBar != nullptr) {
        _min = _iqscrollBar->minimum();
        _max = _iqscrollBar->maximum();
        _value = _iqscrollBar->value();
        _extent = _iqscrollBar->pageStep();
        _vertical = _iqscrollBar->orientation() == Qt::Vertical;
    }
}

std::string GScrollBar::getActionEventType() const {
    return "change";
}

int GScrollBar::getExtent() const {
    QReadLocker locker(lock());
    return _extent;
}

_Internal_QWidget* GScrollBar::getInternalWidget() const {
    return _iqscrollBar;
}

int GScrollBar::getMax() const {
    QReadLocker locker(lock());
    return _max;
}

int GScrollBar::getMin() const {
    QReadLocker locker(lock());
    return _min;
}

GScrollBar::Orientation GScrollBar::getOrientation() const {
    QReadLocker locker(lock());
    return _vertical ? VERTICAL : HORIZONTAL;
}

std::string GScrollBar::getType() const {
    return "QGScrollBar";
}

int GScrollBar::getValue() const {
    QReadLocker locker(lock());
    return _value;
}

QWidget* GScrollBar::getWidget() const {
    return _iqscrollBar;
}

void GScrollBar::setExtent(int extent) {
    if (getExtent() == extent) {
        return;
    }
    changeToolkitWidget([this, extent]() { _iqscrollBar->setPageStep(extent); });
}

// With a range of 0 to 100 and a value of 80, setMax(50) makes Qt move the value to 50, and
// handleValueChange fires a change.
void GScrollBar::setMax(int max) {
    rangechecks::requireMaxNotBelowMin(max, getMin(), "GScrollBar::setMax");
    changeToolkitWidget([this, max]() { _iqscrollBar->setMaximum(max); });
    updateSize();
}

void GScrollBar::setMin(int min) {
    rangechecks::requireMinNotAboveMax(min, getMax(), "GScrollBar::setMin");
    changeToolkitWidget([this, min]() { _iqscrollBar->setMinimum(min); });
    updateSize();
}

// The range goes in before the value, because Qt clamps a value to the range in force. Going from
// 0..100 at 50 to 100..200 at 150, setRange first moves the value to 100 and setValue then to 150,
// so two changes fire. With the value set first it would be clamped to 100 and stay there. The
// extent comes last, so handleValueChange runs while the bar still has the old one.
void GScrollBar::setState(int value, int extent, int min, int max) {
    rangechecks::requireState(value, min, max, "GScrollBar::setState");
    changeToolkitWidget([this, value, extent, min, max]() {
        _iqscrollBar->setRange(min, max);
        _iqscrollBar->setValue(value);
        _iqscrollBar->setPageStep(extent);
    });
    updateSize();
}

void GScrollBar::setValue(int value) {
    require::inRange(value, getMin(), getMax(), "GScrollBar::setValue", "value");
    if (getValue() == value) {
        // Setting the value it already has ends here, after the range check, and fires nothing.
        return;
    }
    changeToolkitWidget([this, value]() { _iqscrollBar->setValue(value); });
}

void GScrollBar::updateSize() {
    changeToolkitWidget([this]() {
        _iqscrollBar->update();
        _iqscrollBar->updateGeometry();
        // In 64 bits: the full int range has more values than an int counts, and no widget is larger than
        // the toolkit's limit anyway.
        const long long values =
            static_cast<long long>(_iqscrollBar->maximum()) - _iqscrollBar->minimum() + 1;
        // The default range 0 to 100 gives 101 pixels, and a range of one value gives 1. The cap
        // is far below the largest int, so the narrowing cast loses nothing.
        const int length = static_cast<int>(std::min<long long>(values, QWIDGETSIZE_MAX));
        const QSize hint = _iqscrollBar->sizeHint();
        if (_iqscrollBar->orientation() == Qt::Vertical) {
            _iqscrollBar->setPreferredSize(hint.width(), length);
        } else {
            _iqscrollBar->setPreferredSize(length, hint.height());
        }
    });
}

// ---- _Internal_QScrollBar ----

_Internal_QScrollBar::_Internal_QScrollBar(GScrollBar* scrollBar, Qt::Orientation orientation,
                                           QWidget* parent)
    : QScrollBar(orientation, parent), _gscrollBar(scrollBar) {
    // Has to come before the object name is built, which calls getID through the pointer.
    require::nonNull(scrollBar, "_Internal_QScrollBar::constructor");
    setObjectName(QString::fromStdString("_Internal_QScrollBar_" + std::to_string(scrollBar->getID())));
    connect(this, &QScrollBar::valueChanged, this, &_Internal_QScrollBar::handleValueChange);
}

// From here on handleValueChange returns early, so a bar that outlives its library object no
// longer reaches for it.
void _Internal_QScrollBar::detach() {
    _gscrollBar = nullptr;
}

void _Internal_QScrollBar::handleValueChange(int) {
    if (_gscrollBar == nullptr) {
        return;
    }
    // Refreshed before firing, so that a listener calling getValue gets the new value and not the
    // one before the move.
    _gscrollBar->refreshToolkitState();
    widgetevents::fireChange(_gscrollBar);
}

QSize _Internal_QScrollBar::sizeHint() const {
    return preferredSizeOr(QScrollBar::sizeHint());
}
