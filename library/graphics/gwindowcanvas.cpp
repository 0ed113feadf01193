// The window's canvas: making it, the shapes and pixels that go to it, its size, and the click, key and
// mouse listeners, which are the canvas's.
#include "gwindow.h"
#include "gwindow_internal.h"

#include "gcanvas.h"
#include "gcontainer.h"
#include "gdiffimage.h"
#include "gthread.h"
#include "require.h"

namespace {

// White. A new canvas gets it before it becomes the drawing target.
const int CANVAS_BACKGROUND = 0xffffff;

}  // namespace

// The first test spares a trip to the GUI thread once the canvas exists. With no toolkit window
// the call returns without making one, and _canvas stays null.
void GWindow::ensureForwardTarget() {
    if (_canvas != nullptr) {
        return;
    }
    // Checked again on the GUI thread, where every canvas is made: two threads asking at once make one.
    GThread::runOnQtGuiThread([this]() {
        if (_canvas != nullptr || _toolkitWindow == nullptr) {
            return;
        }
        auto* canvas = new GCanvas(_toolkitWindow);
        canvas->setBackground(CANVAS_BACKGROUND);
        // From here the drawing calls the window inherits are forwarded to this canvas.
        setDrawingForwardTarget(canvas);
        _canvas = canvas;
        // In the center region the canvas's size hint counts towards the container's preferred
        // size, which pack reads.
        addToRegion(canvas, REGION_CENTER);
    });
}

// Asking is enough to make the canvas, although the method is const.
GCanvas* GWindow::getCanvas() const {
    ensureForwardTargetConstHack();
    return _canvas;
}

// The size flag has no effect here. The window's own canvas is handed to the dialog, not a
// snapshot of it.
void GWindow::compareToImage(const std::string& filename, bool /*ignoreWindowSize*/) const {
    ensureForwardTargetConstHack();
    // Never deleted: the dialog keeps showing it.
    auto* expected = new GCanvas(filename);
    GDiffImage::showDialog("expected output", expected, "your output", _canvas);
}

// ---- shapes ----

void GWindow::add(GObject* obj) {
    // Tested before the canvas is made, so a refused null leaves the window without a new canvas.
    require::nonNull(obj, "GWindow::add");
    ensureForwardTarget();
    _canvas->add(obj);
}

void GWindow::add(GObject* obj, double x, double y) {
    require::nonNull(obj, "GWindow::add");
    ensureForwardTarget();
    _canvas->add(obj, x, y);
}

void GWindow::add(GObject& obj) {
    ensureForwardTarget();
    _canvas->add(obj);
}

void GWindow::add(GObject& obj, double x, double y) {
    ensureForwardTarget();
    _canvas->add(obj, x, y);
}

// Removing makes no canvas: without one there is no shape to take out. A null pointer is still
// refused in that case.
void GWindow::remove(GObject* obj) {
    require::nonNull(obj, "GWindow::remove");
    if (_canvas != nullptr) {
        _canvas->remove(obj);
    }
}

void GWindow::remove(GObject& obj) {
    if (_canvas != nullptr) {
        _canvas->remove(obj);
    }
}

// Reaches the canvas alone; menus, toolbar and the other regions keep their contents.
void GWindow::clear() {
    clearCanvas();
}

void GWindow::clearCanvas() {
    if (_canvas != nullptr) {
        _canvas->clear();
    }
}

void GWindow::clearCanvasObjects() {
    if (_canvas != nullptr) {
        _canvas->clearObjects();
    }
}

void GWindow::clearCanvasPixels() {
    if (_canvas != nullptr) {
        _canvas->clearPixels();
    }
}

// Null also stands for a window without a canvas, where the index is not looked at.
GObject* GWindow::getGObject(int index) const {
    return _canvas != nullptr ? _canvas->getElement(index) : nullptr;
}

GObject* GWindow::getGObjectAt(double x, double y) const {
    return _canvas != nullptr ? _canvas->getElementAt(x, y) : nullptr;
}

int GWindow::getGObjectCount() const {
    return _canvas != nullptr ? _canvas->getElementCount() : 0;
}

// ---- pixels and repainting ----

void GWindow::loadCanvasPixels(const std::string& filename) {
    ensureForwardTarget();
    _canvas->load(filename);
}

