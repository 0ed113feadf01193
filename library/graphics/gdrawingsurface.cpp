/*
 * Turns simple drawing calls into temporary shapes and pixel writes, and keeps the pen they use. A
 * shape operation reads the pen through the virtual getters, copies it into a shape on the stack
 * and passes that to draw, which ends in a concrete surface. The pen has two homes: this object's
 * fields while there is no forward target, the target's pen once there is one. The forwarding
 * class makes its target before it draws, touches pixels or changes the settings it overrides,
 * then repeats the call there. Clear and repaint do nothing until a target exists.
 */
#include "gdrawingsurface.h"

#include "degreemath.h"
#include "gcolor.h"
#include "gfont.h"
#include "gimage.h"
#include "gpolygon.h"
#include "gtext.h"
#include "require.h"

// ---- GDrawingSurface: life ----

GDrawingSurface::GDrawingSurface() = default;

// The target is not owned, so it is only forgotten here; whoever made it must destroy it, and it
// must outlive the last call made through this surface.
GDrawingSurface::~GDrawingSurface() {
    _forwardTarget = nullptr;
}

// Only redirects: no pen value is copied either way. Values already stored in this object stay in
// its fields, unread by the getters while a target is set, and count again if the target is set
// back to null.
void GDrawingSurface::setDrawingForwardTarget(GDrawingSurface* target) {
    _forwardTarget = target;
}

// ---- shapes ----

void GDrawingSurface::initializeGObject(GObject& obj, bool fill) {
    initializeGObject(&obj, fill);
}

// Reads the pen through the getters and not the fields, so a surface with a forward target dresses
// the shape in the target's pen. Without fill the shape's own filled state is left as it is.
void GDrawingSurface::initializeGObject(GObject* obj, bool fill) {
    if (obj == nullptr) {
        return;
    }
    // The shape's own colour is black; handing it the empty text of a pen that was never set would make it
    // white, and its fill the empty text would unfill it: invisible on the usual white background.
    const std::string color = getColor();
    if (!color.empty()) {
        obj->setColor(color);
    }
    if (fill) {
        // Filling is switched on even when no fill colour was ever set; the shape then fills with
        // its own default.
        obj->setFilled(true);
        const std::string fillColor = getFillColor();
        if (!fillColor.empty()) {
            obj->setFillColor(fillColor);
        }
    }
    // Font, line style and width are copied unconditionally, unlike the colours, so they replace
    // whatever the shape's constructor chose. The font text may still be empty here if none was
    // set.
    obj->setFont(getFont());
    obj->setLineStyle(getLineStyle());
    obj->setLineWidth(getLineWidth());
}

// The null check has to come before the move, which already dereferences the pointer. The final
// call is virtual, so the concrete surface's draw receives the shape at its new place.
void GDrawingSurface::draw(GObject* gobj, double x, double y) {
    require::nonNull(gobj, "GDrawingSurface::draw");
    gobj->setLocation(x, y);
    draw(gobj);
}

void GDrawingSurface::draw(GObject& gobj) {
    draw(&gobj);
}

void GDrawingSurface::draw(GObject& gobj, double x, double y) {
    gobj.setLocation(x, y);
    draw(&gobj);
}

// The pattern for the shape operations below: build the shape, copy the pen, draw. The arc dies at
// the closing brace, so a surface that kept the pointer would be left with a dangling one.
void GDrawingSurface::drawArc(double x, double y, double width, double height, double start, double sweep) {
    GArc arc(x, y, width, height, start, sweep);
    initializeGObject(arc, /* fill */ false);
    draw(arc);
}

// The outline still takes the pen colour and only the inside takes the fill colour, so the two can
// differ after setFillColor.
void GDrawingSurface::fillArc(double x, double y, double width, double height, double start, double sweep) {
    GArc arc(x, y, width, height, start, sweep);
    initializeGObject(arc, /* fill */ true);
    draw(arc);
}

// A new image object is built from the file name on every call; code that draws the same picture
// repeatedly can keep one GImage and pass it to draw instead.
void GDrawingSurface::drawImage(const std::string& filename, double x, double y) {
    GImage image(filename, x, y);
    draw(image);
}

void GDrawingSurface::drawLine(const GPoint& p0, const GPoint& p1) {
    drawLine(p0.getX(), p0.getY(), p1.getX(), p1.getY());
}

void GDrawingSurface::drawLine(double x0, double y0, double x1, double y1) {
    // The solid style is only a starting value: initializeGObject replaces it with the pen's line
    // style on the next line.
    GLine line(x0, y0, x1, y1, GObject::LINE_SOLID);
    initializeGObject(line, /* fill */ false);
    draw(line);
}

