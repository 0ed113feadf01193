#pragma once
// The retained shapes a program places on a canvas and changes later: the abstract root GObject (frame,
// pen and fill, opacity, visibility, transform, the compound that holds the shape, repaints, hit tests and
// the text form) and the simple shapes GRect, GRoundRect, GOval, GArc and GLine (their code is in
// gsimpleshapes.cpp).
//
// Threads. A program changes shapes on its own thread while the GUI thread paints them, so every shape's
// state is guarded by one library-wide recursive mutex, shapeLock(): each getter and setter holds it for
// the read or the write, and GCompound::draw holds it for a whole paint. A change releases the lock before
// it repaints, because a repaint from the program thread waits for the GUI thread, which needs the lock to
// paint. Whoever takes the lock from outside (a canvas reading a consistent frame) takes it only around
// reads and never holds it across a change to a shape.
//
// Ownership. The program owns every shape; a compound does not. A shape destroyed while a compound still
// lists it takes itself out of that compound first, so no paint reaches freed memory.

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTransform>

#include "geometry.h"

class GCompound;
class QPainter;

class GObject {
public:
    // The toolkit's pen style numbers; any other stored value draws solid.
    enum LineStyle : int {
        LINE_NONE = 0,
        LINE_SOLID = 1,
        LINE_DASH = 2,
        LINE_DOT = 3,
        LINE_DASH_DOT = 4,
        LINE_DASH_DOT_DOT = 5
    };

    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;
    virtual ~GObject();

    virtual bool contains(double x, double y) const;
    virtual bool contains(const GPoint& point) const;
    // Paints the shape with the painter; nothing for a null painter.
    virtual void draw(QPainter* painter) = 0;
    virtual GPoint getBottomRightLocation() const;
    virtual double getBottomY() const;
    virtual GRectangle getBounds() const;
    virtual GPoint getCenterLocation() const;
    virtual double getCenterX() const;
    virtual double getCenterY() const;
    virtual std::string getColor() const;
    virtual std::string getFillColor() const;
    virtual double getHeight() const;
    virtual LineStyle getLineStyle() const;
    virtual double getLineWidth() const;
    virtual GPoint getLocation() const;
    virtual double getOpacity() const;
    virtual GCompound* getParent() const;
    virtual double getRightX() const;
    virtual GDimension getSize() const;
    virtual std::string getType() const = 0;
    virtual double getWidth() const;
    virtual double getX() const;
    virtual double getY() const;
    virtual bool isFilled() const;
    virtual bool isTransformed() const;
    virtual bool isVisible() const;
    virtual void move(double dx, double dy);
    // Repaints the top-most compound above this shape (when its auto-repaint is on); nothing without one.
    virtual void repaint();
    virtual void resetTransform();
    // Composes a rotation about the surface's origin; positive angles turn clockwise on the screen.
    virtual void rotate(double theta);
    virtual void scale(double factor);
    virtual void scale(double sx, double sy);
    // Sets the frame without the transformed check that setSize makes.
    virtual void setBounds(double x, double y, double width, double height);
    virtual void setBounds(const GRectangle& bounds);
    virtual void setBottomY(double y);
    virtual void setRightX(double x);
    virtual void setBottomRightLocation(double x, double y);
    virtual void setBottomRightLocation(const GPoint& point);
    virtual void setCenterX(double x);
    virtual void setCenterY(double y);
    virtual void setCenterLocation(double x, double y);
    virtual void setCenterLocation(const GPoint& point);
    virtual void setColor(int r, int g, int b);
    virtual void setColor(int rgb);
    // A "#AARRGGBB" text keeps its alpha; any other text is stored in its canonical form.
    virtual void setColor(const std::string& color);
    // The number forms leave the filled flag alone; the text form fills for a non-empty text and unfills
    // for the empty one.
    virtual void setFillColor(int r, int g, int b);
    virtual void setFillColor(int rgb);
    virtual void setFillColor(const std::string& color);
    virtual void setFilled(bool flag);
    virtual void setFont(const QFont& font);
    virtual void setFont(const std::string& font);
    virtual void setForeground(int r, int g, int b);
    virtual void setForeground(int rgb);
    virtual void setForeground(const std::string& color);
    virtual void setHeight(double height);
    virtual void setLineStyle(LineStyle lineStyle);
    virtual void setLineWidth(double lineWidth);
    virtual void setLocation(double x, double y);
    virtual void setLocation(const GPoint& point);
    virtual void setOpacity(double opacity);
    // Raises "GObject::setSize: Object has been transformed" once the shape is rotated or scaled.
    virtual void setSize(double width, double height);
    virtual void setSize(const GDimension& size);
    virtual void setVisible(bool flag);
    virtual void setWidth(double width);
    virtual void setX(double x);
    virtual void setY(double y);
    virtual std::string toString() const;

