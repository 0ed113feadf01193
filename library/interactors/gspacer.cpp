/*
 * Makes an empty toolkit widget of a fixed pixel size on the GUI thread and ties its life to its
 * owner. The constructor checks the size, builds and attaches the widget, then hides it; the
 * destructor releases it before dropping the pointer.
 */
#include "gspacer.h"
#include "gspacer_internal.h"

#include "ginteractor_internal.h"
#include "gthread.h"
#include "require.h"

#include <algorithm>

namespace {

// Drops the fraction; a size beyond the toolkit's limit is the limit (the toolkit would complain of it).
int toFixedPixels(double size) {
    // Converted to whole pixels first, so that the comparison with the limit is between two ints.
    return std::min(toWholePixels(size), QWIDGETSIZE_MAX);
}

}  // namespace

GSpacer::GSpacer(double width, double height, QWidget* parent) {
    require::nonNegative2D(width, height, "GSpacer::constructor", "width", "height");
    GThread::runOnQtGuiThread([this, width, height, parent]() {
        _iqspacer = new _Internal_QSpacer(this, width, height, getInternalParent(parent));
        attachToolkitWidget(_iqspacer);
    });
    setVisible(false);
}

GSpacer::~GSpacer() {
    releaseToolkitWidget();
    _iqspacer = nullptr;
}

_Internal_QWidget* GSpacer::getInternalWidget() const {
    return _iqspacer;
}

std::string GSpacer::getType() const {
    return "GSpacer";
}

QWidget* GSpacer::getWidget() const {
    return _iqspacer;
}

// ---- _Internal_QSpacer ----

_Internal_QSpacer::_Internal_QSpacer(GSpacer* spacer, double width, double height, QWidget* parent)
    : QWidget(parent) {
    // Comes before the name is built, because getID() is called through this pointer.
    require::nonNull(spacer, "_Internal_QSpacer::constructor");
    setObjectName(QString::fromStdString("_Internal_QSpacer_" + std::to_string(spacer->getID())));
    setFixedSize(toFixedPixels(width), toFixedPixels(height));
}

QSize _Internal_QSpacer::sizeHint() const {
    return preferredSizeOr(QWidget::sizeHint());
}
