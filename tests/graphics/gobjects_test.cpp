// The simple shapes without the toolkit running: text forms, hit tests, bounds, colour, size and
// transform rules.
#include "gobjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "errormessage.h"

namespace {

// A point to test together with the answer expected from contains.
struct Point {
    double x;
    double y;
    bool inside;
};

void expectContains(const GObject& shape, std::initializer_list<Point> points) {
    for (const Point& p : points) {
        // The points of a table share the same two assertions, so the trace is what tells which
        // shape and point failed.
        SCOPED_TRACE(shape.toString() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        EXPECT_EQ(shape.contains(p.x, p.y), p.inside);
        // Both overloads are asked about the same point, so they cannot drift apart.
        EXPECT_EQ(shape.contains(GPoint(p.x, p.y)), p.inside);
    }
}

void expectRect(const GRectangle& actual, double x, double y, double width, double height) {
    // Boxes of arcs come from sines and cosines, which seldom give exact values; the tolerance
    // absorbs that rounding.
    const double tolerance = 1e-9;
    EXPECT_NEAR(actual.getX(), x, tolerance) << actual;
    EXPECT_NEAR(actual.getY(), y, tolerance) << actual;
    EXPECT_NEAR(actual.getWidth(), width, tolerance) << actual;
    EXPECT_NEAR(actual.getHeight(), height, tolerance) << actual;
}

}  // namespace

TEST(GObjectText, WritesFieldsInSixDecimalsAndOnlyTheExtrasThatApply) {
    GRect rect(10, 20, 30, 40);
    EXPECT_EQ(rect.toString(), "GRect(x=10.000000,y=20.000000,w=30.000000,h=40.000000)");
    // 1 is the line width a shape starts with, so setting it adds nothing to the text; 2 does.
    rect.setLineWidth(1);
    EXPECT_EQ(rect.toString(), "GRect(x=10.000000,y=20.000000,w=30.000000,h=40.000000)");
    rect.setLineWidth(2);
    rect.setVisible(false);
    EXPECT_EQ(rect.toString(),
              "GRect(x=10.000000,y=20.000000,w=30.000000,h=40.000000,lineWidth=2.000000,visible=false)");

    GOval oval(1, 2, 3, 4);
    oval.setColor("red");
    oval.setFillColor("blue");
    oval.setFont("Dialog-13");
    std::ostringstream out;
    out << oval;
    EXPECT_EQ(out.str(),
              "GOval(x=1.000000,y=2.000000,w=3.000000,h=4.000000,color=red,fillColor=blue,font=Dialog-13)");
}

TEST(GObjectText, SimpleShapesAddTheirOwnPart) {
    // The arc's own part is written in short form, as in 45.5 and -30, unlike the six decimals of
    // the common fields.
    EXPECT_EQ(GArc(0, 0, 100, 50, 0, 90).toString(),
              "GArc(x=0.000000,y=0.000000,w=100.000000,h=50.000000, start=0 sweep=90)");
    EXPECT_EQ(GArc(100, 50, 45.5, -30).toString(),
              "GArc(x=0.000000,y=0.000000,w=100.000000,h=50.000000, start=45.5 sweep=-30)");
    // w and h stay 0 in a line's text, although getWidth and getHeight measure the box between its
    // ends.
    EXPECT_EQ(GLine(0, 0, 10, 20).toString(),
              "GLine(x=0.000000,y=0.000000,w=0.000000,h=0.000000,x2=10 y2=20)");
    EXPECT_EQ(GRoundRect(0, 0, 100, 50, 20).toString(),
              "GRoundRect(x=0.000000,y=0.000000,w=100.000000,h=50.000000,corner=20.000000)");
}

TEST(GObjectContains, RectangleKeepsLeftAndTopEdgesOnly) {
    // The ranges are half open, x from 10 up to but not including 40 and y from 20 up to 60, so
    // rectangles laid side by side share no point.
    expectContains(GRect(10, 20, 30, 40),
                   {{10, 20, true}, {39.9, 59.9, true}, {40, 20, false}, {10, 60, false}});
}

TEST(GObjectContains, OvalIncludesItsOutlineAndAFlatOvalNothing) {
    // (100, 25) gives exactly 1 in the ellipse equation and counts as inside; the corner (0, 0)
    // gives 1 + 1 = 2.
    expectContains(GOval(0, 0, 100, 50), {{50, 25, true}, {100, 25, true}, {0, 0, false}, {0, 25, true}});
    // With a width of 0 the equation has no half width to divide by, and the answer is false even
    // for points on the remaining line.
    expectContains(GOval(0, 0, 0, 50), {{0, 25, false}, {0, 0, false}});
}

TEST(GObjectContains, UnfilledArcOnlyNearItsOutlineFilledArcInside) {
    // The arc is the upper right quarter of a circle of radius 50 around (50, 50). (85, 15) is
    // about 49.5 from the centre, near enough to the outline, while (0, 50) lies on the circle but
    // at 180 degrees, outside the sweep.
    GArc arc(0, 0, 100, 100, 0, 90);
    expectContains(arc, {{100, 50, true}, {50, 0, true}, {50, 50, false}, {0, 50, false}, {85, 15, true}});
    arc.setFilled(true);
    // Filled, the distance may be anything up to the outline, but the angle still counts: (70, 30)
    // and (30, 70) are both about 28.3 from the centre, at 45 and 225 degrees.
    expectContains(arc, {{50, 50, true}, {70, 30, true}, {0, 50, false}, {30, 70, false}});
    expectContains(GArc(0, 0, 0, 100, 0, 360), {{0, 50, false}});
}

TEST(GObjectContains, ArcAnglesNormaliseNegativeSweepsAndWrapPast360) {
    struct Case {
        double start;
        double sweep;
        double angle;
        bool inside;
    };
    // A negative sweep is turned round: 0 with -90 covers 270 up to 360, where 315 and -45 are the
    // same direction and 0 itself is out. 300 with 90 runs to 390, so 20 counts as 380 and is in,
    // while 40 counts as 400 and is out. A sweep of 360 either way takes in 10 from a start of 45,
    // and -30 with 20 covers 330 to 350.
    const Case cases[] = {
        {0, -90, 0, false},   {0, -90, 315, true}, {0, -90, -45, true},  {0, -90, 270, true},
        {300, 90, 350, true}, {300, 90, 20, true}, {300, 90, 40, false}, {45, 360, 10, true},
        {45, -360, 10, true}, {10, 20, 370, true}, {10, 20, 400, false}, {-30, 20, 340, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.sweep) + " " + std::to_string(c.angle));
        EXPECT_EQ(GArc(100, 100, c.start, c.sweep).containsAngle(c.angle), c.inside);
    }
}

