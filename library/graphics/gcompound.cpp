/*
 * Keeps an ordered list of shapes under the shared shape lock and turns changes to it into
 * repaints of the attached widget. A mutator changes the list and the child's back links together
 * inside a locked block, notes what has to be repainted, and repaints only after that block has
 * ended. The lock is recursive, so a method that holds it may call another that takes it, and
 * nested compounds can be walked under one hold.
 */
#include "gcompound.h"

#include "errorexception.h"
#include "gthread.h"
#include "require.h"

#include <algorithm>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// Whether the shape is the target or holds it somewhere below; a compound that held one of its own
// ancestors would draw and climb for ever.
bool reaches(const GObject* from, const GObject* target) {
    // Also catches a compound being added to itself. If A holds B, then B.add(A) asks whether A
    // reaches B, finds B among A's children, and the add is refused.
    if (from == target) {
        return true;
    }
    const GCompound* compound = dynamic_cast<const GCompound*>(from);
    // A plain shape has no children, so the search ends at it.
    if (compound == nullptr) {
        return false;
    }
    for (int i = 0; i < compound->getElementCount(); i++) {
        if (reaches(compound->getElement(i), target)) {
            return true;
        }
    }
    return false;
}

// Runs the toolkit repaint on the GUI thread: at once there, else handed over while the caller waits.
void repaintOnGui(const QPointer<QWidget>& widget, std::function<void(QWidget*)> paint) {
    if (widget.isNull()) {
        return;
    }
    // The lambda holds its own copy of the guarded pointer, so it notices a widget destroyed
    // between the hand-over and the run.
    GThread::runOnQtGuiThread([widget, paint]() {
        // Checked again on the GUI thread, which is where the toolkit destroys widgets.
        if (!widget.isNull()) {
            paint(widget.data());
        }
    });
}

}  // namespace

GCompound::GCompound() : GObject(0, 0, 0, 0) {}

GCompound::~GCompound() {
    detachFromParent();
    ShapeGuard guard(shapeLock());
    // The children outlive the compound, so their links back must be cut here or they would point
    // at a destroyed object.
    for (GObject* child : _contents) {
        release(child);
    }
    _contents.clear();
}

GCompound::Region GCompound::regionOf(const GObject* gobj) {
    // For a transformed shape only the flag is set and the bounds stay empty. Otherwise the box
    // grows by a margin taken from the line width, so that an outline reaching past the bounds is
    // repainted too.
    if (gobj->isTransformed()) {
        return Region{true, GRectangle()};
    }
    return Region{false, gobj->getBounds().enlargedBy(veltramlib::repaintMargin(gobj->getLineWidth()))};
}

void GCompound::repaintAfterChange(const Region& region) {
    if (region.whole) {
        conditionalRepaint();
    } else {
        conditionalRepaintRegion(region.bounds);
    }
}

void GCompound::release(GObject* gobj) {
    auto& holders = gobj->_holders;
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    // A shape may be listed in several compounds, but its parent is the one it was added to last.
    // Leaving an older holder must therefore not cut the link to the newer one.
    if (gobj->_parent == this) {
        gobj->_parent = nullptr;
    }
}

void GCompound::add(GObject* gobj) {
    require::nonNull(gobj, "GCompound::add");
    Region region;
    {
        ShapeGuard guard(shapeLock());
        // Keeps a shape from being listed twice. takeAt removes one entry while release drops this
        // compound from the holders altogether, so a second entry would stay listed with no link
        // back.
        for (int i = _contents.size() - 1; i >= 0; i--) {
            if (_contents[i] == gobj) {
                return;
            }
        }
        // Checked before the list or a link changes, so a refused shape leaves this compound as it
        // was.
        if (reaches(gobj, this)) {
            error("GCompound::add: a compound cannot contain itself");
        }
        _contents.add(gobj);
        gobj->_parent = this;
        gobj->_holders.push_back(this);
        region = regionOf(gobj);
    }
    repaintAfterChange(region);
}

