#pragma once
// The immediate-mode drawing interface: a pen (background, colour, fill colour, font, line style and width,
// auto-repaint) and draw and fill operations for the simple shapes, text, images and single pixels. It draws
// nothing itself: each shape operation builds a temporary shape on the stack, copies the pen into it and
// hands it to draw(GObject*), which a concrete surface implements (the canvas stamps it into its pixels).
//
// GForwardDrawingSurface passes every call on to another surface, made on demand; a window is one, and its
// target is the canvas in its centre.
//
// A surface has no lock: the pen is read and written on the calling thread. A temporary shape is destroyed
// when the operation returns, so draw(GObject*) must be done with it before it returns.

#include <initializer_list>
#include <string>

#include <QFont>

#include "geometry.h"
#include "gobjects.h"
#include "grid.h"

class QPainter;

class GDrawingSurface {
public:
    GDrawingSurface();
    GDrawingSurface(const GDrawingSurface&) = delete;
    GDrawingSurface& operator=(const GDrawingSurface&) = delete;
    // Forgets the forward target without destroying it.
    virtual ~GDrawingSurface();

    virtual void clear() = 0;
    // The repaints, only while isAutoRepaint() holds; a forward surface asks its target.
    virtual void conditionalRepaint();
    virtual void conditionalRepaintRegion(int x, int y, int width, int height);
    virtual void conditionalRepaintRegion(const GRectangle& bounds);
    virtual void draw(GObject* gobj) = 0;
    // Moves the shape there for good, then draws it.
    virtual void draw(GObject* gobj, double x, double y);
    virtual void draw(GObject& gobj);
    virtual void draw(GObject& gobj, double x, double y);
    virtual void draw(QPainter* painter) = 0;
    // Angles in degrees, counter-clockwise from the positive x axis.
    virtual void drawArc(double x, double y, double width, double height, double start, double sweep);
    // Draws the image with its own defaults: no pen is copied.
    virtual void drawImage(const std::string& filename, double x = 0, double y = 0);
    virtual void drawLine(const GPoint& p0, const GPoint& p1);
    virtual void drawLine(double x0, double y0, double x1, double y1);
    virtual void drawOval(const GRectangle& bounds);
    virtual void drawOval(double x, double y, double width, double height);
    // A line of length r at the angle theta (degrees, counter-clockwise on a surface whose y grows
    // downwards); answers its end point.
    virtual GPoint drawPolarLine(const GPoint& p0, double r, double theta);
    virtual GPoint drawPolarLine(double x0, double y0, double r, double theta);
    // In the pen colour (not the fill colour).
    virtual void drawPixel(double x, double y);
    virtual void drawPixel(double x, double y, int color);
    virtual void drawPixel(double x, double y, const std::string& color);
    virtual void drawPolygon(std::initializer_list<double> coords);
    virtual void drawPolygon(std::initializer_list<GPoint> points);
    virtual void drawRect(const GRectangle& bounds);
    virtual void drawRect(double x, double y, double width, double height);
    virtual void drawString(const std::string& text, double x, double y);
    virtual void fillArc(double x, double y, double width, double height, double start, double sweep);
    virtual void fillOval(const GRectangle& bounds);
    virtual void fillOval(double x, double y, double width, double height);
    virtual void fillPolygon(std::initializer_list<double> coords);
    virtual void fillPolygon(std::initializer_list<GPoint> points);
    virtual void fillRect(const GRectangle& bounds);
    virtual void fillRect(double x, double y, double width, double height);
    virtual int getARGB(double x, double y) const;
    virtual std::string getBackground() const;
    virtual int getBackgroundInt() const;
    virtual std::string getColor() const;
    virtual int getColorInt() const;
    virtual std::string getFillColor() const;
    virtual int getFillColorInt() const;
    virtual std::string getFont() const;
    virtual std::string getForeground() const;
    virtual int getForegroundInt() const;
    virtual GObject::LineStyle getLineStyle() const;
    virtual double getLineWidth() const;
    // 0xRRGGBB.
    virtual int getPixel(double x, double y) const = 0;
    // 0xAARRGGBB.
    virtual int getPixelARGB(double x, double y) const = 0;
    // One row per y and one column per x.
    virtual Grid<int> getPixels() const = 0;
    virtual Grid<int> getPixelsARGB() const = 0;
    virtual std::string getPixelString(double x, double y) const;
    virtual int getRGB(double x, double y) const;
    virtual std::string getRGBString(double x, double y) const;
    virtual bool isAutoRepaint() const;
    virtual bool isRepaintImmediately() const;
    virtual void repaint() = 0;
    virtual void repaintRegion(int x, int y, int width, int height) = 0;
    // The four values truncated toward zero.
    virtual void repaintRegion(const GRectangle& bounds);
    virtual void setAutoRepaint(bool autoRepaint);
    virtual void setBackground(int color);
    // The text is stored before it is parsed: a text GColor rejects stays beside the old number.
    virtual void setBackground(const std::string& color);
    // Sets the fill colour too.
    virtual void setColor(int color);
    virtual void setColor(const std::string& color);
    virtual void setFillColor(int color);
    virtual void setFillColor(const std::string& color);
    virtual void setFont(const QFont& font);
    virtual void setFont(const std::string& font);
    virtual void setForeground(int color);
    virtual void setForeground(const std::string& color);
    virtual void setLineWidth(double lineWidth);
    virtual void setLineStyle(GObject::LineStyle lineStyle);
    virtual void setPixel(double x, double y, int rgb) = 0;
    virtual void setPixel(double x, double y, int r, int g, int b);
    virtual void setPixel(double x, double y, const std::string& color);
    virtual void setPixelARGB(double x, double y, int argb) = 0;
    virtual void setPixelARGB(double x, double y, int a, int r, int g, int b);
    virtual void setPixels(const Grid<int>& pixels) = 0;
    virtual void setPixelsARGB(const Grid<int>& pixelsARGB) = 0;
    virtual void setRepaintImmediately(bool autoRepaint);
    virtual void setRGB(double x, double y, int rgb);
    virtual void setRGB(double x, double y, int r, int g, int b);
    virtual void setRGB(double x, double y, const std::string& color);

protected:
    // Copies the pen into a shape (nothing for null). An empty colour or fill text leaves the shape's own
    // default (black), so a surface whose pen was never set draws in black.
    virtual void initializeGObject(GObject& obj, bool fill = false);
    virtual void initializeGObject(GObject* obj, bool fill = false);
    // From now on the pen operations and repaint control act on the target.
    virtual void setDrawingForwardTarget(GDrawingSurface* target);

