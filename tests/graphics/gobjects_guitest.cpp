// Painting shapes into a toolkit image and reading the pixels back: pen and fill colours with their alpha
// rules, line styles, opacity, transforms and each shape's primitive.
#include "gcompound.h"
#include "gimage.h"
#include "gobjects.h"
#include "gpolygon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "guitest.h"

namespace {

const QRgb WHITE = 0xFFFFFFFF;
const QRgb BLACK = 0xFF000000;
const QRgb RED = 0xFFFF0000;
const QRgb BLUE = 0xFF0000FF;

// Anti-aliasing off for the whole executable, so edges land on whole pixels.
class Painted : public ::testing::Test {
protected:
    void SetUp() override { GObject::setAntiAliasing(false); }
    // The setting is static and outlasts the test, so it is turned back on here; googletest runs
    // TearDown even after a failed assertion.
    void TearDown() override { GObject::setAntiAliasing(true); }

    // The shape painted on the GUI thread over a background of one colour.
    static QImage paint(GObject& shape, QRgb background = WHITE, int width = 100, int height = 100) {
        return guitest::onGui([&] {
            QImage image(width, height, QImage::Format_ARGB32);
            image.fill(background);
            QPainter painter(&image);
            shape.draw(&painter);
            // The return value is made before locals are destroyed, so without this call the
            // painter would still be active on the image while it is handed out.
            painter.end();
            return image;
        });
    }

    static int countPixels(const QImage& image, QRgb color) {
        int count = 0;
        for (int y = 0; y < image.height(); y++) {
            for (int x = 0; x < image.width(); x++) {
                // Matches exact values, so a blended pixel counts for neither of the colours it
                // was mixed from.
                count += image.pixel(x, y) == color ? 1 : 0;
            }
        }
        return count;
    }
};

}  // namespace

TEST_F(Painted, PenColourAlphaComesOnlyFromAnEightDigitText) {
    GRect rect(10, 10, 20, 20);
    EXPECT_EQ(paint(rect).pixel(10, 15), BLACK);
    // Given as a number, the colour loses its alpha byte: 0x80FF0000 paints opaque red.
    rect.setColor(0x80FF0000);
    EXPECT_EQ(paint(rect).pixel(10, 15), RED);
    rect.setColor("#80FF0000");
    // Alpha 0x80 is 128 of 255, so white shows through green and blue at 255 - 128 = 127 while red
    // stays 255. The tolerance of 2 allows for rounding.
    const QRgb blended = paint(rect).pixel(10, 15);
    EXPECT_EQ(qRed(blended), 255);
    EXPECT_NEAR(qGreen(blended), 127, 2);
    EXPECT_NEAR(qBlue(blended), 127, 2);
    rect.setColor("");
    // Painted over black, because the empty text gives a white pen that would not show on the
    // default background.
    EXPECT_EQ(paint(rect, BLACK).pixel(10, 15), WHITE);
}

TEST_F(Painted, FillsOnlyWhenFilledAndWithItsOwnAlphaRule) {
    GOval oval(10, 10, 40, 40);
    EXPECT_EQ(paint(oval).pixel(30, 30), WHITE);
    // A fill colour given as a number is stored without switching filling on, hence the separate
    // setFilled below. A text, as used further down, does both, and the empty text switches
    // filling off.
    oval.setFillColor(0x0000FF);
    EXPECT_EQ(paint(oval).pixel(30, 30), WHITE);
    oval.setFilled(true);
    EXPECT_EQ(paint(oval).pixel(30, 30), BLUE);
    oval.setFillColor(0x800000FF);
    EXPECT_EQ(paint(oval).pixel(30, 30), BLUE);
    oval.setFillColor("#800000FF");
    EXPECT_NEAR(qRed(paint(oval).pixel(30, 30)), 127, 2);
    oval.setFillColor("");
    EXPECT_EQ(paint(oval).pixel(30, 30), WHITE);
}

TEST_F(Painted, RectangleOutlineCoversItsFarEdgeAndNothingBeyond) {
    GRect rect(10, 20, 30, 40);
    rect.setColor("red");
    // The outline runs from 10 to 10 + 30 = 40 and from 20 to 20 + 40 = 60 with both ends painted,
    // so a width of 30 covers 31 columns.
    const QImage image = paint(rect);
    EXPECT_EQ(image.pixel(10, 30), RED);
    EXPECT_EQ(image.pixel(40, 30), RED);
    EXPECT_EQ(image.pixel(41, 30), WHITE);
    EXPECT_EQ(image.pixel(25, 60), RED);
    EXPECT_EQ(image.pixel(25, 61), WHITE);
    EXPECT_EQ(image.pixel(25, 40), WHITE);
}