void GCompound::add(GObject* gobj, double x, double y) {
    require::nonNull(gobj, "GCompound::add");
    // Moved first, so that the region worked out in add is the one at the new place. A shape
    // already listed is still moved, even though the add then does nothing.
    gobj->setLocation(x, y);
    add(gobj);
}

void GCompound::add(GObject& gobj) {
    add(&gobj);
}

void GCompound::add(GObject& gobj, double x, double y) {
    add(&gobj, x, y);
}

void GCompound::clear() {
    removeAll();
}

void GCompound::conditionalRepaint() {
    if (isAutoRepaint()) {
        repaint();
    }
}

void GCompound::conditionalRepaintRegion(int x, int y, int width, int height) {
    if (isAutoRepaint()) {
        repaintRegion(x, y, width, height);
    }
}

void GCompound::conditionalRepaintRegion(const GRectangle& bounds) {
    if (isAutoRepaint()) {
        repaintRegion(bounds);
    }
}

bool GCompound::contains(double x, double y) const {
    return getElementAt(x, y) != nullptr;
}

void GCompound::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    // Child compounds take this lock again in their own draw, which works only because it is
    // recursive.
    ShapeGuard guard(shapeLock());
    for (GObject* child : _contents) {
        if (child->isVisible()) {
            child->draw(painter);
        }
    }
}

GRectangle GCompound::getBounds() const {
    ShapeGuard guard(shapeLock());
    // Without this case the starting values below would come out as a box of negative size.
    if (_contents.isEmpty()) {
        return GRectangle(getX(), getY(), 0, 0);
    }
    // Starts beyond any expected coordinate, so the first child replaces all four. With the
    // compound at (5, 5), children (10, 20, 30, 40) and (50, 10, 20, 20) give left 10, top 10,
    // right 70 and bottom 60, hence (15, 15, 60, 50). Hidden children count as well.
    double left = 1e20;
    double top = 1e20;
    double right = -1e20;
    double bottom = -1e20;
    for (const GObject* child : _contents) {
        const GRectangle bounds = child->getBounds();
        left = std::min(left, bounds.getX());
        top = std::min(top, bounds.getY());
        right = std::max(right, bounds.getX() + bounds.getWidth());
        bottom = std::max(bottom, bounds.getY() + bounds.getHeight());
    }
    return GRectangle(getX() + left, getY() + top, right - left, bottom - top);
}

GObject* GCompound::getElement(int index) const {
    ShapeGuard guard(shapeLock());
    return _contents.get(index);
}

GObject* GCompound::getElementAt(double x, double y) const {
    ShapeGuard guard(shapeLock());
    for (GObject* child : _contents) {
        if (child->contains(x, y)) {
            return child;
        }
    }
    return nullptr;
}

int GCompound::getElementCount() const {
    ShapeGuard guard(shapeLock());
    return _contents.size();
}

std::string GCompound::getType() const {
    return "GCompound";
}

QWidget* GCompound::getWidget() const {
    ShapeGuard guard(shapeLock());
    return _widget.data();
}

bool GCompound::isAutoRepaint() const {
    return guarded(_autoRepaint);
}

bool GCompound::isEmpty() const {
    ShapeGuard guard(shapeLock());
    return _contents.isEmpty();
}

void GCompound::remove(GObject* gobj) {
    require::nonNull(gobj, "GCompound::remove");
    Region region;
    {
        // Found and taken out under one hold, so another thread cannot shift the index in between.
        ShapeGuard guard(shapeLock());
        const int index = findGObject(gobj);
        if (index < 0) {
            return;
        }
        region = takeAt(index);
    }
    repaintAfterChange(region);
}

void GCompound::remove(GObject& gobj) {
    remove(&gobj);
}

