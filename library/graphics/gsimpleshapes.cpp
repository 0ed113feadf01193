/*
 * Implements drawing, hit tests and geometry for rectangles, rounded rectangles, ovals, arcs and
 * lines. Each draw method returns on a null painter, then takes the shape lock, sets brush and pen
 * and passes pixel-rounded coordinates to the painter, while hit tests and bounds work on the
 * unrounded values. Ovals and arcs share one calculation that places a point relative to the
 * ellipse in the shape's frame. Setters store the new value and then repaint. The lock is
 * recursive, so a method that holds it may call getters that take it again.
 */
#include "gobjects.h"

#include "degreemath.h"
#include "localeformat.h"
#include "require.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The simple shapes declared in gobjects.h; the shape base is in gobjects.cpp.

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// Where a point lies against the ellipse inscribed in a shape's frame: its offset from the centre and its
// squared distance scaled by the radii (1 on the outline). Not valid when a radius is zero.
struct EllipsePosition {
    bool valid;
    double rx;
    double ry;
    double dx;
    double dy;
    double distance;
};

// For a frame of 100 by 50 at (0,0) the point (100,25) has dx 50 and dy 0, so its distance is 2500
// / 2500 + 0 = 1, on the outline.
EllipsePosition ellipsePosition(const GObject& shape, double x, double y) {
    const double rx = shape.getWidth() / 2;
    const double ry = shape.getHeight() / 2;
    // A frame without width or height would make the distance below divide by zero, so callers
    // must look at valid before they use distance.
    if (veltramlib::nearlyEqual(rx, 0) || veltramlib::nearlyEqual(ry, 0)) {
        return EllipsePosition{false, rx, ry, 0, 0, 0};
    }
    const double dx = x - (shape.getX() + rx);
    const double dy = y - (shape.getY() + ry);
    return EllipsePosition{true, rx, ry, dx, dy, (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry)};
}

}  // namespace

using veltramlib::toPixel;

// ---- GRect ----

GRect::GRect(double x, double y, double width, double height) : GObject(x, y, width, height) {}

GRect::~GRect() {
    detachFromParent();
}

void GRect::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    // Smoothing would blur the straight edges across neighbouring pixels. The hint stays set on
    // the painter, so it is put back to the shape's own setting after the rectangle is drawn.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRect(toPixel(getX()), toPixel(getY()), toPixel(getWidth()), toPixel(getHeight()));
    painter->setRenderHint(QPainter::Antialiasing, isAntiAliasing());
}

std::string GRect::getType() const {
    return "GRect";
}

// ---- GRoundRect ----

GRoundRect::GRoundRect(double width, double height, double corner)
    : GRoundRect(0, 0, width, height, corner) {}

GRoundRect::GRoundRect(double x, double y, double width, double height, double corner)
    : GRect(x, y, width, height), _corner(corner) {
    // The check stands in the constructor that the shorter form delegates to, so both forms pass
    // through it.
    require::nonNegative(corner, "GRoundRect::constructor", "corner");
}

// The GRect destructor detaches again after this one, so detachFromParent() has to bear a second
// call on the same object.
GRoundRect::~GRoundRect() {
    detachFromParent();
}

// Accepts a point of the rectangle unless it falls in a corner zone outside that corner's quarter
// ellipse. For 100 by 50 at (0,0) with corner 20 both radii are 10: the point (2,2) gives ex = ey
// = -0.8 and 1.28, outside, while (4,4) gives -0.6 and 0.72, inside.
bool GRoundRect::contains(double x, double y) const {
    if (!getBounds().contains(x, y)) {
        return false;
    }
    const double corner = getCorner();
    // The corner value is a diameter, hence the half. Capping it at the side length keeps the
    // rounded zones of two opposite corners from overlapping.
    const double a = std::min(getWidth(), corner) / 2;
    const double b = std::min(getHeight(), corner) / 2;
    // Without rounding (a or b zero) the ellipse test below would divide zero by zero on the corner
    // point itself; the rectangle's answer holds there.
    if (a <= 0 || b <= 0) {
        return true;
    }
    // Measuring to the nearer side folds the four corners into one, so a single ellipse test
    // serves them all.
    const double dx = std::min(std::fabs(x - getX()), std::fabs(x - getRightX()));
    const double dy = std::min(std::fabs(y - getY()), std::fabs(y - getBottomY()));
    // Further from a side than the radius, the point lies outside the corner zones, and the
    // rectangle test has already accepted it.
    if (dx > a || dy > b) {
        return true;
    }
    const double ex = (dx - a) / a;
    const double ey = (dy - b) / b;
    return ex * ex + ey * ey <= 1;
}