    // x in 0 to width - 1 and y in 0 to height - 1, both ends included; raises the range error for the
    // member otherwise.
    void checkBounds(const std::string& member, double x, double y, double width, double height) const;
    // Both accept every value.
    void checkColor(const std::string& member, int rgb) const;
    void checkSize(const std::string& member, double width, double height) const;

    GDrawingSurface* _forwardTarget = nullptr;  // not owned
    std::string _backgroundColor = "0xffffffff";
    std::string _color;
    std::string _fillColor;
    std::string _font;
    int _backgroundColorInt = static_cast<int>(0xffffffffu);
    int _colorInt = 0;
    int _fillColorInt = 0;
    GObject::LineStyle _lineStyle = GObject::LINE_SOLID;
    double _lineWidth = 1.0;
    bool _autoRepaint = true;
};

// A surface that passes everything on to another one, its forward target, which ensureForwardTarget makes
// on first need. Clearing and repainting never make it.
class GForwardDrawingSurface : public virtual GDrawingSurface {
public:
    ~GForwardDrawingSurface() override;

    using GDrawingSurface::repaintRegion;
    using GDrawingSurface::setPixel;
    using GDrawingSurface::setPixelARGB;

    void clear() override;
    void draw(GObject* gobj) override;
    void draw(GObject* gobj, double x, double y) override;
    void draw(GObject& gobj) override;
    void draw(GObject& gobj, double x, double y) override;
    void draw(QPainter* painter) override;
    int getPixel(double x, double y) const override;
    int getPixelARGB(double x, double y) const override;
    Grid<int> getPixels() const override;
    Grid<int> getPixelsARGB() const override;
    bool isAutoRepaint() const override;
    void repaint() override;
    void repaintRegion(int x, int y, int width, int height) override;
    void setAutoRepaint(bool autoRepaint) override;
    void setBackground(int color) override;
    void setBackground(const std::string& color) override;
    void setColor(int color) override;
    void setColor(const std::string& color) override;
    void setFillColor(int color) override;
    void setFillColor(const std::string& color) override;
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;
    void setLineWidth(double lineWidth) override;
    void setPixel(double x, double y, int rgb) override;
    void setPixel(double x, double y, int r, int g, int b) override;
    void setPixelARGB(double x, double y, int argb) override;
    void setPixelARGB(double x, double y, int a, int r, int g, int b) override;
    void setPixels(const Grid<int>& pixels) override;
    void setPixelsARGB(const Grid<int>& pixelsARGB) override;
    void setRepaintImmediately(bool autoRepaint) override;

protected:
    // Makes the target exist and registers it with setDrawingForwardTarget.
    virtual void ensureForwardTarget() = 0;
    // ensureForwardTarget for const callers, only while there is no target.
    virtual void ensureForwardTargetConstHack() const;
};