TEST_F(Painted, LineStylesOutsideTheTableDrawSolid) {
    auto pixelsOf = [](int style) {
        GLine line(0, 50, 99, 50, static_cast<GObject::LineStyle>(style));
        return countPixels(paint(line), BLACK);
    };
    const int solid = pixelsOf(GObject::LINE_SOLID);
    // The line spans 100 pixels, but whether its last one is painted is left open.
    EXPECT_GE(solid, 99);
    EXPECT_EQ(pixelsOf(6), solid);
    EXPECT_EQ(pixelsOf(-1), solid);
    EXPECT_LT(pixelsOf(GObject::LINE_DOT), solid);
    EXPECT_EQ(pixelsOf(GObject::LINE_NONE), 0);
}

TEST_F(Painted, OpacityAndVisibilityAndANullPainter) {
    GRect rect(10, 10, 20, 20);
    rect.setFillColor("red");
    rect.setOpacity(0);
    EXPECT_EQ(countPixels(paint(rect), WHITE), 100 * 100);
    rect.setOpacity(1);
    EXPECT_EQ(paint(rect).pixel(20, 20), RED);
    // There is no result to compare: the call just has to return.
    guitest::onGui([&] { rect.draw(nullptr); });

    // A compound leaves hidden children out of the picture, but draws the rest in their own places.
    GCompound compound;
    GRect hidden(60, 60, 10, 10);
    hidden.setFillColor("blue");
    hidden.setVisible(false);
    compound.add(rect);
    compound.add(hidden);
    compound.setLocation(50, 50);
    const QImage image = paint(compound);
    // The compound's location does not shift its children: rect still covers 10 to 30 although the
    // compound was moved to (50, 50).
    EXPECT_EQ(image.pixel(20, 20), RED);
    EXPECT_EQ(image.pixel(65, 65), WHITE);
}

TEST_F(Painted, TransformTurnsClockwiseAboutTheSurfaceOrigin) {
    GRect rect(10, -20, 10, 10);
    rect.setFillColor("red");
    EXPECT_EQ(paint(rect).pixel(15, 15), WHITE);
    // With y pointing down, a clockwise quarter turn about (0, 0) takes (x, y) to (-y, x). The
    // square at x 10 to 20, y -20 to -10 lies above the surface and lands on 10 to 20 both ways.
    rect.rotate(90);
    EXPECT_EQ(paint(rect).pixel(15, 15), RED);
    rect.resetTransform();
    rect.setLocation(5, 5);
    // Scaling also works from the origin: 5 to 15 becomes 10 to 30, so (25, 25) is covered and (8,
    // 8), inside before, no longer is.
    rect.scale(2);
    const QImage scaled = paint(rect);
    EXPECT_EQ(scaled.pixel(25, 25), RED);
    EXPECT_EQ(scaled.pixel(8, 8), WHITE);
}

TEST_F(Painted, ArcsOvalsPolygonsAndRoundRectsFillTheirShape) {
    // Angles start at three o'clock and run counter-clockwise, so 0 with a sweep of 180 is the
    // half above the centre.
    GArc upperHalf(0, 0, 100, 100, 0, 180);
    upperHalf.setFillColor("red");
    QImage image = paint(upperHalf);
    EXPECT_EQ(image.pixel(50, 25), RED);
    EXPECT_EQ(image.pixel(50, 75), WHITE);

    GOval oval(0, 0, 100, 50);
    oval.setFillColor("red");
    image = paint(oval);
    EXPECT_EQ(image.pixel(50, 25), RED);
    EXPECT_EQ(image.pixel(2, 2), WHITE);

    GPolygon triangle({0, 0, 100, 0, 50, 100});
    triangle.setFillColor("red");
    // Drawn through the stored vertices: the polygon's location plays no part.
    triangle.setLocation(40, 40);
    image = paint(triangle);
    EXPECT_EQ(image.pixel(50, 40), RED);
    EXPECT_EQ(image.pixel(5, 90), WHITE);

    // A corner of 40 is a diameter, rounding 20 pixels each way: (2, 2) is cut off, while at x =
    // 20 the straight top edge begins.
    GRoundRect round(0, 0, 100, 50, 40);
    round.setFillColor("red");
    image = paint(round);
    EXPECT_EQ(image.pixel(50, 25), RED);
    EXPECT_EQ(image.pixel(2, 2), WHITE);
    EXPECT_EQ(image.pixel(20, 2), RED);
}

TEST_F(Painted, ImagesDrawUnscaledAtTheirSizeAndScaledOtherwise) {
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(RED);
    GImage image(&source);
    // The location is cut to whole pixels, not rounded: (2.7, 3.2) becomes (2, 3), so the 4 x 4
    // picture covers x 2 to 5 and y 3 to 6.
    image.setLocation(2.7, 3.2);
    QImage painted = paint(image);
    EXPECT_EQ(painted.pixel(2, 3), RED);
    EXPECT_EQ(painted.pixel(5, 6), RED);
    EXPECT_EQ(painted.pixel(6, 3), WHITE);
    // Twice the picture's size, so it is stretched over 10 to 17 in both directions.
    image.setBounds(10, 10, 8, 8);
    painted = paint(image);
    EXPECT_EQ(painted.pixel(17, 17), RED);
    EXPECT_EQ(painted.pixel(19, 19), WHITE);
}