void GRoundRect::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    // The painter wants a radius, half the stored diameter; the absolute size mode below makes it
    // take the number as a length and not as a percentage of the sides.
    const int radius = toPixel(getCorner() / 2);
    painter->drawRoundedRect(toPixel(getX()), toPixel(getY()), toPixel(getWidth()), toPixel(getHeight()),
                             radius, radius, Qt::AbsoluteSize);
}

std::string GRoundRect::getType() const {
    return "GRoundRect";
}

double GRoundRect::getCorner() const {
    return guarded(_corner);
}

void GRoundRect::setCorner(double corner) {
    // Checked before the assignment, so a rejected value leaves the old corner in place.
    require::nonNegative(corner, "GRoundRect::setCorner", "corner");
    setAndRepaint(_corner, corner);
}

std::string GRoundRect::toStringExtra() const {
    return "corner=" + veltramlib::formatFixedSix(getCorner());
}

// ---- GOval ----

GOval::GOval(double x, double y, double width, double height) : GObject(x, y, width, height) {}

GOval::~GOval() {
    detachFromParent();
}

bool GOval::contains(double x, double y) const {
    const EllipsePosition position = ellipsePosition(*this, x, y);
    // The outline itself counts as inside. An oval without width or height contains no point.
    return position.valid && position.distance <= 1.0;
}

void GOval::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    painter->drawEllipse(toPixel(getX()), toPixel(getY()), toPixel(getWidth()), toPixel(getHeight()));
}

std::string GOval::getType() const {
    return "GOval";
}

// ---- GArc ----

namespace {

// An angle in degrees brought into [0, 360) (a multiple of 360 below zero gives 360).
double normalizeAngle(double theta) {
    if (theta < 0) {
        return 360 - std::fmod(-theta, 360);
    }
    return std::fmod(theta, 360);
}

}  // namespace

GArc::GArc(double width, double height, double start, double sweep)
    : GArc(0, 0, width, height, start, sweep) {}

GArc::GArc(double x, double y, double width, double height, double start, double sweep)
    : GObject(x, y, width, height), _start(start), _sweep(sweep) {}

GArc::~GArc() {
    detachFromParent();
}

bool GArc::contains(double x, double y) const {
    const EllipsePosition position = ellipsePosition(*this, x, y);
    if (!position.valid) {
        return false;
    }
    if (isFilled()) {
        // Filled, every point up to the outline passes here, and the angle test at the end narrows
        // that to the wedge between the centre and the arc.
        if (position.distance > 1.0) {
            // The limit is divided by the mean radius because the distance is scaled by the radii.
            // With both radii 50 it is 0.05, which admits points from about 48.7 to 51.2 away from
            // the centre.
            return false;
        }
    } else if (std::fabs(1.0 - position.distance) > 2.5 / ((position.rx + position.ry) / 2)) {
        // Unfilled, only a band around the outline counts.
        return false;
    }
    // Dividing by the radii gives the same angle that getArcPoint() takes, which on a stretched
    // ellipse differs from the angle seen on the screen. The minus turns the downward y into
    // counter-clockwise degrees. The result may be negative; containsAngle() brings it into range.
    return containsAngle(toDegrees(std::atan2(-position.dy / position.ry, position.dx / position.rx)));
}

// Angles are multiplied before they are rounded, so fractions of a degree survive: 22.5 degrees is
// passed as 360.
void GArc::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    // The toolkit counts angles in sixteenths of a degree.
    painter->drawChord(toPixel(getX()), toPixel(getY()), toPixel(getWidth()), toPixel(getHeight()),
                       toPixel(getStartAngle() * 16), toPixel(getSweepAngle() * 16));
}

