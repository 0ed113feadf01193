/*
 * Keeps the state shapes have in common, such as place, size, colours, font, line and transform,
 * and turns it into painter settings. Setters change their fields under the one shape lock,
 * release it and then ask for a repaint, which climbs to the outermost compound. Many setters for
 * edges, centres and single coordinates are reduced to setLocation or setSize, so checks and
 * repainting sit in few places. When a shape is painted, initializeBrushAndPen loads the stored
 * fields into the pen, the brush and the painter. A colour is kept twice, as text for reporting
 * and as a number for drawing, and the text also decides whether alpha counts.
 */
#include "gobjects.h"

#include "errorexception.h"
#include "gcolor.h"
#include "gcompound.h"
#include "gfont.h"
#include "ginteractor_internal.h"
#include "localeformat.h"
#include "require.h"

#include <QPainter>

#include <algorithm>
#include <atomic>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// One switch for all shapes. It is atomic because it is read and written without the shape lock.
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
    // With the value 0x80FF0000, a text that has alpha gives half-transparent red and one without
    // gives solid red.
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
    return toWholePixels(value);
}

// Half the line width plus half a pixel, with widths below 1 counted as 1: a width of 5 gives 3,
// while 0, 1 and negative widths give 1.
double veltramlib::repaintMargin(double lineWidth) {
    return (std::max(1.0, lineWidth) + 1) / 2;
}

using veltramlib::toPixel;

// ---- GObject ----

GObject::GObject(double x, double y, double width, double height)
    : _x(x), _y(y), _width(width), _height(height) {
    // Mitred joins with a high limit keep even sharp corners pointed instead of cutting them off,
    // and flat caps end a line exactly at its end points.
    _pen.setJoinStyle(Qt::MiterJoin);
    _pen.setMiterLimit(99);
    _pen.setCapStyle(Qt::FlatCap);
    _brush.setStyle(Qt::SolidPattern);
}

GObject::~GObject() {
    // Only reached with holders left by a subclass that does not detach itself; better late than dangling.
    detachFromParent();
}

// A single lock serves all shapes, so walking from a shape up through its parents needs no second
// lock and no locking order. It is recursive because code that holds it may call members that take
// it again. As a local static it exists from its first use on.
std::recursive_mutex& GObject::shapeLock() {
    static std::recursive_mutex lock;
    return lock;
}

void GObject::detachFromParent() {
    std::vector<GCompound*> holders;
    {
        ShapeGuard guard(shapeLock());
        // The loop works on a copy, so it does not depend on what remove does to _holders, and the
        // lock is free while each holder removes the shape and repaints.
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
    // Tests the plain bounding rectangle; _transform plays no part here.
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
    // Taken from getBounds rather than from the fields, so size and bounds agree by construction.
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
        // Follows _parent upwards and keeps the last compound found. A shape without a parent
        // leaves top null, and nothing is repainted.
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
        // Clearing the flag also lets setSize work again.
        _transformed = false;
    }
    repaint();
}

void GObject::rotate(double theta) {
    {
        ShapeGuard guard(shapeLock());
        // The flag records that a transform was asked for, not that it had an effect: rotate(0)
        // sets it too, and setSize then refuses until resetTransform.
        _transformed = true;
        // QTransform turns about the coordinate origin, not the shape's centre.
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
        // QTransform puts a new step in front of the earlier ones, so the latest call acts on the
        // shape's points first: after rotate(90) and scale(2, 1), the shape is stretched along its
        // own x axis and then turned.
        _transform.scale(sx, sy);
    }
    repaint();
}