TEST(GObjectContains, LineHasAToleranceOfOneAndAHalfPixels) {
    // The distance must be below 1.5: 1.4 is a hit and 1.5 is not. The tolerance also reaches past
    // the ends, so x = 101 and x = -1 hit while x = 102 misses.
    expectContains(
        GLine(0, 0, 100, 0),
        {{50, 1, true}, {50, 1.5, false}, {101, 0, true}, {102, 0, false}, {-1, 0, true}, {50, -1.4, true}});
    // For this line of length 50 the distance of a point is |40x - 30y| / 50: (15.8, 19.4) gives
    // 50 / 50 = 1 and hits, (20, 15) gives 350 / 50 = 7 and misses.
    expectContains(GLine(0, 0, 30, 40), {{15, 20, true}, {15.8, 19.4, true}, {20, 15, false}});
    // Coinciding ends: a disc of radius 1.5 around the point, open at its edge.
    expectContains(GLine(5, 5, 5, 5), {{5, 5, true}, {6.4, 5, true}, {6.5, 5, false}, {5, 3.4, false}});
}

TEST(GObjectContains, RoundRectCutsItsCornersAlongQuarterEllipses) {
    // A corner of 20 means quarter circles of radius 10. (1, 1) gives 0.81 + 0.81 = 1.62 and is
    // cut off, (3, 3) gives 0.49 + 0.49 = 0.98 and just stays inside. The right edge at x = 100 is
    // excluded, as for a plain rectangle.
    expectContains(
        GRoundRect(0, 0, 100, 50, 20),
        {{5, 5, true}, {1, 1, false}, {50, 1, true}, {100, 25, false}, {99, 25, true}, {3, 3, true}});
    // No rounding: the very corner belongs to it, as to a plain rectangle.
    expectContains(GRoundRect(0, 0, 100, 50, 0), {{0, 0, true}, {99.5, 49.5, true}, {100, 0, false}});
}