void GDrawingSurface::drawOval(const GRectangle& bounds) {
    drawOval(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GDrawingSurface::drawOval(double x, double y, double width, double height) {
    GOval oval(x, y, width, height);
    initializeGObject(oval, /* fill */ false);
    draw(oval);
}

void GDrawingSurface::fillOval(const GRectangle& bounds) {
    fillOval(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GDrawingSurface::fillOval(double x, double y, double width, double height) {
    GOval oval(x, y, width, height);
    initializeGObject(oval, /* fill */ true);
    draw(oval);
}

GPoint GDrawingSurface::drawPolarLine(const GPoint& p0, double r, double theta) {
    return drawPolarLine(p0.getX(), p0.getY(), r, theta);
}

// The sine is subtracted because y grows downwards. From (100, 100) with r 50, theta 0 ends at
// (150, 100) and theta 90 at (100, 50), straight up. A negative r draws in the opposite direction.
// The end point is returned unrounded, so a following line can start exactly there.
GPoint GDrawingSurface::drawPolarLine(double x0, double y0, double r, double theta) {
    const double x1 = x0 + r * cosDegrees(theta);
    const double y1 = y0 - r * sinDegrees(theta);
    drawLine(x0, y0, x1, y1);
    return GPoint(x1, y1);
}

void GDrawingSurface::drawPolygon(std::initializer_list<double> coords) {
    GPolygon polygon(coords);
    initializeGObject(polygon, /* fill */ false);
    draw(polygon);
}

void GDrawingSurface::drawPolygon(std::initializer_list<GPoint> points) {
    GPolygon polygon(points);
    initializeGObject(polygon, /* fill */ false);
    draw(polygon);
}

void GDrawingSurface::fillPolygon(std::initializer_list<double> coords) {
    GPolygon polygon(coords);
    initializeGObject(polygon, /* fill */ true);
    draw(polygon);
}

void GDrawingSurface::fillPolygon(std::initializer_list<GPoint> points) {
    GPolygon polygon(points);
    initializeGObject(polygon, /* fill */ true);
    draw(polygon);
}

void GDrawingSurface::drawRect(const GRectangle& bounds) {
    drawRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GDrawingSurface::drawRect(double x, double y, double width, double height) {
    GRect rect(x, y, width, height);
    initializeGObject(rect, /* fill */ false);
    draw(rect);
}

void GDrawingSurface::fillRect(const GRectangle& bounds) {
    fillRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GDrawingSurface::fillRect(double x, double y, double width, double height) {
    GRect rect(x, y, width, height);
    initializeGObject(rect, /* fill */ true);
    draw(rect);
}

void GDrawingSurface::drawString(const std::string& text, double x, double y) {
    GText label(text, x, y);
    initializeGObject(label, /* fill */ false);
    draw(label);
}

// ---- pixels, all through the virtual operations ----

void GDrawingSurface::drawPixel(double x, double y) {
    // Uses the numeric pen colour, which is 0 (black) while no colour has been set; this agrees
    // with the black that unset shapes get.
    setPixel(x, y, getColorInt());
}

void GDrawingSurface::drawPixel(double x, double y, int color) {
    setPixel(x, y, color);
}

void GDrawingSurface::drawPixel(double x, double y, const std::string& color) {
    setPixel(x, y, color);
}

// Packs the three parts into one number and goes on to the virtual setPixel that takes it, so a
// concrete surface has to implement only that form.
void GDrawingSurface::setPixel(double x, double y, int r, int g, int b) {
    setPixel(x, y, GColor::convertRGBToRGB(r, g, b));
}

// The text is parsed on this surface, even on a forwarding one; the target then receives just the
// number.
void GDrawingSurface::setPixel(double x, double y, const std::string& color) {
    setPixel(x, y, GColor::convertColorToRGB(color));
}

void GDrawingSurface::setPixelARGB(double x, double y, int a, int r, int g, int b) {
    setPixelARGB(x, y, GColor::convertARGBToARGB(a, r, g, b));
}

void GDrawingSurface::setRGB(double x, double y, int rgb) {
    setPixel(x, y, rgb);
}

void GDrawingSurface::setRGB(double x, double y, int r, int g, int b) {
    setPixel(x, y, r, g, b);
}

void GDrawingSurface::setRGB(double x, double y, const std::string& color) {
    setPixel(x, y, GColor::convertColorToRGB(color));
}

int GDrawingSurface::getRGB(double x, double y) const {
    return getPixel(x, y);
}

int GDrawingSurface::getARGB(double x, double y) const {
    return getPixelARGB(x, y);
}

// Built from getPixel, which carries no alpha, so two pixels that differ only in transparency give
// the same text.
std::string GDrawingSurface::getPixelString(double x, double y) const {
    return GColor::convertRGBToColor(getPixel(x, y));
}

std::string GDrawingSurface::getRGBString(double x, double y) const {
    return getPixelString(x, y);
}

// ---- the pen ----

std::string GDrawingSurface::getBackground() const {
    return _forwardTarget != nullptr ? _forwardTarget->getBackground() : _backgroundColor;
}

int GDrawingSurface::getBackgroundInt() const {
    return _forwardTarget != nullptr ? _forwardTarget->getBackgroundInt() : _backgroundColorInt;
}

// An empty text means that no colour was ever set. getColorInt cannot show this, since it answers
// 0 both then and for black; initializeGObject therefore tests the text.
std::string GDrawingSurface::getColor() const {
    return _forwardTarget != nullptr ? _forwardTarget->getColor() : _color;
}

int GDrawingSurface::getColorInt() const {
    return _forwardTarget != nullptr ? _forwardTarget->getColorInt() : _colorInt;
}

std::string GDrawingSurface::getFillColor() const {
    return _forwardTarget != nullptr ? _forwardTarget->getFillColor() : _fillColor;
}

int GDrawingSurface::getFillColorInt() const {
    return _forwardTarget != nullptr ? _forwardTarget->getFillColorInt() : _fillColorInt;
}

std::string GDrawingSurface::getFont() const {
    return _forwardTarget != nullptr ? _forwardTarget->getFont() : _font;
}

std::string GDrawingSurface::getForeground() const {
    return getColor();
}

int GDrawingSurface::getForegroundInt() const {
    return getColorInt();
}

GObject::LineStyle GDrawingSurface::getLineStyle() const {
    return _forwardTarget != nullptr ? _forwardTarget->getLineStyle() : _lineStyle;
}

double GDrawingSurface::getLineWidth() const {
    return _forwardTarget != nullptr ? _forwardTarget->getLineWidth() : _lineWidth;
}

bool GDrawingSurface::isAutoRepaint() const {
    return _forwardTarget != nullptr ? _forwardTarget->isAutoRepaint() : _autoRepaint;
}

bool GDrawingSurface::isRepaintImmediately() const {
    return isAutoRepaint();
}

void GDrawingSurface::setAutoRepaint(bool autoRepaint) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setAutoRepaint(autoRepaint);
    } else {
        _autoRepaint = autoRepaint;
    }
}

void GDrawingSurface::setRepaintImmediately(bool autoRepaint) {
    setAutoRepaint(autoRepaint);
}

// Text and number describe the same colour and must change together, because getBackground answers
// one and getBackgroundInt the other.
void GDrawingSurface::setBackground(int color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setBackground(color);
        return;
    }
    _backgroundColorInt = color;
    _backgroundColor = GColor::convertRGBToColor(color);
}

void GDrawingSurface::setBackground(const std::string& color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setBackground(color);
        return;
    }
    _backgroundColor = color;
    _backgroundColorInt = GColor::convertColorToRGB(color);
}

// Since the fill follows the pen, a different fill must be set afterwards: setColor red then
// setFillColor yellow gives a red outline with yellow inside, while the reverse order leaves both
// red.
void GDrawingSurface::setColor(int color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setColor(color);
        // Sent separately so that the fill follows even on a target whose own setColor leaves it
        // alone.
        _forwardTarget->setFillColor(color);
        return;
    }
    _colorInt = color;
    _color = GColor::convertRGBToColor(color);
    _fillColorInt = color;
    _fillColor = _color;
}

void GDrawingSurface::setColor(const std::string& color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setColor(color);
        _forwardTarget->setFillColor(color);
        return;
    }
    _color = color;
    // Parsing comes before the fill fields are touched, and its result is reused for them, so the
    // text is parsed once.
    _colorInt = GColor::convertColorToRGB(color);
    _fillColor = color;
    _fillColorInt = _colorInt;
}