void GObject::setBounds(double x, double y, double width, double height) {
    {
        // All four values change under one guard, so a painter holding the lock never meets the
        // new place with the old size, and one repaint covers them all.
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
    // Moves the shape without resizing it. With y 10 and height 30, setBottomY(100) gives y 70;
    // passing the current right edge leaves x where it was.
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
    // A shape 40 wide centred on x 100 starts at 80. The size is read at this moment, so a later
    // resize shifts the centre.
    setLocation(x - getWidth() / 2, y - getHeight() / 2);
}

void GObject::setCenterLocation(const GPoint& point) {
    setCenterLocation(point.getX(), point.getY());
}

void GObject::storeColor(const std::string& text, int value) {
    {
        // Text and number belong together: toolkitColor takes the alpha decision from the text and
        // the colour from the number, so both are written under one guard.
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
    // Without alpha the text is first turned into a number, and the integer overload then stores
    // the text made from that number. getColor therefore answers that form, not necessarily what
    // the caller wrote.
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
    // Stores the colour but leaves _fillFlag as it is; the text overload sets both.
    storeFillColor(GColor::convertRGBToColor(rgb), rgb);
}

void GObject::setFillColor(const std::string& color) {
    {
        ShapeGuard guard(shapeLock());
        _fillColor = color;
    }
    // If this raises, the raw text is already stored, while the old number and _fillFlag remain.
    const int value = GColor::convertColorToRGB(color);
    // An empty text and one with alpha are kept as given, since a text rebuilt from the number
    // would lose that meaning; others take the form made from the number.
    const std::string canonical =
        color.empty() || GColor::hasAlpha(color) ? color : GColor::convertRGBToColor(value);
    {
        ShapeGuard guard(shapeLock());
        _fillColorInt = value;
        _fillColor = canonical;
        // An empty colour turns filling off and any other turns it on, so no separate setFilled
        // call is needed after this overload.
        _fillFlag = !color.empty();
    }
    repaint();
}

void GObject::setFilled(bool flag) {
    setAndRepaint(_fillFlag, flag);
}

void GObject::setFont(const QFont& font) {
    // The font is kept as text and becomes a QFont again in initializeBrushAndPen.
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
    // Goes through setSize, so a transformed shape refuses a new height as well; setWidth works
    // the same way.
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
    // Checked before storing, so a refused value leaves the old opacity in place.
    require::inRange(opacity, 0.0, 1.0, "GObject::setOpacity");
    setAndRepaint(_opacity, opacity);
}

void GObject::setSize(double width, double height) {
    {
        ShapeGuard guard(shapeLock());
        // The test shares the guard with the writes, so no other thread can transform the shape in
        // between. Raising here leaves the size unchanged, and the guard frees the lock on the way
        // out.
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
    // Held for the whole text, so all the values come from one moment even if another thread is
    // changing the shape.
    ShapeGuard guard(shapeLock());
    std::string text =
        getType() + "(x=" + six(_x) + ",y=" + six(_y) + ",w=" + six(_width) + ",h=" + six(_height);
    // From here on a part appears only when it has something to tell: a line wider than 1, a
    // colour, fill colour or font that is set, or a hidden shape.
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
    // A subclass adds its own part without a leading comma, which is put in here; a GImage adds
    // filename="a.png", for instance. An empty answer adds nothing.
    const std::string extra = toStringExtra();
    if (!extra.empty()) {
        text += "," + extra;
    }
    return text + ")";
}

std::string GObject::toStringExtra() const {
    return "";
}

// Meant to run before a shape draws, because the painter may still carry another shape's settings.
// _pen and _brush are members that are rewritten here, hence the guard.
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
    // Without a font of its own the shape draws text in whatever font the painter already has.
    if (!_font.empty()) {
        painter->setFont(GFont::toQFont(_font));
    }
    if (_fillFlag) {
        _brush.setColor(toolkitColor(_fillColor, _fillColorInt));
        painter->setBrush(_brush);
    } else {
        // Set explicitly, or the brush of a filled shape drawn earlier with this painter would
        // stay in use.
        painter->setBrush(s_DEFAULT_BRUSH());
    }
    painter->setRenderHint(QPainter::Antialiasing, isAntiAliasing());
    painter->setRenderHint(QPainter::TextAntialiasing, isAntiAliasing());
    painter->setOpacity(_opacity);
    // Replaces the painter's transform instead of adding to it, so one shape's rotation does not
    // carry over to the next.
    painter->setTransform(_transform, /* combine */ false);
}

void GObject::restackInParent(void (GCompound::*operation)(GObject*)) {
    // A shape without a parent has no stacking order, so the request does nothing. The pointer is
    // read once and the operation runs without this function holding the lock.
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
    // Does not repaint; shapes take up the new value the next time they are painted.
    s_antiAliasing = value;
}

Qt::PenStyle GObject::toQtPenStyle(LineStyle lineStyle) {
    // The cast is right only while the LineStyle numbers match those of Qt::PenStyle. A number
    // outside the range, possible through a cast by the caller, draws a solid line.
    if (lineStyle >= LINE_NONE && lineStyle <= LINE_DASH_DOT_DOT) {
        return static_cast<Qt::PenStyle>(lineStyle);
    }
    return Qt::SolidLine;
}

std::ostream& operator<<(std::ostream& out, const GObject& obj) {
    return out << obj.toString();
}