// The box is set by the two end points, except on a side where the arc passes the ellipse's
// extreme at 0, 90, 180 or 270 degrees. For a frame of 100 by 100 at (0,0), start 0 and sweep 90,
// the ends are (100,50) and (50,0), and the box is x 50, y 0, width 50, height 50.
GRectangle GArc::getBounds() const {
    ShapeGuard guard(shapeLock());
    const double rx = getWidth() / 2;
    const double ry = getHeight() / 2;
    const double cx = getX() + rx;
    const double cy = getY() + ry;
    const double start = getStartAngle();
    const double end = start + getSweepAngle();
    const double x1 = cx + cosDegrees(start) * rx;
    const double y1 = cy - sinDegrees(start) * ry;
    const double x2 = cx + cosDegrees(end) * rx;
    const double y2 = cy - sinDegrees(end) * ry;
    double right = containsAngle(0) ? cx + rx : std::max(x1, x2);
    double top = containsAngle(90) ? cy - ry : std::min(y1, y2);
    double left = containsAngle(180) ? cx - rx : std::min(x1, x2);
    double bottom = containsAngle(270) ? cy + ry : std::max(y1, y2);
    // A filled arc's hit area reaches the centre, so the box must too: in the same frame, start 45
    // and sweep 90 put the lower edge at about 14.6 unfilled and at 50 filled.
    if (isFilled()) {
        left = std::min(cx, left);
        top = std::min(cy, top);
        right = std::max(cx, right);
        bottom = std::max(cy, bottom);
    }
    return GRectangle(left, top, right - left, bottom - top);
}

std::string GArc::getType() const {
    return "GArc";
}

GPoint GArc::getEndPoint() const {
    return getArcPoint(getStartAngle() + getSweepAngle());
}

GRectangle GArc::getFrameRectangle() const {
    return getBounds();
}

double GArc::getStartAngle() const {
    return guarded(_start);
}

GPoint GArc::getStartPoint() const {
    return getArcPoint(getStartAngle());
}

double GArc::getSweepAngle() const {
    return guarded(_sweep);
}

void GArc::setFrameRectangle(const GRectangle& rect) {
    setFrameRectangle(rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight());
}

void GArc::setFrameRectangle(double x, double y, double width, double height) {
    setBounds(x, y, width, height);
}

void GArc::setStartAngle(double start) {
    setAndRepaint(_start, start);
}

void GArc::setSweepAngle(double sweep) {
    setAndRepaint(_sweep, sweep);
}

// Tells whether the sweep passes an angle, which may be given outside 0 to 360. The test is on
// closed ranges, so both ends of the arc belong to it.
bool GArc::containsAngle(double theta) const {
    const double sweep = getSweepAngle();
    // A full turn or more covers every angle, and the single wrap handled below would not be
    // enough for it.
    if (std::fabs(sweep) >= 360) {
        return true;
    }
    // A negative sweep is the positive range that ends at the start angle.
    const double start = normalizeAngle(std::min(getStartAngle() + sweep, getStartAngle()));
    const double angle = normalizeAngle(theta);
    const double end = start + std::fabs(sweep);
    // The range runs past 360 and splits in two: start 300 and sweep 120 end at 420, so the angles
    // from 300 up and those to 60 match, while 200 fails both tests.
    if (end > 360) {
        return angle >= start || angle <= end - 360;
    }
    return start <= angle && angle <= end;
}

// Takes the angle without normalizing it, as sine and cosine repeat by themselves. The lock is
// held over all the reads, so the point belongs to one state of the frame.
GPoint GArc::getArcPoint(double theta) const {
    ShapeGuard guard(shapeLock());
    const double rx = getWidth() / 2;
    const double ry = getHeight() / 2;
    return GPoint(getX() + rx + cosDegrees(theta) * rx, getY() + ry - sinDegrees(theta) * ry);
}

std::string GArc::toStringExtra() const {
    return " start=" + veltramlib::formatClassic(getStartAngle()) +
           " sweep=" + veltramlib::formatClassic(getSweepAngle());
}

// ---- GLine ----