    // Restacking within the parent compound; nothing without a parent.
    void sendToFront();
    void sendToBack();
    void sendForward();
    void sendBackward();

    // Plain flag read when painting; set it before shapes are painted.
    static bool isAntiAliasing();
    static void setAntiAliasing(bool value);
    static Qt::PenStyle toQtPenStyle(LineStyle lineStyle);

    // The one lock that guards the state of every shape (see the top of this file).
    static std::recursive_mutex& shapeLock();

protected:
    GObject(double x = 0, double y = 0, double width = 0, double height = 0);

    // Prepares the painter for this shape: pen, font, brush, anti-aliasing, opacity, and this shape's
    // transform in place of the painter's. Nothing for a null painter.
    virtual void initializeBrushAndPen(QPainter* painter);
    // The shape's own part of the text form, without the leading comma; empty for none.
    virtual std::string toStringExtra() const;

    // A field read under the shape lock.
    template <typename T>
    T guarded(const T& field) const {
        std::lock_guard<std::recursive_mutex> guard(shapeLock());
        return field;
    }
    // A field written under the shape lock, then the repaint, outside it.
    template <typename T, typename U>
    void setAndRepaint(T& field, const U& value) {
        {
            std::lock_guard<std::recursive_mutex> guard(shapeLock());
            field = value;
        }
        repaint();
    }

    // Takes the shape out of every compound that lists it. Each concrete shape calls it first thing in its
    // destructor, while its own fields are still whole, because the GUI thread may be painting it.
    void detachFromParent();

    // Fields are guarded by shapeLock().
    double _x;
    double _y;
    double _width;
    double _height;
    double _lineWidth = 1.0;
    double _opacity = 1.0;
    LineStyle _lineStyle = LINE_SOLID;
    std::string _color;
    int _colorInt = 0;
    std::string _fillColor;
    int _fillColorInt = 0;
    std::string _font;
    bool _fillFlag = false;
    bool _visible = true;
    bool _transformed = false;
    GCompound* _parent = nullptr;  // not owned
    QPen _pen;
    QBrush _brush;
    QTransform _transform;

private:
    friend class GCompound;

    // Runs the parent's restacking operation on this shape; nothing without a parent.
    void restackInParent(void (GCompound::*operation)(GObject*));
    // Stores both colour forms and repaints.
    void storeColor(const std::string& text, int value);
    void storeFillColor(const std::string& text, int value);

    // Every compound whose list holds the shape (a shape added to a second compound stays in the first,
    // with its parent link moved to the second); the destructor leaves each of them.
    std::vector<GCompound*> _holders;
};

std::ostream& operator<<(std::ostream& out, const GObject& obj);

class GRect : public GObject {
public:
    GRect(double x, double y, double width, double height);
    ~GRect() override;

    // Drawn without anti-aliasing, so its edges land on whole pixels.
    void draw(QPainter* painter) override;
    std::string getType() const override;
};

class GRoundRect : public GRect {
public:
    // The corner is the size of the rounding; each rounded corner has a radius of half of it.
    GRoundRect(double width, double height, double corner);
    GRoundRect(double x, double y, double width, double height, double corner);
    ~GRoundRect() override;