TEST(GObjectContains, IgnoresTheTransform) {
    GRect rect(0, 0, 10, 10);
    rect.rotate(45);
    rect.scale(3);
    // Points are tested against the untransformed square from 0 to 10. (20, 20) stays outside,
    // although scaling by 3 alone would carry the square to 30.
    expectContains(rect, {{5, 5, true}, {20, 20, false}});
}

TEST(GObjectBounds, LinesAndArcsReportTheirOwnBox) {
    // The end point lies above and to the left of the start, so the box must take its corner from
    // the smaller coordinates, (4, 2), and its size from the absolute differences, 6 and 18.
    GLine line(10, 20, 4, 2);
    expectRect(line.getBounds(), 4, 2, 6, 18);
    EXPECT_EQ(line.getWidth(), 6);
    EXPECT_EQ(line.getHeight(), 18);
    EXPECT_EQ(line.getSize(), GDimension(6, 18));

    GArc arc(0, 0, 100, 100, 0, 90);
    // The box fits the quarter that is drawn, from (100, 50) to (50, 0), not the whole 100 x 100
    // frame.
    expectRect(arc.getBounds(), 50, 0, 50, 50);
    expectRect(arc.getFrameRectangle(), 50, 0, 50, 50);
    // Filling adds the centre (50, 50), which is already a corner of this box, so nothing changes.
    arc.setFilled(true);
    expectRect(arc.getBounds(), 50, 0, 50, 50);
    arc.setStartAngle(45);
    // From 45 to 135 degrees: the top of the ellipse lies on it, and filled the centre joins the box.
    const double half = 50 * std::sqrt(0.5);
    expectRect(arc.getBounds(), 50 - half, 0, 2 * half, 50);
    arc.setFilled(false);
    // Both ends lie half, about 35.36, above the centre. Unfilled, the box therefore stops at y =
    // 50 - 35.36 = 14.64 instead of reaching down to the centre.
    expectRect(arc.getBounds(), 50 - half, 0, 2 * half, 50 - half);
    arc.setFrameRectangle(GRectangle(0, 0, 200, 100));
    // getWidth answers with the width of the frame, whereas getBounds above followed the arc
    // itself.
    EXPECT_EQ(arc.getWidth(), 200);
}

TEST(GObjectBounds, DerivedLocationsFollowTheVirtualSize) {
    GRect rect(10, 20, 30, 40);
    EXPECT_EQ(rect.getRightX(), 40);
    EXPECT_EQ(rect.getBottomY(), 60);
    EXPECT_EQ(rect.getCenterLocation(), GPoint(25, 40));
    // Centring subtracts half the size: a 30 x 40 rectangle centred on (0, 0) starts at (-15,
    // -20). The setters below subtract the whole size, as in 100 - 30 = 70 and 100 - 40 = 60.
    rect.setCenterLocation(0, 0);
    EXPECT_EQ(rect.getLocation(), GPoint(-15, -20));
    rect.setBottomRightLocation(GPoint(100, 100));
    EXPECT_EQ(rect.getLocation(), GPoint(70, 60));
    rect.setRightX(50);
    rect.setBottomY(45);
    EXPECT_EQ(rect.getLocation(), GPoint(20, 5));
    rect.move(1, 2);
    EXPECT_EQ(rect.getLocation(), GPoint(21, 7));

    GLine line(0, 0, 10, 20);
    // Moving a line carries its end along, so the offset (10, 20) is kept and the end lands on
    // (15, 25). The end point setters below move one end and leave the other in place.
    line.setLocation(5, 5);
    EXPECT_EQ(line.getEndPoint(), GPoint(15, 25));
    line.setEndPoint(0, 0);
    EXPECT_EQ(line.getStartPoint(), GPoint(5, 5));
    line.setStartPoint(GPoint(1, 1));
    EXPECT_EQ(line.getEndPoint(), GPoint(0, 0));
}