void GDrawingSurface::setFillColor(int color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setFillColor(color);
        return;
    }
    _fillColorInt = color;
    _fillColor = GColor::convertRGBToColor(color);
}

void GDrawingSurface::setFillColor(const std::string& color) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setFillColor(color);
        return;
    }
    _fillColor = color;
    _fillColorInt = GColor::convertColorToRGB(color);
}

// The font is kept as text, the form that getFont answers and that initializeGObject hands to
// shapes.
void GDrawingSurface::setFont(const QFont& font) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setFont(font);
        return;
    }
    _font = GFont::toFontString(font);
}

void GDrawingSurface::setFont(const std::string& font) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setFont(font);
        return;
    }
    _font = font;
}

void GDrawingSurface::setForeground(int color) {
    setColor(color);
}

void GDrawingSurface::setForeground(const std::string& color) {
    setColor(color);
}

void GDrawingSurface::setLineStyle(GObject::LineStyle lineStyle) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setLineStyle(lineStyle);
        return;
    }
    _lineStyle = lineStyle;
}

void GDrawingSurface::setLineWidth(double lineWidth) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->setLineWidth(lineWidth);
        return;
    }
    _lineWidth = lineWidth;
}

// ---- repaint control and checks ----

void GDrawingSurface::conditionalRepaint() {
    if (_forwardTarget != nullptr) {
        _forwardTarget->conditionalRepaint();
    } else if (isAutoRepaint()) {
        repaint();
    }
}

