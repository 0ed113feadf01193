#include "gobjects.h"

#include "degreemath.h"
#include "errorexception.h"
#include "gcolor.h"
#include "gcompound.h"
#include "gfont.h"
#include "localeformat.h"
#include "require.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

std::atomic<bool> s_antiAliasing{true};

// The brush of an unfilled shape: no pattern, so nothing is filled.
QBrush& s_DEFAULT_BRUSH() {
    static QBrush brush(Qt::NoBrush);
    brush.setColor(QColor(0xFF, 0xFF, 0xFF));
    return brush;
}

// A colour text with an alpha part keeps the value's alpha; any other draws the value opaque, so an
// integer colour with alpha bits still draws solid.
QColor toolkitColor(const std::string& text, int value) {
    if (GColor::hasAlpha(text)) {
        return GColor::toQColorARGB(value);
    }
    return QColor(qRed(static_cast<QRgb>(value)), qGreen(static_cast<QRgb>(value)),
                  qBlue(static_cast<QRgb>(value)));
}

std::string six(double value) {
    return veltramlib::formatFixedSix(value);
}

}  // namespace

int veltramlib::toPixel(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

using veltramlib::toPixel;

// ---- GObject ----

GObject::GObject(double x, double y, double width, double height)
    : _x(x), _y(y), _width(width), _height(height) {
    _pen.setJoinStyle(Qt::MiterJoin);
    _pen.setMiterLimit(99);
    _pen.setCapStyle(Qt::FlatCap);
    _brush.setStyle(Qt::SolidPattern);
}

GObject::~GObject() {
    // Only reached with holders left by a subclass that does not detach itself; better late than dangling.
    detachFromParent();
}

std::recursive_mutex& GObject::shapeLock() {
    static std::recursive_mutex lock;
    return lock;
}

void GObject::detachFromParent() {
    std::vector<GCompound*> holders;
    {
        ShapeGuard guard(shapeLock());
        holders = _holders;
    }
    for (GCompound* holder : holders) {
        try {
            holder->remove(this);
        } catch (...) {
            // The removal itself cannot fail; only its repaint can (no GUI thread any more), and a
            // destructor must not raise.
        }
    }
}

bool GObject::contains(double x, double y) const {
    return getBounds().contains(x, y);
}

bool GObject::contains(const GPoint& point) const {
    return contains(point.getX(), point.getY());
}

GPoint GObject::getBottomRightLocation() const {
    return GPoint(getRightX(), getBottomY());
}

double GObject::getBottomY() const {
    return getY() + getHeight();
}

GRectangle GObject::getBounds() const {
    return GRectangle(getX(), getY(), getWidth(), getHeight());
}

GPoint GObject::getCenterLocation() const {
    return GPoint(getCenterX(), getCenterY());
}

double GObject::getCenterX() const {
    return getX() + getWidth() / 2;
}

double GObject::getCenterY() const {
    return getY() + getHeight() / 2;
}

std::string GObject::getColor() const {
    return guarded(_color);
}

std::string GObject::getFillColor() const {
    return guarded(_fillColor);
}

double GObject::getHeight() const {
    return guarded(_height);
}

GObject::LineStyle GObject::getLineStyle() const {
    return guarded(_lineStyle);
}

double GObject::getLineWidth() const {
    return guarded(_lineWidth);
}

GPoint GObject::getLocation() const {
    return GPoint(getX(), getY());
}

double GObject::getOpacity() const {
    return guarded(_opacity);
}

GCompound* GObject::getParent() const {
    return guarded(_parent);
}

double GObject::getRightX() const {
    return getX() + getWidth();
}

GDimension GObject::getSize() const {
    const GRectangle bounds = getBounds();
    return GDimension(bounds.getWidth(), bounds.getHeight());
}

double GObject::getWidth() const {
    return guarded(_width);
}

double GObject::getX() const {
    return guarded(_x);
}

double GObject::getY() const {
    return guarded(_y);
}

bool GObject::isFilled() const {
    return guarded(_fillFlag);
}

bool GObject::isTransformed() const {
    return guarded(_transformed);
}

bool GObject::isVisible() const {
    return guarded(_visible);
}

void GObject::move(double dx, double dy) {
    setLocation(getX() + dx, getY() + dy);
}

void GObject::repaint() {
    GCompound* top = nullptr;
    {
        ShapeGuard guard(shapeLock());
        for (GCompound* above = _parent; above != nullptr; above = above->_parent) {
            top = above;
        }
    }
    // Outside the lock: from the program thread the repaint waits for the GUI thread, which paints under it.
    if (top != nullptr) {
        top->conditionalRepaint();
    }
}

void GObject::resetTransform() {
    {
        ShapeGuard guard(shapeLock());
        _transform.reset();
        _transformed = false;
    }
    repaint();
}

void GObject::rotate(double theta) {
    {
        ShapeGuard guard(shapeLock());
        _transformed = true;
        _transform.rotate(theta);
    }
    repaint();
}

void GObject::scale(double factor) {
    scale(factor, factor);
}

void GObject::scale(double sx, double sy) {
    {
        ShapeGuard guard(shapeLock());
        _transformed = true;
        _transform.scale(sx, sy);
    }
    repaint();
}

void GObject::setBounds(double x, double y, double width, double height) {
    {
        ShapeGuard guard(shapeLock());
        _x = x;
        _y = y;
        _width = width;
        _height = height;
    }
    repaint();
}

void GObject::setBounds(const GRectangle& bounds) {
    setBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GObject::setBottomY(double y) {
    setBottomRightLocation(getRightX(), y);
}

void GObject::setRightX(double x) {
    setBottomRightLocation(x, getBottomY());
}

void GObject::setBottomRightLocation(double x, double y) {
    setLocation(x - getWidth(), y - getHeight());
}

void GObject::setBottomRightLocation(const GPoint& point) {
    setBottomRightLocation(point.getX(), point.getY());
}

void GObject::setCenterX(double x) {
    setCenterLocation(x, getCenterY());
}

void GObject::setCenterY(double y) {
    setCenterLocation(getCenterX(), y);
}

void GObject::setCenterLocation(double x, double y) {
    setLocation(x - getWidth() / 2, y - getHeight() / 2);
}

void GObject::setCenterLocation(const GPoint& point) {
    setCenterLocation(point.getX(), point.getY());
}

void GObject::storeColor(const std::string& text, int value) {
    {
        ShapeGuard guard(shapeLock());
        _color = text;
        _colorInt = value;
    }
    repaint();
}

void GObject::storeFillColor(const std::string& text, int value) {
    {
        ShapeGuard guard(shapeLock());
        _fillColor = text;
        _fillColorInt = value;
    }
    repaint();
}

void GObject::setColor(int r, int g, int b) {
    storeColor(GColor::convertRGBToColor(r, g, b), GColor::convertRGBToRGB(r, g, b));
}

void GObject::setColor(int rgb) {
    storeColor(GColor::convertRGBToColor(rgb), rgb);
}

void GObject::setColor(const std::string& color) {
    if (!GColor::hasAlpha(color)) {
        setColor(GColor::convertColorToRGB(color));
        return;
    }
    // The text goes in before it is read, so a text that fails to parse stays stored beside the old value.
    {
        ShapeGuard guard(shapeLock());
        _color = color;
    }
    const int value = GColor::convertColorToRGB(color);
    setAndRepaint(_colorInt, value);
}

void GObject::setFillColor(int r, int g, int b) {
    storeFillColor(GColor::convertRGBToColor(r, g, b), GColor::convertRGBToRGB(r, g, b));
}

void GObject::setFillColor(int rgb) {
    storeFillColor(GColor::convertRGBToColor(rgb), rgb);
}

void GObject::setFillColor(const std::string& color) {
    {
        ShapeGuard guard(shapeLock());
        _fillColor = color;
    }
    const int value = GColor::convertColorToRGB(color);
    const std::string canonical =
        color.empty() || GColor::hasAlpha(color) ? color : GColor::convertRGBToColor(value);
    {
        ShapeGuard guard(shapeLock());
        _fillColorInt = value;
        _fillColor = canonical;
        _fillFlag = !color.empty();
    }
    repaint();
}

void GObject::setFilled(bool flag) {
    setAndRepaint(_fillFlag, flag);
}

void GObject::setFont(const QFont& font) {
    setFont(GFont::toFontString(font));
}

void GObject::setFont(const std::string& font) {
    setAndRepaint(_font, font);
}

void GObject::setForeground(int r, int g, int b) {
    setColor(r, g, b);
}

void GObject::setForeground(int rgb) {
    setColor(rgb);
}

void GObject::setForeground(const std::string& color) {
    setColor(color);
}

void GObject::setHeight(double height) {
    setSize(getWidth(), height);
}

void GObject::setLineStyle(LineStyle lineStyle) {
    setAndRepaint(_lineStyle, lineStyle);
}

void GObject::setLineWidth(double lineWidth) {
    setAndRepaint(_lineWidth, lineWidth);
}

void GObject::setLocation(double x, double y) {
    {
        ShapeGuard guard(shapeLock());
        _x = x;
        _y = y;
    }
    repaint();
}

void GObject::setLocation(const GPoint& point) {
    setLocation(point.getX(), point.getY());
}

void GObject::setOpacity(double opacity) {
    require::inRange(opacity, 0.0, 1.0, "GObject::setOpacity");
    setAndRepaint(_opacity, opacity);
}

void GObject::setSize(double width, double height) {
    {
        ShapeGuard guard(shapeLock());
        if (_transformed) {
            error("GObject::setSize: Object has been transformed");
        }
        _width = width;
        _height = height;
    }
    repaint();
}

void GObject::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GObject::setVisible(bool flag) {
    setAndRepaint(_visible, flag);
}

void GObject::setWidth(double width) {
    setSize(width, getHeight());
}

void GObject::setX(double x) {
    setLocation(x, getY());
}

void GObject::setY(double y) {
    setLocation(getX(), y);
}

std::string GObject::toString() const {
    ShapeGuard guard(shapeLock());
    std::string text =
        getType() + "(x=" + six(_x) + ",y=" + six(_y) + ",w=" + six(_width) + ",h=" + six(_height);
    if (_lineWidth > 1) {
        text += ",lineWidth=" + six(_lineWidth);
    }
    if (!_color.empty()) {
        text += ",color=" + _color;
    }
    if (!_fillColor.empty()) {
        text += ",fillColor=" + _fillColor;
    }
    if (!_font.empty()) {
        text += ",font=" + _font;
    }
    if (!_visible) {
        text += ",visible=false";
    }
    const std::string extra = toStringExtra();
    if (!extra.empty()) {
        text += "," + extra;
    }
    return text + ")";
}

std::string GObject::toStringExtra() const {
    return "";
}

void GObject::initializeBrushAndPen(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    _pen.setColor(toolkitColor(_color, _colorInt));
    // A negative width is kept as set but drawn as the thinnest line (the toolkit rejects it with a warning).
    _pen.setWidth(std::max(0, toPixel(_lineWidth)));
    _pen.setStyle(toQtPenStyle(_lineStyle));
    painter->setPen(_pen);
    if (!_font.empty()) {
        painter->setFont(GFont::toQFont(_font));
    }
    if (_fillFlag) {
        _brush.setColor(toolkitColor(_fillColor, _fillColorInt));
        painter->setBrush(_brush);
    } else {
        painter->setBrush(s_DEFAULT_BRUSH());
    }
    painter->setRenderHint(QPainter::Antialiasing, isAntiAliasing());
    painter->setRenderHint(QPainter::TextAntialiasing, isAntiAliasing());
    painter->setOpacity(_opacity);
    painter->setTransform(_transform, /* combine */ false);
}

void GObject::restackInParent(void (GCompound::*operation)(GObject*)) {
    if (GCompound* parent = getParent()) {
        (parent->*operation)(this);
    }
}

void GObject::sendToFront() {
    restackInParent(&GCompound::sendToFront);
}

void GObject::sendToBack() {
    restackInParent(&GCompound::sendToBack);
}

void GObject::sendForward() {
    restackInParent(&GCompound::sendForward);
}

void GObject::sendBackward() {
    restackInParent(&GCompound::sendBackward);
}

bool GObject::isAntiAliasing() {
    return s_antiAliasing;
}

void GObject::setAntiAliasing(bool value) {
    s_antiAliasing = value;
}

Qt::PenStyle GObject::toQtPenStyle(LineStyle lineStyle) {
    if (lineStyle >= LINE_NONE && lineStyle <= LINE_DASH_DOT_DOT) {
        return static_cast<Qt::PenStyle>(lineStyle);
    }
    return Qt::SolidLine;
}

std::ostream& operator<<(std::ostream& out, const GObject& obj) {
    return out << obj.toString();
}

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
    require::nonNegative(corner, "GRoundRect::constructor", "corner");
}

GRoundRect::~GRoundRect() {
    detachFromParent();
}

bool GRoundRect::contains(double x, double y) const {
    if (!getBounds().contains(x, y)) {
        return false;
    }
    const double corner = getCorner();
    const double a = std::min(getWidth(), corner) / 2;
    const double b = std::min(getHeight(), corner) / 2;
    // Without rounding (a or b zero) the ellipse test below would divide zero by zero on the corner
    // point itself; the rectangle's answer holds there.
    if (a <= 0 || b <= 0) {
        return true;
    }
    const double dx = std::min(std::fabs(x - getX()), std::fabs(x - getRightX()));
    const double dy = std::min(std::fabs(y - getY()), std::fabs(y - getBottomY()));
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
    require::nonNegative(corner, "GRoundRect::setCorner", "corner");
    setAndRepaint(_corner, corner);
}

std::string GRoundRect::toStringExtra() const {
    return "corner=" + six(getCorner());
}

// ---- GOval ----

GOval::GOval(double x, double y, double width, double height) : GObject(x, y, width, height) {}

GOval::~GOval() {
    detachFromParent();
}

bool GOval::contains(double x, double y) const {
    const double rx = getWidth() / 2;
    const double ry = getHeight() / 2;
    if (veltramlib::nearlyEqual(rx, 0) || veltramlib::nearlyEqual(ry, 0)) {
        return false;
    }
    const double dx = x - (getX() + rx);
    const double dy = y - (getY() + ry);
    return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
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
    const double rx = getWidth() / 2;
    const double ry = getHeight() / 2;
    if (veltramlib::nearlyEqual(rx, 0) || veltramlib::nearlyEqual(ry, 0)) {
        return false;
    }
    const double dx = x - (getX() + rx);
    const double dy = y - (getY() + ry);
    const double r = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
    if (isFilled()) {
        if (r > 1.0) {
            return false;
        }
    } else if (std::fabs(1.0 - r) > 2.5 / ((rx + ry) / 2)) {
        return false;
    }
    return containsAngle(toDegrees(std::atan2(-dy / ry, dx / rx)));
}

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

bool GArc::containsAngle(double theta) const {
    const double sweep = getSweepAngle();
    if (std::fabs(sweep) >= 360) {
        return true;
    }
    // A negative sweep is the positive range that ends at the start angle.
    const double start = normalizeAngle(std::min(getStartAngle() + sweep, getStartAngle()));
    const double angle = normalizeAngle(theta);
    const double end = start + std::fabs(sweep);
    if (end > 360) {
        return angle >= start || angle <= end - 360;
    }
    return start <= angle && angle <= end;
}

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
const double LINE_TOLERANCE_SQUARED = LINE_TOLERANCE * LINE_TOLERANCE;

double squaredDistance(double x0, double y0, double x1, double y1) {
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

}  // namespace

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
    if (x < std::min(x0, x1) - LINE_TOLERANCE || x > std::max(x0, x1) + LINE_TOLERANCE ||
        y < std::min(y0, y1) - LINE_TOLERANCE || y > std::max(y0, y1) + LINE_TOLERANCE) {
        return false;
    }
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

GRectangle GLine::getBounds() const {
    ShapeGuard guard(shapeLock());
    return GRectangle(std::min(getStartX(), getEndX()), std::min(getStartY(), getEndY()), getWidth(),
                      getHeight());
}

double GLine::getHeight() const {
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
    setPoints(x, y, getEndX(), getEndY());
}

void GLine::setStartPoint(const GPoint& point) {
    setStartPoint(point.getX(), point.getY());
}

std::string GLine::toStringExtra() const {
    return "x2=" + veltramlib::formatClassic(getEndX()) + " y2=" + veltramlib::formatClassic(getEndY());
}