// A window not drawn on yet gets its canvas here, and that new canvas is what is saved.
void GWindow::saveCanvasPixels(const std::string& filename) {
    ensureForwardTarget();
    _canvas->save(filename);
}

bool GWindow::isRepaintImmediately() const {
    return _canvas != nullptr && _canvas->isRepaintImmediately();
}

void GWindow::setBackground(int color) {
    _regionContainer->setBackground(color);
    // The qualified name matters: a plain setBackground would pick this method again and recurse.
    GThread::runOnQtGuiThread([this, color]() { GForwardDrawingSurface::setBackground(color); });
}

void GWindow::setBackground(const std::string& color) {
    _regionContainer->setBackground(color);
    // The colour can be captured by reference because runOnQtGuiThread returns after the lambda
    // has run.
    GThread::runOnQtGuiThread([this, &color]() { GForwardDrawingSurface::setBackground(color); });
}

// ---- the canvas's size ----

double GWindow::getCanvasWidth() const {
    ensureForwardTargetConstHack();
    return _canvas->getWidth();
}

double GWindow::getCanvasHeight() const {
    ensureForwardTargetConstHack();
    return _canvas->getHeight();
}

GDimension GWindow::getCanvasSize() const {
    ensureForwardTargetConstHack();
    return GDimension(_canvas->getWidth(), _canvas->getHeight());
}

// The far edges are outside: on a canvas 400 wide, x = 0 and x = 399.5 are in and x = 400 is out.
bool GWindow::inCanvasBounds(double x, double y) const {
    const GDimension size = getCanvasSize();
    return x >= 0 && y >= 0 && x < size.getWidth() && y < size.getHeight();
}

void GWindow::setCanvasSize(double width, double height) {
    require::nonNegative2D(width, height, "GWindow::setCanvasSize", "width", "height");
    ensureForwardTarget();
    // Minimum and preferred size are set together: the preferred size drives pack, and the minimum
    // asks the layout not to squeeze the canvas below it later.
    _canvas->setMinimumSize(width, height);
    _canvas->setPreferredSize(width, height);
    GThread::runOnQtGuiThread([this]() {
        // The layouts cache their widgets' size hints, and the container mirrors its preferred size for
        // the getters: both learn of the canvas's new hint only from a layout request the toolkit posts for
        // later. pack must see it now.
        _canvas->getWidget()->updateGeometry();
        tellOfNewLayout(_regionContainer->getWidget());
    });
    // The window itself changes size here, to what its container now prefers.
    pack();
}

void GWindow::setCanvasSize(const GDimension& size) {
    setCanvasSize(size.getWidth(), size.getHeight());
}

// The other side is read back and kept: setCanvasWidth(500) on a canvas of 300 by 200 asks for 500
// by 200. The window is packed again as well.
void GWindow::setCanvasWidth(double width) {
    ensureForwardTarget();
    setCanvasSize(width, getCanvasHeight());
}

void GWindow::setCanvasHeight(double height) {
    ensureForwardTarget();
    setCanvasSize(getCanvasWidth(), height);
}

// ---- listeners ----

void GWindow::setClickListener(GEventListener func) {
    // The listener lives on the canvas, so setting one on a window that holds just interactors
    // also puts a canvas in its center.
    ensureForwardTarget();
    _canvas->setClickListener(func);
}

void GWindow::setClickListener(GEventListenerVoid func) {
    ensureForwardTarget();
    _canvas->setClickListener(func);
}

void GWindow::setKeyListener(GEventListener func) {
    ensureForwardTarget();
    _canvas->setKeyListener(func);
}

void GWindow::setKeyListener(GEventListenerVoid func) {
    ensureForwardTarget();
    _canvas->setKeyListener(func);
}

void GWindow::setMouseListener(GEventListener func) {
    ensureForwardTarget();
    _canvas->setMouseListener(func);
}

void GWindow::setMouseListener(GEventListenerVoid func) {
    ensureForwardTarget();
    _canvas->setMouseListener(func);
}

// No canvas means no click listener, since the setters install it there; so none is made just to
// remove it.
void GWindow::removeClickListener() {
    if (_canvas != nullptr) {
        _canvas->removeClickListener();
    }
}

void GWindow::removeKeyListener() {
    if (_canvas != nullptr) {
        _canvas->removeKeyListener();
    }
}

void GWindow::removeMouseListener() {
    if (_canvas != nullptr) {
        _canvas->removeMouseListener();
    }
}
