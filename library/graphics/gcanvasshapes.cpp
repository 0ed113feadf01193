// The canvas's shape layer and drawing: the retained shapes, shapes stamped into the pixel layer, flattening
// the one into the other, and clearing both.
#include "gcanvas.h"
#include "gcanvas_internal.h"

#include "require.h"

#include <QPainter>

using canvasinternal::setRenderHints;

// ---- drawing ----

void GCanvas::clear() {
    clearObjects();
    clearPixels();
}

void GCanvas::draw(GObject* gobj) {
    require::nonNull(gobj, "GCanvas::draw");
    bool stamped = false;
    changePixels([this, gobj, &stamped]() {
        QImage* image = ensureImageLocked();
        if (image->isNull()) {
            return;  // nothing can be painted on a canvas of no size
        }
        if (gobj->isVisible()) {
            QPainter painter(image);
            setRenderHints(painter);
            gobj->draw(&painter);
        }
        stamped = true;
    });
    if (stamped) {
        conditionalRepaintRegion(
            gobj->getBounds().enlargedBy(veltramlib::repaintMargin(gobj->getLineWidth())));
    }
}

void GCanvas::draw(QPainter* painter) {
    // On the GUI thread, where every writer runs, so the pixels need no lock here.
    if (painter == nullptr) {
        return;
    }
    if (_backgroundImage != nullptr) {
        painter->drawImage(0, 0, *_backgroundImage);
    }
    _gcompound.draw(painter);
}

void GCanvas::flatten() {
    changePixels([this]() {
        QImage* image = ensureImageLocked();
        if (!image->isNull()) {
            QPainter painter(image);
            setRenderHints(painter);
            _gcompound.draw(&painter);
        }
        _gcompound.removeAll();
    });
}

// ---- the shape layer ----

// The shape layer's operations are the compound's, so a null shape is refused in the compound's name; it is
// refused here, before the locked step, so that the error leaves no lock held.
void GCanvas::add(GObject* gobj) {
    require::nonNull(gobj, "GCompound::add");
    changePixels([this, gobj]() { _gcompound.add(gobj); });
}

void GCanvas::add(GObject* gobj, double x, double y) {
    require::nonNull(gobj, "GCompound::add");
    gobj->setLocation(x, y);
    add(gobj);
}

void GCanvas::add(GObject& gobj) {
    add(&gobj);
}

void GCanvas::add(GObject& gobj, double x, double y) {
    add(&gobj, x, y);
}

void GCanvas::remove(GObject* gobj) {
    require::nonNull(gobj, "GCompound::remove");
    changePixels([this, gobj]() { _gcompound.remove(gobj); });
}

void GCanvas::remove(GObject& gobj) {
    remove(&gobj);
}

void GCanvas::removeAll() {
    changePixels([this]() { _gcompound.removeAll(); });
}

void GCanvas::clearObjects() {
    changePixels([this]() { _gcompound.clear(); });
}

bool GCanvas::contains(double x, double y) const {
    ReadLock locker(*this);
    return _gcompound.contains(x, y);
}

GObject* GCanvas::getElement(int index) const {
    ReadLock locker(*this);
    return _gcompound.getElement(index);
}

GObject* GCanvas::getElementAt(double x, double y) const {
    ReadLock locker(*this);
    return _gcompound.getElementAt(x, y);
}

int GCanvas::getElementCount() const {
    ReadLock locker(*this);
    return _gcompound.getElementCount();
}