    using GObject::contains;
    bool contains(double x, double y) const override;
    void draw(QPainter* painter) override;
    std::string getType() const override;

    virtual double getCorner() const;
    virtual void setCorner(double corner);

protected:
    std::string toStringExtra() const override;

private:
    double _corner;
};

class GOval : public GObject {
public:
    GOval(double x, double y, double width, double height);
    ~GOval() override;

    using GObject::contains;
    bool contains(double x, double y) const override;
    void draw(QPainter* painter) override;
    std::string getType() const override;
};

// A part of the ellipse inscribed in the frame, from the start angle over the sweep (degrees,
// counter-clockwise; a negative sweep runs clockwise), drawn as a chord. Unfilled, it contains only points
// near its outline.
class GArc : public GObject {
public:
    GArc(double width, double height, double start, double sweep);
    GArc(double x, double y, double width, double height, double start, double sweep);
    ~GArc() override;

    using GObject::contains;
    bool contains(double x, double y) const override;
    void draw(QPainter* painter) override;
    // The box of the arc itself (with the centre when filled), not the frame.
    GRectangle getBounds() const override;
    std::string getType() const override;

    virtual GPoint getEndPoint() const;
    // The same as getBounds: the arc's own box, not the frame given to setFrameRectangle.
    virtual GRectangle getFrameRectangle() const;
    virtual double getStartAngle() const;
    virtual GPoint getStartPoint() const;
    virtual double getSweepAngle() const;
    virtual void setFrameRectangle(const GRectangle& rect);
    virtual void setFrameRectangle(double x, double y, double width, double height);
    virtual void setStartAngle(double start);
    virtual void setSweepAngle(double sweep);
    virtual bool containsAngle(double theta) const;
    // The point at the angle on the frame's ellipse.
    virtual GPoint getArcPoint(double theta) const;

protected:
    std::string toStringExtra() const override;

private:
    double _start;
    double _sweep;
};

// A segment from (x, y) to (x + dx, y + dy). The frame's width and height stay 0 (only the text form shows
// them); the line reports |dx| and |dy|. It contains points within 1.5 pixels of it.
class GLine : public GObject {
public:
    GLine(double x0, double y0, double x1, double y1, LineStyle lineStyle = LINE_SOLID);
    GLine(const GPoint& start, const GPoint& end);
    ~GLine() override;

    using GObject::contains;
    bool contains(double x, double y) const override;
    void draw(QPainter* painter) override;
    GRectangle getBounds() const override;
    double getHeight() const override;
    std::string getType() const override;
    double getWidth() const override;

    virtual GPoint getEndPoint() const;
    virtual double getEndX() const;
    virtual double getEndY() const;
    virtual GPoint getStartPoint() const;
    virtual double getStartX() const;
    virtual double getStartY() const;
    virtual void setEndPoint(double x, double y);
    virtual void setEndPoint(const GPoint& point);
    virtual void setPoints(double x0, double y0, double x1, double y1);
    virtual void setPoints(const GPoint& start, const GPoint& end);
    virtual void setStartPoint(double x, double y);
    virtual void setStartPoint(const GPoint& point);

protected:
    std::string toStringExtra() const override;

private:
    double _dx;
    double _dy;
};

namespace veltramlib {

// A painter coordinate: truncated towards zero, held to the int range (NaN becomes 0). The widgets'
// conversion of their sizes and positions (toWholePixels), so that shapes and widgets land on the same
// pixels.
int toPixel(double value);

// How far a shape's outline reaches beyond its bounds on every side, for repainting: half of the line width
// plus one. A width below 1 still draws the thinnest line (the pen takes the width truncated, and 0 is one
// pixel), so it reaches as far as a width of 1; a negative width would otherwise shrink the region and leave
// the outline's old pixels on the screen.
double repaintMargin(double lineWidth);

}  // namespace veltramlib
