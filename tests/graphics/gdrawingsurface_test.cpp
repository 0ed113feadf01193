// The drawing interface without a toolkit widget: the pen, the shapes its helpers build, the pixel helpers'
// routing, and a forward surface's rules, through surfaces that record what reaches them.
#include "gdrawingsurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "errormessage.h"

namespace {

// Records each shape's text form while it still exists (the helpers destroy it on return) and each pixel.
class RecordingSurface : public GDrawingSurface {
public:
    using GDrawingSurface::draw;
    void clear() override { calls.push_back("clear"); }
    // Keeping text instead of the pointer is what lets the tests inspect a shape after its helper
    // has returned.
    void draw(GObject* gobj) override { calls.push_back(gobj->toString()); }
    void draw(QPainter*) override {}
    // The two getters return different fixed values, so a test can tell from the result which of
    // them a helper called.
    int getPixel(double, double) const override { return 0x123456; }
    int getPixelARGB(double, double) const override { return 0x7F123456; }
    Grid<int> getPixels() const override { return Grid<int>(1, 1, 0); }
    Grid<int> getPixelsARGB() const override { return Grid<int>(1, 1, 0); }
    void repaint() override { calls.push_back("repaint"); }
    void repaintRegion(int x, int y, int width, int height) override {
        calls.push_back("repaintRegion " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(width) + " " + std::to_string(height));
    }
    using GDrawingSurface::setPixel;
    using GDrawingSurface::setPixelARGB;
    // Both kinds of write go into one list, so a test can check the order of calls across them.
    // The value is kept exactly as received.
    void setPixel(double x, double y, int rgb) override { pixels.push_back({x, y, rgb}); }
    void setPixelARGB(double x, double y, int argb) override { pixels.push_back({x, y, argb}); }
    void setPixels(const Grid<int>&) override {}
    void setPixelsARGB(const Grid<int>&) override {}

    using GDrawingSurface::checkBounds;