// The setting is read through the virtual isAutoRepaint, so a surface with a target obeys the
// target's value; the region then goes through this surface's own repaintRegion.
void GDrawingSurface::conditionalRepaintRegion(int x, int y, int width, int height) {
    if (isAutoRepaint()) {
        repaintRegion(x, y, width, height);
    }
}

void GDrawingSurface::conditionalRepaintRegion(const GRectangle& bounds) {
    if (isAutoRepaint()) {
        repaintRegion(bounds);
    }
}

// Each of the four numbers is converted by itself: x 10.7 with width 20.9 becomes 10 and 20, a
// region that ends at 30.
void GDrawingSurface::repaintRegion(const GRectangle& bounds) {
    repaintRegion(veltramlib::toPixel(bounds.getX()), veltramlib::toPixel(bounds.getY()),
                  veltramlib::toPixel(bounds.getWidth()), veltramlib::toPixel(bounds.getHeight()));
}

// Subtracting one turns a size into its last valid index: for width 100, x 99 passes and 100
// raises. With a width or height of 0 the upper limit is -1, so no position passes.
void GDrawingSurface::checkBounds(const std::string& member, double x, double y, double width,
                                  double height) const {
    require::inRange2D(x, y, width - 1, height - 1, member, "", "", "");
}

void GDrawingSurface::checkColor(const std::string& /*member*/, int /*rgb*/) const {}

void GDrawingSurface::checkSize(const std::string& /*member*/, double /*width*/, double /*height*/) const {}

// ---- GForwardDrawingSurface ----

GForwardDrawingSurface::~GForwardDrawingSurface() = default;

// Lets const reads make the target they need. Callers dereference _forwardTarget right afterwards,
// so ensureForwardTarget must leave it non-null. The cast is valid only for an object that was not
// itself declared const, as making the target writes to its fields.
void GForwardDrawingSurface::ensureForwardTargetConstHack() const {
    if (_forwardTarget == nullptr) {
        // Making the target is no change a caller can see: the pen reads the same before and after.
        const_cast<GForwardDrawingSurface*>(this)->ensureForwardTarget();
    }
}

// Drawing makes the target first, so without one there is normally nothing to clear, and making
// one just for this would be wasted work.
void GForwardDrawingSurface::clear() {
    if (_forwardTarget != nullptr) {
        _forwardTarget->clear();
    }
}

void GForwardDrawingSurface::repaint() {
    if (_forwardTarget != nullptr) {
        _forwardTarget->repaint();
    }
}

void GForwardDrawingSurface::repaintRegion(int x, int y, int width, int height) {
    if (_forwardTarget != nullptr) {
        _forwardTarget->repaintRegion(x, y, width, height);
    }
}

// The inherited shape operations arrive here with the pen already copied into the shape, so it is
// passed on unchanged. The pointer is not checked here; a null one reaches the target's draw. An
// ensureForwardTarget that returned without registering a target would make the next line
// dereference null.
void GForwardDrawingSurface::draw(GObject* gobj) {
    ensureForwardTarget();
    _forwardTarget->draw(gobj);
}

// Passes the position on instead of moving the shape here, so the target's own version of this
// call does both the move and the drawing.
void GForwardDrawingSurface::draw(GObject* gobj, double x, double y) {
    ensureForwardTarget();
    _forwardTarget->draw(gobj, x, y);
}

void GForwardDrawingSurface::draw(GObject& gobj) {
    ensureForwardTarget();
    _forwardTarget->draw(gobj);
}

void GForwardDrawingSurface::draw(GObject& gobj, double x, double y) {
    ensureForwardTarget();
    _forwardTarget->draw(gobj, x, y);
}