void GCompound::removeAll() {
    bool hadChildren = false;
    {
        ShapeGuard guard(shapeLock());
        hadChildren = !_contents.isEmpty();
        // The links are cut after the list has been emptied, so the walk needs a copy of the
        // former children.
        const Vector<GObject*> former = _contents;
        _contents.clear();
        for (GObject* child : former) {
            release(child);
        }
    }
    if (hadChildren) {
        conditionalRepaint();
    }
}

void GCompound::removeAt(int index) {
    Region region;
    {
        ShapeGuard guard(shapeLock());
        region = takeAt(index);
    }
    repaintAfterChange(region);
}

GCompound::Region GCompound::takeAt(int index) {
    // Read before the removal, which moves the later children down one index.
    GObject* child = _contents[index];
    _contents.remove(index);
    release(child);
    // Removing a shape does not delete it, so its bounds can still be read for the repaint.
    return regionOf(child);
}

void GCompound::repaint() {
    QPointer<QWidget> widget;
    {
        ShapeGuard guard(shapeLock());
        // Only the pointer is copied under the lock. Holding the lock during the repaint could
        // deadlock: this thread would wait for the GUI thread, while the GUI thread waited in draw
        // for the lock.
        widget = _widget;
    }
    repaintOnGui(widget, [](QWidget* target) { target->repaint(); });
}

void GCompound::repaintRegion(int x, int y, int width, int height) {
    QPointer<QWidget> widget;
    {
        ShapeGuard guard(shapeLock());
        widget = _widget;
    }
    repaintOnGui(widget, [x, y, width, height](QWidget* target) { target->repaint(x, y, width, height); });
}

void GCompound::repaintRegion(const GRectangle& bounds) {
    repaintRegion(veltramlib::toPixel(bounds.getX()), veltramlib::toPixel(bounds.getY()),
                  veltramlib::toPixel(bounds.getWidth()), veltramlib::toPixel(bounds.getHeight()));
}

void GCompound::setAutoRepaint(bool autoRepaint) {
    ShapeGuard guard(shapeLock());
    _autoRepaint = autoRepaint;
}

// A null widget switches repaints off, since repaintOnGui returns at once for it.
void GCompound::setWidget(QWidget* widget) {
    ShapeGuard guard(shapeLock());
    _widget = widget;
}

std::string GCompound::toString() const {
    return "GCompound(...)";
}

int GCompound::findGObject(GObject* gobj) const {
    ShapeGuard guard(shapeLock());
    for (int i = 0; i < _contents.size(); i++) {
        // Compares addresses, so an equal-looking but different shape is not found.
        if (_contents[i] == gobj) {
            return i;
        }
    }
    return -1;
}

void GCompound::restack(GObject* gobj, const char* caller, bool towardsFront, bool oneStep) {
    require::nonNull(gobj, caller);
    {
        ShapeGuard guard(shapeLock());
        const int index = findGObject(gobj);
        const int last = _contents.size() - 1;
        // Nothing to do for a shape that is not listed or already at that end; an only child is at
        // both ends.
        if (index < 0 || (towardsFront && index == last) || (!towardsFront && index == 0)) {
            return;
        }
        int target = towardsFront ? last : 0;
        if (oneStep) {
            target = towardsFront ? index + 1 : index - 1;
        }
        // The target also holds after the removal. Sending B forward in A B C D gives index 1 and
        // target 2: A C D remains, and inserting at 2 makes A C B D. For the front the target is
        // 3, the size of the shortened list, so the shape is appended.
        _contents.remove(index);
        _contents.insert(target, gobj);
    }
    conditionalRepaint();
}

void GCompound::sendToFront(GObject* gobj) {
    restack(gobj, "GCompound::sendToFront", true, false);
}

void GCompound::sendToBack(GObject* gobj) {
    restack(gobj, "GCompound::sendToBack", false, false);
}

void GCompound::sendForward(GObject* gobj) {
    restack(gobj, "GCompound::sendForward", true, true);
}

void GCompound::sendBackward(GObject* gobj) {
    restack(gobj, "GCompound::sendBackward", false, true);
}