    struct Pixel {
        double x, y;
        int value;
    };
    std::vector<std::string> calls;
    std::vector<Pixel> pixels;
};

// A forward surface whose target is made on first need.
class ForwardingSurface : public GForwardDrawingSurface {
public:
    // Null until something has forced the target into existence, which is how the tests observe
    // the moment of creation.
    RecordingSurface* target() const { return _target.get(); }

protected:
    // May be called any number of times, but only the first call creates and registers a target.
    // The base class is handed a plain pointer, while ownership stays with _target.
    void ensureForwardTarget() override {
        if (_target == nullptr) {
            _target = std::make_unique<RecordingSurface>();
            setDrawingForwardTarget(_target.get());
        }
    }

private:
    std::unique_ptr<RecordingSurface> _target;
};

TEST(GDrawingSurface, StartsWithThePenOfANewSurface) {
    RecordingSurface surface;
    EXPECT_EQ(surface.getBackground(), "0xffffffff");
    // The cast is needed because opaque white has the top bit set and so reads as a negative int.
    // The pen differs from the background: its texts are empty and its numbers are 0.
    EXPECT_EQ(static_cast<unsigned int>(surface.getBackgroundInt()), 0xffffffffu);
    EXPECT_EQ(surface.getColor(), "");
    EXPECT_EQ(surface.getFillColor(), "");
    EXPECT_EQ(surface.getFont(), "");
    EXPECT_EQ(surface.getColorInt(), 0);
    EXPECT_EQ(surface.getFillColorInt(), 0);
    EXPECT_EQ(surface.getLineStyle(), GObject::LINE_SOLID);
    EXPECT_EQ(surface.getLineWidth(), 1.0);
    EXPECT_TRUE(surface.isAutoRepaint());
}

TEST(GDrawingSurface, ColourSetsTheFillTooAndTheFillAlone) {
    RecordingSurface surface;
    surface.setColor("red");
    EXPECT_EQ(surface.getFillColor(), "red");
    EXPECT_EQ(surface.getFillColorInt(), 0xFF0000);
    surface.setFillColor("blue");
    EXPECT_EQ(surface.getColor(), "red");
    EXPECT_EQ(surface.getFillColor(), "blue");
    // Works like setColor with a number: it replaces the separately chosen blue fill as well as
    // the pen.
    surface.setForeground(0x00FF00);
    EXPECT_EQ(surface.getColorInt(), 0x00FF00);
    EXPECT_EQ(surface.getFillColorInt(), 0x00FF00);
    // A rejected text is kept beside the old number.
    EXPECT_THROW(surface.setColor("nocolour"), ErrorException);
    EXPECT_EQ(surface.getColor(), "nocolour");
    EXPECT_EQ(surface.getColorInt(), 0x00FF00);
}

TEST(GDrawingSurface, ShapeHelpersCopyThePenIntoTemporaryShapes) {
    RecordingSurface surface;
    surface.setColor("red");
    surface.setFillColor("blue");
    surface.setLineWidth(3);
    surface.fillRect(1, 2, 3, 4);
    surface.drawRect(1, 2, 3, 4);
    surface.drawOval(GRectangle(5, 6, 7, 8));
    ASSERT_EQ(surface.calls.size(), 3u);
    EXPECT_NE(surface.calls[0].find("GRect(x=1.000000,y=2.000000"), std::string::npos) << surface.calls[0];
    EXPECT_NE(surface.calls[0].find("color=red"), std::string::npos) << surface.calls[0];
    EXPECT_NE(surface.calls[0].find("fillColor=blue"), std::string::npos) << surface.calls[0];
    EXPECT_NE(surface.calls[0].find("lineWidth=3"), std::string::npos) << surface.calls[0];
    // The outline helper passes on no fill, so the text has no fillColor part even though the
    // surface's fill is blue.
    EXPECT_EQ(surface.calls[1].find("fillColor"), std::string::npos) << surface.calls[1];
    EXPECT_NE(surface.calls[2].find("GOval(x=5.000000,y=6.000000"), std::string::npos) << surface.calls[2];
}

TEST(GDrawingSurface, AnUnsetPenLeavesTheShapesBlackAndFilled) {
    // Handing the shapes the empty texts of an unset pen would make them white ("" parses as -1) and
    // unfilled.
    struct Probe : RecordingSurface {
        using GDrawingSurface::initializeGObject;
    } surface;
    GRect rect(0, 0, 5, 5);
    surface.initializeGObject(rect, /* fill */ true);
    EXPECT_EQ(rect.getColor(), "");
    // The shape is filled although its fill colour text is empty: the fill flag is set without
    // handing over an unset colour.
    EXPECT_TRUE(rect.isFilled());
    EXPECT_EQ(rect.getFillColor(), "");

    GOval oval(0, 0, 5, 5);
    surface.setFillColor("green");
    // The two colours are judged separately: the chosen green is copied while the unset pen colour
    // leaves the shape's own untouched.
    surface.initializeGObject(oval, /* fill */ true);
    EXPECT_EQ(oval.getColor(), "");
    EXPECT_EQ(oval.getFillColor(), "green");
    surface.initializeGObject(static_cast<GObject*>(nullptr), true);  // ignored
}

TEST(GDrawingSurface, PolarLinesRunCounterClockwiseWithYDown) {
    struct Case {
        double theta, wantX, wantY;
    };
    // The end point is (r cos theta, -r sin theta), so 90 degrees with length 10 ends at (0, -10),
    // above the start. Rounding in the trigonometry calls for the tolerance below.
    const Case cases[] = {{0, 10, 0}, {90, 0, -10}, {180, -10, 0}, {270, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theta);
        RecordingSurface surface;
        const GPoint end = surface.drawPolarLine(0, 0, 10, c.theta);
        EXPECT_NEAR(end.getX(), c.wantX, 1e-9);
        EXPECT_NEAR(end.getY(), c.wantY, 1e-9);
        ASSERT_EQ(surface.calls.size(), 1u);
        EXPECT_NE(surface.calls[0].find("GLine("), std::string::npos);
    }
}

TEST(GDrawingSurface, DrawingAtALocationMovesTheShapeForGood) {
    RecordingSurface surface;
    GRect rect(0, 0, 2, 2);
    // The coordinates are stored in the caller's shape and are not an offset for one drawing, so
    // the shape is still at (5, 6) afterwards. The pointer overload does the same but raises on
    // null.
    surface.draw(rect, 5, 6);
    EXPECT_EQ(rect.getLocation(), GPoint(5, 6));
    surface.draw(&rect, 7, 8);
    EXPECT_EQ(rect.getLocation(), GPoint(7, 8));
    EXPECT_EQ(messageOf([&] { surface.draw(static_cast<GObject*>(nullptr), 1, 1); }),
              "GDrawingSurface::draw: value must be non-null");
}

TEST(GDrawingSurface, PixelHelpersGoThroughTheVirtualPixelOperations) {
    RecordingSurface surface;
    surface.setColor(0x112233);
    surface.setFillColor(0x445566);
    // No colour argument is given, so the pen supplies it. The next three calls take components, a
    // text and components with alpha, and each ends in one of the two recording overrides.
    surface.drawPixel(1, 2);
    surface.setPixel(1, 2, 0xAA, 0xBB, 0xCC);
    surface.setRGB(1, 2, "#010203");
    surface.setPixelARGB(1, 2, 0x80, 1, 2, 3);
    ASSERT_EQ(surface.pixels.size(), 4u);
    EXPECT_EQ(surface.pixels[0].value, 0x112233);  // the pen colour, not the fill
    EXPECT_EQ(surface.pixels[1].value, 0xAABBCC);
    EXPECT_EQ(surface.pixels[2].value, 0x010203);
    // The components are packed as alpha, red, green and blue: 0x80, 1, 2, 3 becomes 0x80010203.
    // The cast avoids comparing a negative int with an unsigned value.
    EXPECT_EQ(static_cast<unsigned int>(surface.pixels[3].value), 0x80010203u);
    EXPECT_EQ(surface.getRGB(0, 0), 0x123456);
    EXPECT_EQ(surface.getARGB(0, 0), 0x7F123456);
    EXPECT_EQ(surface.getPixelString(0, 0), "#123456");
    EXPECT_THROW(surface.setPixel(0, 0, "nocolour"), ErrorException);
}

TEST(GDrawingSurface, RepaintsOnlyWhileAutoRepaintIsOn) {
    RecordingSurface surface;
    // Fractions are cut off, not rounded: 1.9, 2.5, 3.7 and 4.2 arrive as 1, 2, 3 and 4. The
    // request gets through because automatic repainting starts switched on.
    surface.conditionalRepaintRegion(GRectangle(1.9, 2.5, 3.7, 4.2));
    surface.setRepaintImmediately(false);
    EXPECT_FALSE(surface.isAutoRepaint());
    surface.conditionalRepaint();
    surface.conditionalRepaintRegion(0, 0, 1, 1);
    EXPECT_EQ(surface.calls, std::vector<std::string>({"repaintRegion 1 2 3 4"}));
}

TEST(GDrawingSurface, BoundsAreCheckedInclusiveOfZeroAndSizeMinusOne) {
    RecordingSurface surface;
    // For a size of 10 by 5 the last valid point is (9, 4). An x of 10 is already outside, as is
    // any negative coordinate.
    EXPECT_NO_THROW(surface.checkBounds("GCanvas::getPixel", 9, 4, 10, 5));
    EXPECT_EQ(messageOf([&] { surface.checkBounds("GCanvas::getPixel", 10, 0, 10, 5); }),
              "GCanvas::getPixel: value must be between (0.000000,0.000000)-(9.000000,4.000000) inclusive "
              "but was (10.000000,0.000000)");
    EXPECT_THROW(surface.checkBounds("m", 0, -1, 10, 5), ErrorException);
}

TEST(GForwardDrawingSurface, MakesItsTargetOnlyWhenItMustAndForwardsThePen) {
    ForwardingSurface window;
    // With no target there is nothing to repaint or clear, so these three calls return without
    // making one. Reading a pixel does need an answer and therefore creates it.
    window.repaint();
    window.clear();
    window.repaintRegion(0, 0, 1, 1);
    EXPECT_EQ(window.target(), nullptr);
    EXPECT_EQ(window.getPixel(0, 0), 0x123456);
    ASSERT_NE(window.target(), nullptr);

    window.setColor("red");
    EXPECT_EQ(window.target()->getColor(), "red");
    EXPECT_EQ(window.getColor(), "red");
    EXPECT_EQ(window.getFillColor(), "red");
    window.drawPixel(3, 4);
    window.fillRect(0, 0, 2, 2);
    window.setRepaintImmediately(false);
    EXPECT_FALSE(window.target()->isAutoRepaint());
    // A direct repaint is forwarded even with automatic repainting off; the flag governs only the
    // conditional calls.
    window.repaint();
    ASSERT_EQ(window.target()->pixels.size(), 1u);
    EXPECT_EQ(window.target()->pixels[0].value, 0xFF0000);
    // Just the filled rectangle and the last repaint are recorded. The requests made before the
    // target existed were dropped, not saved up and replayed.
    ASSERT_EQ(window.target()->calls.size(), 2u);
    EXPECT_NE(window.target()->calls[0].find("fillColor=red"), std::string::npos);
    EXPECT_EQ(window.target()->calls[1], "repaint");
}

TEST(GForwardDrawingSurface, SettingThePenMakesTheTarget) {
    ForwardingSurface window;
    // The pen lives in the target, so a setter cannot wait for the first drawing: without a target
    // the colour would have nowhere to go.
    window.setColor(0x00FF00);
    ASSERT_NE(window.target(), nullptr);
    EXPECT_EQ(window.target()->getColorInt(), 0x00FF00);
}

}  // namespace