TEST(GObjectArc, ArcPointsLieOnTheFrameEllipseCounterClockwise) {
    GArc arc(0, 0, 100, 50, 0, 90);
    // Angle 0 is the rightmost point of the ellipse and 90 the topmost, which has the smaller y
    // because y grows downwards.
    const GPoint start = arc.getStartPoint();
    const GPoint end = arc.getEndPoint();
    EXPECT_NEAR(start.getX(), 100, 1e-9);
    EXPECT_NEAR(start.getY(), 25, 1e-9);
    EXPECT_NEAR(end.getX(), 50, 1e-9);
    EXPECT_NEAR(end.getY(), 0, 1e-9);
}

TEST(GObjectColor, FillTextFillsFillNumberDoesNot) {
    GRect rect(0, 0, 10, 10);
    rect.setFillColor(0x0000FF);
    EXPECT_FALSE(rect.isFilled());
    // The number comes back as a colour name where one fits; 1, 2, 3 further down has none and
    // comes back as #010203.
    EXPECT_EQ(rect.getFillColor(), "blue");
    rect.setFillColor("blue");
    EXPECT_TRUE(rect.isFilled());
    EXPECT_EQ(rect.getFillColor(), "blue");
    rect.setFillColor("#80FF0000");
    EXPECT_EQ(rect.getFillColor(), "#80FF0000");
    rect.setFillColor("");
    EXPECT_FALSE(rect.isFilled());
    EXPECT_EQ(rect.getFillColor(), "");
    // Three components act like a number: the colour is stored, but the shape stays unfilled.
    rect.setFillColor(1, 2, 3);
    EXPECT_EQ(rect.getFillColor(), "#010203");
    EXPECT_FALSE(rect.isFilled());
}

TEST(GObjectColor, TextsAreStoredCanonicallyUnlessTheyCarryAlpha) {
    GOval oval(0, 0, 10, 10);
    oval.setColor("light gray");
    // The expected text is taken from the shape itself, so the test asks merely that the same
    // input gives the same text again, whatever colours were set in between.
    const std::string canonical = oval.getColor();
    oval.setColor(0x80FF0000);
    EXPECT_EQ(oval.getColor(), "red");
    oval.setColor("#80ff0000");
    // A text with alpha is kept exactly as typed, lower-case digits included, since the form
    // without alpha would lose the 80.
    EXPECT_EQ(oval.getColor(), "#80ff0000");
    oval.setForeground(0, 0, 255);
    EXPECT_EQ(oval.getColor(), "blue");
    oval.setColor("light gray");
    EXPECT_EQ(oval.getColor(), canonical);
    // The empty text converts to -1, whose text is white.
    oval.setColor("");
    EXPECT_EQ(oval.getColor(), "white");
}

TEST(GObjectColor, UnreadableTextsRaiseTheConversionError) {
    GRect rect(0, 0, 10, 10);
    rect.setColor("red");
    EXPECT_EQ(messageOf([&] { rect.setColor("nocolor"); }),
              "GColor::convertColorToRGB: Undefined color - \"nocolor\"");
    // The text is converted before anything is stored, so a failed call leaves the old colour, and
    // below the unfilled state, untouched.
    EXPECT_EQ(rect.getColor(), "red");
    EXPECT_THROW(rect.setFillColor("#zz"), ErrorException);
    EXPECT_FALSE(rect.isFilled());
    // Components end at 255, so 256 is the first value too large.
    EXPECT_THROW(rect.setColor(256, 0, 0), ErrorException);
}