void GForwardDrawingSurface::draw(QPainter* painter) {
    ensureForwardTarget();
    _forwardTarget->draw(painter);
}

// A read may be the first use of the surface: it then makes the target and answers that target's
// initial pixel.
int GForwardDrawingSurface::getPixel(double x, double y) const {
    ensureForwardTargetConstHack();
    return _forwardTarget->getPixel(x, y);
}

int GForwardDrawingSurface::getPixelARGB(double x, double y) const {
    ensureForwardTargetConstHack();
    return _forwardTarget->getPixelARGB(x, y);
}

Grid<int> GForwardDrawingSurface::getPixels() const {
    ensureForwardTargetConstHack();
    return _forwardTarget->getPixels();
}

Grid<int> GForwardDrawingSurface::getPixelsARGB() const {
    ensureForwardTargetConstHack();
    return _forwardTarget->getPixelsARGB();
}

// Makes the target rather than fall back on this object's own flag, so the answer is always the
// setting that governs the target's repaints.
bool GForwardDrawingSurface::isAutoRepaint() const {
    ensureForwardTargetConstHack();
    return _forwardTarget->isAutoRepaint();
}

void GForwardDrawingSurface::setAutoRepaint(bool autoRepaint) {
    ensureForwardTarget();
    _forwardTarget->setAutoRepaint(autoRepaint);
}

// Goes to the target's setAutoRepaint, because both names stand for one setting.
void GForwardDrawingSurface::setRepaintImmediately(bool autoRepaint) {
    ensureForwardTarget();
    _forwardTarget->setAutoRepaint(autoRepaint);
}

// The target is made first so that the colour is stored in its pen. Kept in this object's fields,
// it would no longer be read once a target existed.
void GForwardDrawingSurface::setBackground(int color) {
    ensureForwardTarget();
    _forwardTarget->setBackground(color);
}

void GForwardDrawingSurface::setBackground(const std::string& color) {
    ensureForwardTarget();
    _forwardTarget->setBackground(color);
}

// Only setColor is passed on, so the fill follows through the target's setColor, as it does in the
// base version.
void GForwardDrawingSurface::setColor(int color) {
    ensureForwardTarget();
    _forwardTarget->setColor(color);
}

void GForwardDrawingSurface::setColor(const std::string& color) {
    ensureForwardTarget();
    _forwardTarget->setColor(color);
}

void GForwardDrawingSurface::setFillColor(int color) {
    ensureForwardTarget();
    _forwardTarget->setFillColor(color);
}

void GForwardDrawingSurface::setFillColor(const std::string& color) {
    ensureForwardTarget();
    _forwardTarget->setFillColor(color);
}

void GForwardDrawingSurface::setFont(const QFont& font) {
    ensureForwardTarget();
    _forwardTarget->setFont(font);
}

void GForwardDrawingSurface::setFont(const std::string& font) {
    ensureForwardTarget();
    _forwardTarget->setFont(font);
}

void GForwardDrawingSurface::setLineWidth(double lineWidth) {
    ensureForwardTarget();
    _forwardTarget->setLineWidth(lineWidth);
}

// The inherited drawPixel forms and the colour-text forms of setPixel and setRGB all end here,
// after the colour has become a number.
void GForwardDrawingSurface::setPixel(double x, double y, int rgb) {
    ensureForwardTarget();
    _forwardTarget->setPixel(x, y, rgb);
}

// Hands the parts over unpacked, so the target's own version packs them and applies whatever
// checks it has.
void GForwardDrawingSurface::setPixel(double x, double y, int r, int g, int b) {
    ensureForwardTarget();
    _forwardTarget->setPixel(x, y, r, g, b);
}

void GForwardDrawingSurface::setPixelARGB(double x, double y, int argb) {
    ensureForwardTarget();
    _forwardTarget->setPixelARGB(x, y, argb);
}

void GForwardDrawingSurface::setPixelARGB(double x, double y, int a, int r, int g, int b) {
    ensureForwardTarget();
    _forwardTarget->setPixelARGB(x, y, a, r, g, b);
}

// The grid goes on unexamined; how its size must relate to the surface is for the target to
// decide.
void GForwardDrawingSurface::setPixels(const Grid<int>& pixels) {
    ensureForwardTarget();
    _forwardTarget->setPixels(pixels);
}

void GForwardDrawingSurface::setPixelsARGB(const Grid<int>& pixelsARGB) {
    ensureForwardTarget();
    _forwardTarget->setPixelsARGB(pixelsARGB);
}
