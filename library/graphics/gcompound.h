#pragma once
// A shape made of shapes: an ordered list of children in stacking order (index 0 drawn first, at the back),
// the parent that the children's repaints climb to, and the drawing model behind every canvas.
//
// How a canvas plugs in:
// - it keeps one compound, points it at its toolkit widget with setWidget and maps its auto-repaint flag
//   onto setAutoRepaint/isAutoRepaint;
// - its paint handler calls draw(painter) on the GUI thread; draw holds GObject::shapeLock() for the whole
//   walk, so shapes changed from the program thread are never read half-written;
// - every change to a shape below the compound ends in conditionalRepaint/conditionalRepaintRegion, which
//   repaint that widget at once on the GUI thread (waiting for it from any other thread);
// - the compound guards its own list with the same lock, so the list stays sound also when a shape leaves
//   it from another thread (a shape destroyed while listed takes itself out).
// The widget is watched through a guarded pointer: once the toolkit destroys it, repaints do nothing.
//
// Children are not owned: removing them or destroying the compound deletes none of them.

#include <string>

#include <QPointer>
#include <QWidget>

#include "gobjects.h"
#include "vector.h"

class GCompound : public GObject {
public:
    GCompound();
    ~GCompound() override;

    // Appends the shape at the front; a shape already listed stays where it is and nothing repaints.
    // A compound cannot hold itself or a compound above it.
    virtual void add(GObject* gobj);
    virtual void add(GObject* gobj, double x, double y);
    virtual void add(GObject& gobj);
    virtual void add(GObject& gobj, double x, double y);
    virtual void clear();
    // The plain repaints, but only while auto-repaint is on.
    virtual void conditionalRepaint();
    virtual void conditionalRepaintRegion(int x, int y, int width, int height);
    virtual void conditionalRepaintRegion(const GRectangle& bounds);
    // True when a child (hidden ones too) contains the point; the compound's location is not subtracted.
    using GObject::contains;
    bool contains(double x, double y) const override;
    // Draws the visible children in order, each in its own coordinates.
    void draw(QPainter* painter) override;
    // The children's box moved by the compound's location; (x, y, 0, 0) with no children.
    GRectangle getBounds() const override;
    virtual GObject* getElement(int index) const;
    // The back-most child containing the point (hidden ones too), or null.
    virtual GObject* getElementAt(double x, double y) const;
    virtual int getElementCount() const;
    std::string getType() const override;
    virtual QWidget* getWidget() const;
    virtual bool isAutoRepaint() const;
    virtual bool isEmpty() const;
    virtual void remove(GObject* gobj);
    virtual void remove(GObject& gobj);
    virtual void removeAll();
    // Repaints the whole widget (nothing without one); never climbs to a parent compound.
    void repaint() override;
    virtual void repaintRegion(int x, int y, int width, int height);
    virtual void repaintRegion(const GRectangle& bounds);
    virtual void setAutoRepaint(bool autoRepaint);
    // Neither setter repaints.
    virtual void setWidget(QWidget* widget);
    std::string toString() const override;
    // The index of the shape in the list, or -1.
    virtual int findGObject(GObject* gobj) const;
    virtual void removeAt(int index);

    void sendToFront(GObject* gobj);
    void sendToBack(GObject* gobj);
    void sendForward(GObject* gobj);
    void sendBackward(GObject* gobj);

private:
    // The repaints of an added or removed child: its region, or everything once it is transformed.
    // Called with the lock held, answered after it is released.
    struct Region {
        bool whole = false;
        GRectangle bounds;
    };
    static Region regionOf(const GObject* gobj);
    void repaintAfterChange(const Region& region);
    // Takes the child at the index out of the list (lock held); the region to repaint afterwards.
    Region takeAt(int index);
    // Forgets the child: this compound leaves its holders and, when it was the parent, its parent link.
    void release(GObject* gobj);
    // Moves a listed child towards the front (or the back), all the way or one step, then repaints; a shape
    // that is not listed, or is already there, changes nothing.
    void restack(GObject* gobj, const char* caller, bool towardsFront, bool oneStep);

    Vector<GObject*> _contents;  // guarded by GObject::shapeLock()
    QPointer<QWidget> _widget;
    bool _autoRepaint = true;
};