namespace {

// The line's tolerance is 1.5 pixels, compared squared.
const double LINE_TOLERANCE = 1.5;
// Comparing squares spares a square root for each point tested; 1.5 squared is 2.25.
const double LINE_TOLERANCE_SQUARED = LINE_TOLERANCE * LINE_TOLERANCE;

double squaredDistance(double x0, double y0, double x1, double y1) {
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

}  // namespace

// The end is kept as an offset from the start, and the base gets a zero size because the line's
// width and height come from that offset.
GLine::GLine(double x0, double y0, double x1, double y1, LineStyle lineStyle)
    : GObject(x0, y0, 0, 0), _dx(x1 - x0), _dy(y1 - y0) {
    _lineStyle = lineStyle;
}

GLine::GLine(const GPoint& start, const GPoint& end)
    : GObject(start.getX(), start.getY(), 0, 0),
      _dx(end.getX() - start.getX()),
      _dy(end.getY() - start.getY()) {}

GLine::~GLine() {
    detachFromParent();
}

// Tests the ends first, then a box around the line, and last the distance to the line. From (0,0)
// to (10,0) the point (4,1) gives u = 40 / 100 = 0.4, the nearest point (4,0) and the squared
// distance 1, below 2.25, so it hits.
bool GLine::contains(double x, double y) const {
    ShapeGuard guard(shapeLock());
    const double x0 = getStartX();
    const double y0 = getStartY();
    const double x1 = getEndX();
    const double y1 = getEndY();
    if (squaredDistance(x, y, x0, y0) < LINE_TOLERANCE_SQUARED ||
        squaredDistance(x, y, x1, y1) < LINE_TOLERANCE_SQUARED) {
        return true;
    }
    // The box is widened by the tolerance so that horizontal and vertical lines, whose own box has
    // no thickness, can still be hit beside the line.
    if (x < std::min(x0, x1) - LINE_TOLERANCE || x > std::max(x0, x1) + LINE_TOLERANCE ||
        y < std::min(y0, y1) - LINE_TOLERANCE || y > std::max(y0, y1) + LINE_TOLERANCE) {
        return false;
    }
    // The projection below would divide by a squared length of about zero. Points near such a line
    // have already been accepted by the end point test.
    if (veltramlib::nearlyEqual(x0, x1) && veltramlib::nearlyEqual(y0, y1)) {
        return false;
    }
    // The nearest point of the infinite line; the box test above already bounds the ends.
    const double u = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / squaredDistance(x0, y0, x1, y1);
    return squaredDistance(x, y, x0 + u * (x1 - x0), y0 + u * (y1 - y0)) < LINE_TOLERANCE_SQUARED;
}

void GLine::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    painter->drawLine(toPixel(getStartX()), toPixel(getStartY()), toPixel(getEndX()), toPixel(getEndY()));
}

// The end may lie left of or above the start, so the smaller coordinate is the corner: from
// (10,20) to (4,25) the box is x 4, y 20, width 6, height 5.
GRectangle GLine::getBounds() const {
    ShapeGuard guard(shapeLock());
    return GRectangle(std::min(getStartX(), getEndX()), std::min(getStartY(), getEndY()), getWidth(),
                      getHeight());
}

double GLine::getHeight() const {
    // The offset carries a sign for the direction; a size is its absolute value.
    ShapeGuard guard(shapeLock());
    return std::fabs(_dy);
}

std::string GLine::getType() const {
    return "GLine";
}

double GLine::getWidth() const {
    ShapeGuard guard(shapeLock());
    return std::fabs(_dx);
}

GPoint GLine::getEndPoint() const {
    return GPoint(getEndX(), getEndY());
}

// Derived from the location, so a change of the location alone carries the end along and keeps
// length and direction.
double GLine::getEndX() const {
    ShapeGuard guard(shapeLock());
    return getX() + _dx;
}

double GLine::getEndY() const {
    ShapeGuard guard(shapeLock());
    return getY() + _dy;
}

GPoint GLine::getStartPoint() const {
    return getLocation();
}

double GLine::getStartX() const {
    return getX();
}

double GLine::getStartY() const {
    return getY();
}

void GLine::setEndPoint(double x, double y) {
    setPoints(getStartX(), getStartY(), x, y);
}

void GLine::setEndPoint(const GPoint& point) {
    setEndPoint(point.getX(), point.getY());
}

void GLine::setPoints(double x0, double y0, double x1, double y1) {
    {
        // All four values change under one lock, the one draw() holds, so a paint cannot show the
        // new start with the old offset.
        ShapeGuard guard(shapeLock());
        _x = x0;
        _y = y0;
        _dx = x1 - x0;
        _dy = y1 - y0;
    }
    repaint();
}

void GLine::setPoints(const GPoint& start, const GPoint& end) {
    setPoints(start.getX(), start.getY(), end.getX(), end.getY());
}

void GLine::setStartPoint(double x, double y) {
    // The old end is read before the call changes the location, and the offset is then worked out
    // anew, so the end stays where it was: for (0,0) to (10,0), a start of (4,0) gives the offset
    // 6.
    setPoints(x, y, getEndX(), getEndY());
}

void GLine::setStartPoint(const GPoint& point) {
    setStartPoint(point.getX(), point.getY());
}

std::string GLine::toStringExtra() const {
    // Shows the absolute end point, not the stored offset.
    return "x2=" + veltramlib::formatClassic(getEndX()) + " y2=" + veltramlib::formatClassic(getEndY());
}