TEST(GObjectState, LineStylesAreKeptAsSetAndDrawnSolidOutsideTheTable) {
    struct Case {
        int style;
        Qt::PenStyle pen;
    };
    // The values 0 to 5 choose their own pens; 6 and -1 fall just outside and get a solid one.
    // getLineStyle still returns the odd value, so the fallback belongs to toQtPenStyle, not to
    // the setter.
    const Case cases[] = {{0, Qt::NoPen},     {1, Qt::SolidLine},   {2, Qt::DashLine},
                          {3, Qt::DotLine},   {4, Qt::DashDotLine}, {5, Qt::DashDotDotLine},
                          {6, Qt::SolidLine}, {-1, Qt::SolidLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        GRect rect(0, 0, 1, 1);
        rect.setLineStyle(static_cast<GObject::LineStyle>(c.style));
        EXPECT_EQ(rect.getLineStyle(), c.style);
        EXPECT_EQ(GObject::toQtPenStyle(rect.getLineStyle()), c.pen);
    }
    EXPECT_EQ(GLine(0, 0, 1, 1, GObject::LINE_DOT).getLineStyle(), GObject::LINE_DOT);
    EXPECT_EQ(GLine(GPoint(0, 0), GPoint(1, 1)).getLineStyle(), GObject::LINE_SOLID);
}

TEST(GObjectState, SizeRefusesTransformedShapesWhileBoundsDoNot) {
    GRect rect(0, 0, 5, 5);
    rect.setSize(GDimension(10, 20));
    EXPECT_EQ(rect.getSize(), GDimension(10, 20));
    rect.rotate(30);
    EXPECT_TRUE(rect.isTransformed());
    // The unary plus turns the lambdas into plain function pointers. Each lambda has a type of its
    // own, and a braced list in a for loop needs one common type.
    for (auto change : {+[](GRect& r) { r.setSize(10, 10); }, +[](GRect& r) { r.setWidth(1); },
                        +[](GRect& r) { r.setHeight(1); }}) {
        // setWidth and setHeight raise the error under the name of setSize, so the message does
        // not tell which of the three was called.
        EXPECT_EQ(messageOf([&] { change(rect); }), "GObject::setSize: Object has been transformed");
    }
    EXPECT_EQ(rect.getSize(), GDimension(10, 20));
    // setBounds carries no such check and changes the size of the rotated shape.
    rect.setBounds(1, 2, 3, 4);
    EXPECT_EQ(rect.getBounds(), GRectangle(1, 2, 3, 4));
    rect.resetTransform();
    EXPECT_FALSE(rect.isTransformed());
    rect.setWidth(7);
    EXPECT_EQ(rect.getWidth(), 7);
    rect.scale(2, 3);
    EXPECT_THROW(rect.setSize(1, 1), ErrorException);
}

TEST(GObjectState, OpacityAndCornerAreRangeChecked) {
    GRect rect(0, 0, 5, 5);
    EXPECT_EQ(messageOf([&] { rect.setOpacity(1.5); }),
              "GObject::setOpacity: value must be between 0.000000 and 1.000000 inclusive but was 1.500000");
    EXPECT_THROW(rect.setOpacity(-0.1), ErrorException);
    // Neither refused value was stored. The limits themselves are allowed, as 0 and 1 below show.
    EXPECT_EQ(rect.getOpacity(), 1.0);
    rect.setOpacity(0);
    EXPECT_EQ(rect.getOpacity(), 0.0);
    rect.setOpacity(1);

    EXPECT_EQ(messageOf([] { GRoundRect(0, 0, 10, 10, -1); }),
              "GRoundRect::constructor: corner must be non-negative but was -1.000000");
    // The constructor without a location checks the corner as well; with a valid one it places the
    // shape at (0, 0).
    EXPECT_THROW(GRoundRect(10, 10, -0.5), ErrorException);
    GRoundRect round(10, 10, 4);
    EXPECT_EQ(round.getLocation(), GPoint(0, 0));
    EXPECT_EQ(messageOf([&] { round.setCorner(-2); }),
              "GRoundRect::setCorner: corner must be non-negative but was -2.000000");
    // A refused corner leaves the earlier 4 in place.
    EXPECT_EQ(round.getCorner(), 4);
}

TEST(GObjectState, ShapesWithoutParentIgnoreRestacking) {
    GRect rect(0, 0, 5, 5);
    EXPECT_EQ(rect.getParent(), nullptr);
    // Order is kept by a parent, so without one these calls have nothing to change and must simply
    // return.
    rect.sendToFront();
    rect.sendToBack();
    rect.sendForward();
    rect.sendBackward();
    rect.repaint();
    EXPECT_EQ(rect.getParent(), nullptr);
}
