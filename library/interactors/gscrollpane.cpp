/*
 * Puts another interactor's toolkit widget inside a toolkit scroll area. The two scroll-bar
 * policies are stored in the library object and translated for Qt on each change, while the
 * stretch flag is read back from the area by captureToolkitState. The inner widget moves into the
 * area during construction, and the destructor releases the area before dropping the pointer to
 * it.
 */
#include "gscrollpane.h"
#include "gscrollpane_internal.h"

#include "glayout.h"
#include "gthread.h"
#include "require.h"

GScrollPane::GScrollPane(GInteractor* interactor, QWidget* parent) : _interactor(interactor) {
    require::nonNull(interactor, "GScrollPane::constructor", "interactor");
    QWidget* innerWidget = interactor->getWidget();
    GThread::runOnQtGuiThread([this, innerWidget, parent]() {
        _iqscrollArea = new _Internal_QScrollArea(this, getInternalParent(parent));
        attachToolkitWidget(_iqscrollArea);
        _iqscrollArea->setWidget(innerWidget);  // moves the inner widget into the area, and shows it
    });
    // Both the copied flag and Qt's widgetResizable start out false, so this call gets past the
    // equality test and really turns stretching on. If the field started as true, the call would
    // return early and the area would stay unstretched.
    setInteractorStretch(true);
    setVisible(false);
}

GScrollPane::~GScrollPane() {
    // Should the area be deleted with this pane, the base first takes out the inner widget, which is still
    // its own interactor's.
    releaseToolkitWidget();
    _iqscrollArea = nullptr;
}

void GScrollPane::captureToolkitState() {
    GInteractor::captureToolkitState();
    if (_iqscrollArea != nullptr) {
        _interactorStretch = _iqscrollArea->widgetResizable();
    }
}

GScrollPane::ScrollBarPolicy GScrollPane::getHorizontalScrollBarPolicy() const {
    QReadLocker locker(lock());
    return _horizontalScrollBarPolicy;
}

GScrollPane::ScrollBarPolicy GScrollPane::getVerticalScrollBarPolicy() const {
    QReadLocker locker(lock());
    return _verticalScrollBarPolicy;
}

GInteractor* GScrollPane::getInteractor() const {
    // Needs no lock, since the pointer is set in the constructor and not changed afterwards.
    return _interactor;
}

_Internal_QWidget* GScrollPane::getInternalWidget() const {
    return _iqscrollArea;
}

std::string GScrollPane::getType() const {
    return "GScrollPane";
}

QWidget* GScrollPane::getWidget() const {
    return _iqscrollArea;
}

bool GScrollPane::isInteractorStretch() const {
    QReadLocker locker(lock());
    return _interactorStretch;
}

void GScrollPane::setHorizontalScrollBarPolicy(ScrollBarPolicy policy) {
    if (getHorizontalScrollBarPolicy() == policy) {
        return;
    }
    {
        // The policy is kept here because the toolkit cannot give it back: a value of 7 becomes
        // ScrollBarAsNeeded in the area, yet the getter must still return 7. The inner block ends
        // the write lock before the toolkit change, during which other code may want the same
        // lock.
        QWriteLocker locker(lock());
        _horizontalScrollBarPolicy = policy;
    }
    changeToolkitWidget(
        [this, policy]() { _iqscrollArea->setHorizontalScrollBarPolicy(toQtScrollBarPolicy(policy)); });
}

void GScrollPane::setScrollBarPolicy(ScrollBarPolicy policy) {
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void GScrollPane::setVerticalScrollBarPolicy(ScrollBarPolicy policy) {
    if (getVerticalScrollBarPolicy() == policy) {
        return;
    }
    {
        QWriteLocker locker(lock());
        _verticalScrollBarPolicy = policy;
    }
    changeToolkitWidget(
        [this, policy]() { _iqscrollArea->setVerticalScrollBarPolicy(toQtScrollBarPolicy(policy)); });
}

void GScrollPane::setInteractorStretch(bool stretch) {
    if (isInteractorStretch() == stretch) {
        return;
    }
    changeToolkitWidget([this, stretch]() {
        _iqscrollArea->setWidgetResizable(stretch);
        // Follows the new flag, so that the layout pass already works with it.
        GLayout::forceUpdate(_iqscrollArea);
    });
}

// Both SCROLLBAR_AS_NEEDED and values outside the enumeration, such as 7, end in the last branch.
Qt::ScrollBarPolicy GScrollPane::toQtScrollBarPolicy(ScrollBarPolicy policy) {
    switch (policy) {
        case SCROLLBAR_ALWAYS:
            return Qt::ScrollBarAlwaysOn;
        case SCROLLBAR_NEVER:
            return Qt::ScrollBarAlwaysOff;
        case SCROLLBAR_AS_NEEDED:
        default:
            return Qt::ScrollBarAsNeeded;
    }
}

// ---- _Internal_QScrollArea ----

_Internal_QScrollArea::_Internal_QScrollArea(GScrollPane* scrollPane, QWidget* parent) : QScrollArea(parent) {
    require::nonNull(scrollPane, "_Internal_QScrollArea::constructor");
    setObjectName(QString::fromStdString("_Internal_QScrollArea_" + std::to_string(scrollPane->getID())));
}

// The toolkit's own hint is only the fallback handed to preferredSizeOr.
QSize _Internal_QScrollArea::sizeHint() const {
    return preferredSizeOr(QScrollArea::sizeHint());
}
