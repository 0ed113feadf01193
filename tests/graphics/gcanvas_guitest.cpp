// The canvas with the toolkit: its pixel layer read back exactly (anti-aliasing off), the shape layer painted
// over it, image files and streams, comparisons, the size of hidden and shown canvases, the locks of a shown
// canvas, and the events its toolkit widget fires.
#include "gcanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "errormessage.h"
#include "gimage.h"
#include "guitest.h"
#include "pngbytes.h"
#include "testwindows.h"

namespace {

// Alpha sits in the highest byte. The values are unsigned because those of opaque colours do not
// fit in a signed int.
const unsigned int WHITE = 0xFFFFFFFFu;
const unsigned int RED = 0xFFFF0000u;
const unsigned int BLACK = 0xFF000000u;

// The canvas returns a signed int, in which opaque red, 0xFFFF0000, is -65536. The cast makes it
// comparable with the unsigned constants above.
unsigned int argbAt(const GCanvas& canvas, int x, int y) {
    return static_cast<unsigned int>(canvas.getPixelARGB(x, y));
}

// Exact pixels: shapes stamp with whole-pixel edges.
class CanvasTest : public ::testing::Test {
protected:
    // The setting is shared by all graphics objects, so the old value is kept and put back in
    // TearDown; otherwise one test would change how later ones draw.
    void SetUp() override {
        _antiAliasing = GObject::isAntiAliasing();
        GObject::setAntiAliasing(false);
    }
    void TearDown() override { GObject::setAntiAliasing(_antiAliasing); }

private:
    bool _antiAliasing = true;
};

// A canvas in a shown host window, as in a window's centre: it is told of resizes and fires events.
class ShownCanvas : public CanvasTest {
protected:
    // The host comes first because the canvas is created inside it. Widgets may be touched only on
    // the GUI thread, so showing them goes through onGui. The wait matters because a hidden canvas
    // fires no events; if it fails, the test body does not run.
    void SetUp() override {
        CanvasTest::SetUp();
        host = testwindows::makeWindow(200, 200);
        canvas = std::make_unique<GCanvas>(60, 40, 0xffffff, host);
        guitest::onGui([this] {
            canvas->getWidget()->show();
            host->show();
        });
        ASSERT_TRUE(guitest::waitUntil([this] { return canvas->isVisible(); }));
    }
    // The canvas goes first, while the host that parents its widget still exists. A test that has
    // already reset the canvas can pass through here too.
    void TearDown() override {
        canvas.reset();
        testwindows::closeWindow(host);
        CanvasTest::TearDown();
    }

    // Sends the toolkit event to the canvas's widget on the GUI thread.
    void send(QEvent* event) {
        // sendEvent delivers the event before it returns and does not take ownership, so callers
        // can pass events that live on their own stack.
        guitest::onGui([this, event] { QApplication::sendEvent(canvas->getWidget(), event); });
    }
    // The button is the one that changed, and held is the state after the change: a release of the
    // left button has Qt::NoButton held, and a move has no button of its own.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x = 5, double y = 6) {
        QMouseEvent event(type, QPointF(x, y), button, held, Qt::NoModifier);
        send(&event);
    }
    void click() {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    // Names of the events the listener saw, read after the GUI thread delivered them.
    std::vector<std::string> seen() const {
        // The copy is made on the thread that writes the names, so the test thread never reads the
        // vector while a listener is adding to it.
        return guitest::onGui([this] { return names; });
    }
    // The listener refers to the fixture, not to the canvas, so the names stay readable after the
    // canvas is gone.
    GEventListener recorder() {
        return [this](GEvent event) { names.push_back(event.getName()); };
    }

    QWidget* host = nullptr;
    std::unique_ptr<GCanvas> canvas;
    std::vector<std::string> names;  // written on the GUI thread by the listeners
};

TEST_F(CanvasTest, ANewCanvasReadsAsItsBackground) {
    GCanvas canvas;
    canvas.setSize(8, 6);
    EXPECT_EQ(canvas.getPixel(7, 5), 0xFFFFFF);
    EXPECT_EQ(argbAt(canvas, 0, 0), WHITE);
    EXPECT_EQ(canvas.getBackground(), "white");
    EXPECT_EQ(canvas.getType(), "GCanvas");
    EXPECT_FALSE(canvas.isVisible());
    const Grid<int> pixels = canvas.getPixels();
    EXPECT_EQ(pixels.numRows(), 6);
    EXPECT_EQ(pixels.numCols(), 8);
    // Grids are indexed by row and then column, so [5][7] is the pixel at x = 7, y = 5, the last
    // one of this 8 by 6 canvas.
    EXPECT_EQ(pixels[5][7], 0xFFFFFF);
}

TEST_F(CanvasTest, PixelWritesKeepOrForceAlphaAsEachFormSays) {
    GCanvas canvas(10, 8);
    // A plain integer 0 is stored as it is, fully transparent, while other colours without alpha
    // are made opaque: 0x00FF00 becomes 0xFF00FF00. The form with three components gives opaque
    // black for 0, 0, 0.
    canvas.setPixel(1, 1, 0);
    canvas.setPixel(2, 1, 0, 0, 0);
    canvas.setPixel(3, 1, 0x00FF00);
    canvas.setPixelARGB(4, 1, 0x12345678);
    // Fractions are cut off, not rounded: this lands on (5, 1), where rounding would give (6, 2).
    canvas.setPixel(5.9, 1.9, "red");
    EXPECT_EQ(argbAt(canvas, 1, 1), 0u);
    EXPECT_EQ(argbAt(canvas, 2, 1), BLACK);
    EXPECT_EQ(argbAt(canvas, 3, 1), 0xFF00FF00u);
    EXPECT_EQ(argbAt(canvas, 4, 1), 0x12345678u);
    // getPixel leaves the alpha byte out, so 0x12345678 reads as 0x345678.
    EXPECT_EQ(canvas.getPixel(4, 1), 0x345678);
    EXPECT_EQ(argbAt(canvas, 5, 1), RED);

    // The grid has 8 rows of 10 for a canvas 10 wide and 8 high. Here 0 becomes opaque black,
    // unlike in setPixel with a single 0.
    canvas.setPixels(Grid<int>(8, 10, 0));
    EXPECT_EQ(argbAt(canvas, 9, 7), BLACK);
    canvas.setPixelsARGB(Grid<int>(8, 10, 0x7F00FF00));
    EXPECT_EQ(argbAt(canvas, 0, 0), 0x7F00FF00u);

    canvas.fill(static_cast<int>(0x80FF0000u));
    EXPECT_EQ(argbAt(canvas, 5, 5), RED);  // fills are opaque
    // Three wide and two high from (2, 2) covers x from 2 to 4 and y from 2 to 3. The checks take
    // the first and last pixels inside and one neighbour beyond each far edge.
    canvas.fillRegion(2, 2, 3, 2, "blue");
    EXPECT_EQ(argbAt(canvas, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(argbAt(canvas, 4, 3), 0xFF0000FFu);
    EXPECT_EQ(argbAt(canvas, 5, 3), RED);
    EXPECT_EQ(argbAt(canvas, 4, 4), RED);
}

TEST_F(CanvasTest, WritesLandOnTheirPointOnCanvasesBeyondSixteenBitsEachWay) {
    // A point whose coordinates both fit in 16 bits travels to the GUI thread packed into one word, any other
    // point as it is: both ways, on either side of the edge between them, in each direction.
    struct Case {
        int width;
        int height;
        int x;
        int y;
    };
    // 65535 is the largest value that fits in 16 bits, and 65536 cut to 16 bits becomes 0. A point
    // packed by mistake would therefore land at the start of its row or column, which is still on
    // the canvas and so would raise no error.
    const Case cases[] = {{65537, 2, 65535, 1}, {65537, 2, 65536, 0}, {65537, 2, 0, 1},
                          {2, 65537, 1, 65535}, {2, 65537, 0, 65536}, {2, 65537, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        GCanvas canvas(c.width, c.height);
        canvas.setPixelARGB(c.x, c.y, 0x12345678);
        EXPECT_EQ(argbAt(canvas, c.x, c.y), 0x12345678u);
        const Grid<int> pixels = canvas.getPixelsARGB();
        // Counts over all 131074 pixels, because reading back the one point would not reveal a
        // second, stray write.
        int written = 0;
        for (int y = 0; y < pixels.numRows(); y++) {
            for (int x = 0; x < pixels.numCols(); x++) {
                written += static_cast<unsigned int>(pixels[y][x]) != WHITE ? 1 : 0;
            }
        }
        EXPECT_EQ(written, 1);  // nowhere else, such as at the point cut to 16 bits
    }
}

TEST_F(CanvasTest, BackgroundChangesRefillAndClearingUsesTheOpaqueBackground) {
    GCanvas canvas(6, 6);
    canvas.setPixel(1, 1, 0x123456);
    // The background is painted with the alpha it was given, here 0, so the pixel reads
    // 0x00FF0000. clearPixels below uses the same colour made opaque and gives 0xFFFF0000.
    canvas.setBackground(0xFF0000);
    EXPECT_EQ(argbAt(canvas, 1, 1), 0x00FF0000u);
    EXPECT_EQ(canvas.getPixel(1, 1), 0xFF0000);
    EXPECT_EQ(canvas.getBackgroundInt(), 0xFF0000);
    canvas.clearPixels();
    EXPECT_EQ(argbAt(canvas, 1, 1), RED);
}

TEST_F(CanvasTest, BadCoordinatesColoursAndSizesRaiseTheirMessages) {
    GCanvas canvas(10, 5);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string want;
    };
    // The last valid point is one less than the size each way, so a canvas of 10 by 5 ends at (9,
    // 4). Coordinates are reported as decimal numbers with six places.
    const std::string range = " must be between (0.000000,0.000000)-(9.000000,4.000000) inclusive but was ";
    // In fillRegion the far corner is what fails: 5 + 6 - 1 = 10, one beyond 9. The -0.5 for
    // getPixel is refused even though cutting off its fraction would give 0, so the range is
    // checked before the cut. The first wrong grid has 5 rows of 9 where 5 rows of 10 are needed.
    const Case cases[] = {
        {"setPixel x", [&] { canvas.setPixel(10, 0, 1); },
         "GCanvas::setPixel: x" + range + "(10.000000,0.000000)"},
        {"setPixel y", [&] { canvas.setPixel(0, 5, 1, 2, 3); },
         "GCanvas::setPixel: y" + range + "(0.000000,5.000000)"},
        {"setPixelARGB", [&] { canvas.setPixelARGB(-1, 0, 1); },
         "GCanvas::setPixelARGB: x" + range + "(-1.000000,0.000000)"},
        {"getPixel", [&] { canvas.getPixel(0, -0.5); },
         "GCanvas::getPixel: value" + range + "(0.000000,-0.500000)"},
        {"getPixelARGB", [&] { canvas.getPixelARGB(10, 4); },
         "GCanvas::getPixelARGB: value" + range + "(10.000000,4.000000)"},
        {"fillRegion", [&] { canvas.fillRegion(5, 0, 6, 1, 0); },
         "GCanvas::fillRegion: value" + range + "(10.000000,0.000000)"},
        {"setPixels", [&] { canvas.setPixels(Grid<int>(5, 9)); }, "GCanvas::setPixels: wrong size"},
        {"setPixelsARGB", [&] { canvas.setPixelsARGB(Grid<int>(4, 10)); },
         "GCanvas::setPixelsARGB: wrong size"},
        {"colour name", [&] { canvas.setPixel(0, 0, "nocolour"); },
         "GColor::convertColorToRGB: Undefined color - \"nocolour\""},
        {"colour digits", [&] { canvas.fill("#12xz56"); },
         "GColor::convertColorToRGB: Illegal color - \"#12xz56\""},
        {"null shape", [&] { canvas.draw(static_cast<GObject*>(nullptr)); },
         "GCanvas::draw: value must be non-null"},
        {"null canvas", [&] { canvas.countDiffPixels(static_cast<GCanvas*>(nullptr)); },
         "GCanvas::countDiffPixels: value must be non-null"},
        // The shape layer's operations are its compound's, and so are their messages.
        {"null added shape", [&] { canvas.add(static_cast<GObject*>(nullptr)); },
         "GCompound::add: value must be non-null"},
        {"null placed shape", [&] { canvas.add(static_cast<GObject*>(nullptr), 1, 2); },
         "GCompound::add: value must be non-null"},
        {"null removed shape", [&] { canvas.remove(static_cast<GObject*>(nullptr)); },
         "GCompound::remove: value must be non-null"},
        {"rgb", [] { GCanvas::createRgbPixel(0, 256, 0); }, "RGB values must be between 0-255"},
        {"argb", [] { GCanvas::createArgbPixel(-1, 0, 0, 0); }, "ARGB values must be between 0-255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
    // The farthest corner is still accepted, which fixes the limit from the inside.
    EXPECT_NO_THROW(canvas.setPixel(9, 4, 1));
    EXPECT_EQ(argbAt(canvas, 0, 0), WHITE);  // no refused write touched a pixel
    EXPECT_EQ(GCanvas::createArgbPixel(0x80, 1, 2, 3), static_cast<int>(0x80010203u));
    EXPECT_EQ(GCanvas::getAlpha(static_cast<int>(0x80FF0000u)), 0x80);
    int r = 0, g = 0, b = 0;
    GCanvas::getRedGreenBlue(0x010203, r, g, b);
    // One number checks all three parts and their order: 1, 2 and 3 give 123, and any swap gives
    // something else.
    EXPECT_EQ(r * 100 + g * 10 + b, 123);
}

TEST_F(CanvasTest, AnUnsetPenStampsLinesRectanglesAndOvalsInBlack) {
    GCanvas canvas(40, 20);
    canvas.drawLine(0, 10, 9, 10);
    canvas.fillRect(12, 2, 5, 4);
    // The frame runs from x = 24 to 34 and y = 2 to 12. An odd size has a middle pixel, (29, 7).
    // The frame's corners lie outside the curve and must stay white.
    canvas.fillOval(24, 2, 11, 11);
    for (int x : {0, 5, 8}) {  // whether the end point itself is drawn is the toolkit's choice
        EXPECT_EQ(argbAt(canvas, x, 10), BLACK) << x;
    }
    EXPECT_EQ(argbAt(canvas, 5, 9), WHITE);
    EXPECT_EQ(argbAt(canvas, 5, 11), WHITE);
    EXPECT_EQ(argbAt(canvas, 11, 10), WHITE);
    EXPECT_EQ(argbAt(canvas, 14, 4), BLACK);  // filled inside
    EXPECT_EQ(argbAt(canvas, 29, 7), BLACK);  // the oval's centre
    EXPECT_EQ(argbAt(canvas, 24, 2), WHITE);  // outside the oval, inside its frame
    EXPECT_EQ(argbAt(canvas, 34, 12), WHITE);
}

TEST_F(CanvasTest, RectanglesAndOvalsLandOnExactPixels) {
    GCanvas canvas(40, 20);
    canvas.setColor("blue");
    canvas.drawRect(2, 3, 5, 4);
    // The fill colour and the pen colour are separate: fillRect paints the inside red and still
    // draws its outline in the blue set earlier.
    canvas.setFillColor("red");
    canvas.fillRect(20, 3, 5, 4);
    const unsigned int BLUE = 0xFF0000FFu;
    // The outline runs through x = 2 and 7, y = 3 and 7; the inside stays white.
    for (auto [x, y] : {std::pair{2, 3}, {7, 3}, {2, 7}, {7, 7}, {4, 3}, {2, 5}}) {
        EXPECT_EQ(argbAt(canvas, x, y), BLUE) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{4, 5}, {1, 3}, {8, 3}, {2, 2}, {2, 8}}) {
        EXPECT_EQ(argbAt(canvas, x, y), WHITE) << x << "," << y;
    }
    EXPECT_EQ(argbAt(canvas, 22, 5), RED);   // fill
    EXPECT_EQ(argbAt(canvas, 20, 3), BLUE);  // outline in the pen colour
    // The outline's right edge is at 20 + 5 = 25, so 26 is the first column outside.
    EXPECT_EQ(argbAt(canvas, 26, 5), WHITE);

    // drawOval leaves the centre alone although a fill colour is set, so only the fill forms use
    // that colour.
    canvas.drawOval(0, 10, 9, 9);
    EXPECT_EQ(argbAt(canvas, 4, 10), BLUE);   // top of the outline
    EXPECT_EQ(argbAt(canvas, 4, 14), WHITE);  // unfilled centre
    EXPECT_EQ(argbAt(canvas, 0, 10), WHITE);
}

TEST_F(CanvasTest, ComparesPixelsWithinAndBeyondTheCommonArea) {
    GCanvas small(10, 10);
    GCanvas wide(12, 10);
    // Pixels that exist on only one canvas count as different: two extra columns of 10 pixels make
    // 20.
    EXPECT_EQ(small.countDiffPixels(wide), 20);
    EXPECT_EQ(small.countDiffPixels(small), 0);
    // A region may reach past the canvas on every side; places that neither canvas has are not
    // counted.
    EXPECT_EQ(small.countDiffPixels(small, -5, -5, 20, 20), 0);
    // A region 11 wide takes in one of the two extra columns, so 10 pixels differ.
    EXPECT_EQ(small.countDiffPixels(wide, 0, 0, 11, 10), 10);
    EXPECT_FALSE(small.equals(wide));

    GCanvas faded(10, 10);
    // The comparison leaves alpha out, so transparent white equals opaque white. The one pixel
    // changed below is then the only difference.
    faded.setPixelsARGB(Grid<int>(10, 10, 0x00FFFFFF));  // white, but transparent
    EXPECT_EQ(small.countDiffPixels(faded), 0);
    faded.setPixel(3, 4, 0x000001);
    EXPECT_EQ(small.countDiffPixels(&faded), 1);
    EXPECT_TRUE(small.equals(faded));  // sizes only

    // diff returns a new canvas that belongs to the caller, so each result goes straight into a
    // unique_ptr.
    std::unique_ptr<GCanvas> same(small.diff(small, 0xFF00FF));
    EXPECT_EQ(same->getPixel(5, 5), 0xFFFFFF);
    std::unique_ptr<GCanvas> wider(small.diff(&wide, 0xFF00FF));
    // The result is as wide as the wider canvas. Columns 10 and 11 exist on one side only and are
    // marked, while the common area keeps its own colour.
    EXPECT_EQ(wider->getWidth(), 12);
    EXPECT_EQ(wider->getPixel(9, 9), 0xFFFFFF);
    EXPECT_EQ(wider->getPixel(10, 0), 0xFF00FF);
    EXPECT_EQ(wider->getPixel(11, 9), 0xFF00FF);
    // No colour is passed here, and the mark comes out as 0xFF00FF, which is therefore the
    // default.
    std::unique_ptr<GCanvas> marked(small.diff(faded));
    EXPECT_EQ(marked->getPixel(3, 4), 0xFF00FF);
}

TEST_F(CanvasTest, SavesAndLoadsThroughPng) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("picture.png").toStdString();
    GCanvas original(7, 5);
    original.setPixel(2, 3, 0xFF0000);
    // A half-transparent pixel goes into the file as well, so a save or load that dropped alpha
    // would be noticed.
    original.setPixelARGB(4, 1, 0x8000FF00);
    original.save(path);
    EXPECT_EQ(original.getFilename(), path);

    GCanvas loaded(path);
    EXPECT_EQ(loaded.getFilename(), path);
    EXPECT_EQ(loaded.getSize(), GDimension(7, 5));
    EXPECT_EQ(argbAt(loaded, 2, 3), RED);
    EXPECT_EQ(argbAt(loaded, 4, 1), 0x8000FF00u);
    EXPECT_EQ(loaded.countDiffPixels(original), 0);

    std::istringstream stream(pngBytes(QImage(path.c_str())));
    GCanvas streamed(stream);
    // A canvas made from a stream has no path, so it gets this fixed text as its file name.
    EXPECT_EQ(streamed.getFilename(), "std::istream data");
    EXPECT_EQ(streamed.getSize(), GDimension(7, 5));
    EXPECT_EQ(argbAt(streamed, 2, 3), RED);

    std::istringstream junk("not an image");
    EXPECT_EQ(messageOf([&] { GCanvas bad(junk); }),
              "GCanvas::constructor: could not load image from input stream");
    EXPECT_EQ(messageOf([&] { original.save(folder.filePath("no/such/folder/x.png").toStdString()); }),
              "GCanvas::save: failed to save to " + folder.filePath("no/such/folder/x.png").toStdString());
    // The failed save has not changed the file name: it still gives the path of the last save that
    // worked.
    EXPECT_EQ(original.getFilename(), path);
}

TEST_F(CanvasTest, AFailedLoadLeavesTheCanvasAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string junk = folder.filePath("junk.png").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which writes the text out and
    // closes the file before it is loaded.
    std::ofstream(junk) << "not an image";
    const std::string missing = folder.filePath("missing.png").toStdString();
    GCanvas canvas(6, 4);
    canvas.setPixel(1, 1, 0xFF0000);
    EXPECT_EQ(messageOf([&] { canvas.load(missing); }), "GCanvas::load: file not found: " + missing);
    EXPECT_EQ(messageOf([&] { canvas.load(junk); }), "GCanvas::load: failed to load from " + junk);
    // Neither failure left a trace: file name, size and pixels are as before, so a load must not
    // change the canvas until it has a usable image.
    EXPECT_EQ(canvas.getFilename(), "");
    EXPECT_EQ(canvas.getSize(), GDimension(6, 4));
    EXPECT_EQ(argbAt(canvas, 1, 1), RED);
    EXPECT_EQ(argbAt(canvas, 5, 3), WHITE);
}

TEST_F(CanvasTest, AHiddenCanvasKeepsItsImageInStepWithItsSize) {
    // A hidden widget is told of no resize: the image still follows the size that the checks use.
    GCanvas canvas(10, 10);
    canvas.setPixel(2, 2, 0xFF0000);
    canvas.setSize(20, 15);
    // This point lies outside the old 10 by 10 image, so writing it works only if the image has
    // grown with the size.
    canvas.setPixel(15, 12, 0x0000FF);
    EXPECT_EQ(canvas.getPixel(15, 12), 0x0000FF);
    EXPECT_EQ(canvas.getPixel(2, 2), 0xFF0000);
    // New area takes the background colour, and the pixel set before the growth stays where it
    // was.
    EXPECT_EQ(canvas.getPixel(12, 12), 0xFFFFFF);
    EXPECT_EQ(canvas.getPixels().numCols(), 20);
    canvas.setSize(5, 5);
    // After shrinking, the checks use the new size at once: (6, 6) was valid a moment ago and is
    // now refused.
    EXPECT_THROW(canvas.getPixel(6, 6), ErrorException);
    EXPECT_EQ(canvas.getPixelsARGB().numRows(), 5);
    EXPECT_EQ(canvas.getPixel(2, 2), 0xFF0000);
}

TEST_F(CanvasTest, AnImageMadeFromTheCanvasKeepsWhatItShowed) {
    GCanvas canvas(6, 6);
    canvas.setPixel(1, 1, 0xFF0000);
    std::unique_ptr<GImage> snapshot(canvas.toGImage());
    // Both the size and a pixel are changed after the snapshot, so an image that shared the
    // canvas's storage would show one or the other.
    canvas.setSize(12, 12);
    canvas.setPixel(1, 1, 0x00FF00);
    EXPECT_EQ(snapshot->getWidth(), 6);
    // The image's getPixel includes alpha, unlike the canvas's, hence the comparison with the full
    // constant.
    EXPECT_EQ(static_cast<unsigned int>(snapshot->getPixel(1, 1)), RED);
    EXPECT_EQ(canvas.getPixel(1, 1), 0x00FF00);
}

TEST_F(ShownCanvas, ShapesPaintOverThePixelLayerWithoutEnteringIt) {
    canvas->fillRect(0, 0, 4, 4);  // black, stamped
    GRect shape(10, 10, 8, 8);
    shape.setFilled(true);
    shape.setFillColor("red");
    canvas->add(shape);
    EXPECT_EQ(canvas->getElementCount(), 1);
    // The same address comes back, so the canvas refers to this object and does not hold a copy.
    // It lives on the test's stack and has to leave the canvas before the test ends, which flatten
    // sees to.
    EXPECT_EQ(canvas->getElementAt(12, 12), &shape);
    EXPECT_TRUE(canvas->contains(12, 12));
    // getPixel reads the pixel layer alone, so it stays white under the red shape.
    EXPECT_EQ(canvas->getPixel(12, 12), 0xFFFFFF);
    // Grabbing the widget paints it as the user would see it, both layers together. The toolkit's
    // calls are made on the GUI thread and only the finished image comes back.
    const QImage shown = guitest::onGui([this] { return canvas->getWidget()->grab().toImage(); });
    EXPECT_EQ(shown.pixel(12, 12) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(shown.pixel(30, 30) & 0xFFFFFFu, 0xFFFFFFu);

    QTemporaryDir folder;
    const std::string path = folder.filePath("shapes.png").toStdString();
    canvas->save(path);
    EXPECT_EQ(QImage(path.c_str()).pixel(12, 12) & 0xFFFFFFu, 0xFF0000u);
    // The saved file contains the shape, but saving has not stamped it into the canvas's own
    // pixels.
    EXPECT_EQ(canvas->getPixel(12, 12), 0xFFFFFF);

    canvas->flatten();
    EXPECT_EQ(canvas->getElementCount(), 0);
    // flatten is the step that moves shapes into the pixel layer: the red becomes a real pixel and
    // the list of shapes is empty.
    EXPECT_EQ(canvas->getPixel(12, 12), 0xFF0000);
    canvas->clear();
    EXPECT_EQ(canvas->getPixel(12, 12), 0xFFFFFF);
}

// Counts a widget's paints and the region they covered; GUI thread only.
struct PaintRecorder : QObject {
    // Returning false lets the event go on to the widget; true would stop it, and the canvas would
    // never be painted.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            paints++;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    // Made on the GUI thread: the toolkit filters a widget's events only through an object of its thread.
    static PaintRecorder* watching(QWidget* widget) {
        // The recorder has no parent, so each test deletes it, again on the GUI thread.
        return guitest::onGui([widget] {
            auto* made = new PaintRecorder();
            widget->installEventFilter(made);
            return made;
        });
    }
    int paints = 0;
    QRegion painted;
};

TEST_F(ShownCanvas, ARunOfPixelWritesIsPaintedOnceTheEventLoopTurnsAndCoversEveryPixel) {
    PaintRecorder* recorder = PaintRecorder::watching(canvas->getWidget());
    // The points include two opposite corners of the 60 by 40 canvas and several far apart, so a
    // repaint that covered only the first or last write would miss some.
    const std::vector<QPoint> written = {{0, 0}, {1, 0}, {2, 0}, {30, 20}, {59, 39}, {10, 35}, {45, 3}};
    // The whole run inside one turn of the event loop: painting pixel by pixel would paint during it.
    const int paintsDuringTheRun = guitest::onGui([&] {
        // Reset inside the same closure as the writes, so that no earlier paint can be counted and
        // none can slip in between.
        recorder->paints = 0;
        recorder->painted = QRegion();
        for (const QPoint& point : written) {
            canvas->setPixel(point.x(), point.y(), 0xFF0000);
        }
        return recorder->paints;
    });
    EXPECT_EQ(paintsDuringTheRun, 0);
    const bool paintedLater =
        guitest::waitUntil([&] { return guitest::onGui([&] { return recorder->paints > 0; }); });
    // Copied before the grab below, which draws the widget as well and could add to the region.
    const QRegion painted = guitest::onGui([&] { return recorder->painted; });
    const QImage shown = guitest::onGui([this] { return canvas->getWidget()->grab().toImage(); });
    // Deleted before the assertion, which would leave the test early if it failed; deleting it
    // also takes the filter off the widget.
    guitest::onGui([&] { delete recorder; });
    ASSERT_TRUE(paintedLater);
    for (const QPoint& point : written) {
        // The trace packs the point into one number: (30, 20) shows as 3020.
        SCOPED_TRACE(point.x() * 100 + point.y());
        EXPECT_TRUE(painted.contains(point));
        EXPECT_EQ(shown.pixel(point) & 0xFFFFFFu, 0xFF0000u);
    }
}

TEST_F(ShownCanvas, ARunOfPixelWritesFromTheProgramThreadIsNotPaintedPixelByPixel) {
    // Between two closures of a burst the hand-off delivers what the toolkit posted, so a paint asked for
    // per pixel would paint once per write. Only the event loop's own turns may paint, and a run of
    // back-to-back writes gets few of them even on a busy machine, where the GUI thread may stop lingering.
    PaintRecorder* recorder = PaintRecorder::watching(canvas->getWidget());
    // The first paint of the shown canvas may have come before the recorder: ask for one more, so that
    // none is still to come once the run starts.
    guitest::onGui([this] { canvas->getWidget()->update(); });
    ASSERT_TRUE(guitest::waitUntil([&] { return guitest::onGui([&] { return recorder->paints > 0; }); }));
    // The count starts again only after the requested paint has been seen, so that paint is not
    // blamed on the writes.
    guitest::onGui([&] { recorder->paints = 0; });
    const int WRITES = 400;
    for (int i = 0; i < WRITES; i++) {
        // Each write is a separate call from the test's thread. 400 writes fill rows 0 to 5 and
        // then 40 pixels of row 6, so the point (19, 6) checked below is written at i = 379, near
        // the end.
        canvas->setPixel(i % 60, i / 60, 0x0000FF);
    }
    const int paintsDuringTheRun = guitest::onGui([&] { return recorder->paints; });
    // Painting once per write would give about 400. The limit of 200 leaves room for the event
    // loop's own turns on a slow machine.
    EXPECT_LT(paintsDuringTheRun, WRITES / 2);
    EXPECT_TRUE(guitest::waitUntil(
        [&] { return guitest::onGui([&] { return recorder->painted.contains(QPoint(19, 6)); }); }));
    const QImage shown = guitest::onGui([this] { return canvas->getWidget()->grab().toImage(); });
    guitest::onGui([&] { delete recorder; });
    EXPECT_EQ(shown.pixel(19, 6) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(canvas->getPixel(19, 6), 0x0000FF);
}

TEST_F(ShownCanvas, LoadingAndResizingAShownCanvasDoNotDeadlock) {
    // A shown widget reports its resize inside the locked step, and the repaint that follows runs there too.
    QTemporaryDir folder;
    const std::string path = folder.filePath("big.png").toStdString();
    // Larger than the canvas in both directions, so loading it has to resize the shown widget.
    QImage picture(80, 50, QImage::Format_ARGB32);
    picture.fill(RED);
    ASSERT_TRUE(picture.save(path.c_str()));
    canvas->setPixel(1, 1, 0x0000FF);
    canvas->load(path);
    EXPECT_EQ(canvas->getSize(), GDimension(80, 50));
    EXPECT_EQ(argbAt(*canvas, 79, 49), RED);

    canvas->setPixel(3, 3, 0x00FF00);
    canvas->setSize(100, 60);  // growing keeps the pixels where they were
    EXPECT_EQ(canvas->getPixel(3, 3), 0x00FF00);
    EXPECT_EQ(canvas->getPixel(79, 49), 0xFF0000);
    // This point was outside the loaded picture of 80 by 50, so it shows the background that fills
    // the added area.
    EXPECT_EQ(canvas->getPixel(90, 55), 0xFFFFFF);
    canvas->setBackground("yellow");
    // Changing the background refills everything, and the green pixel set above is lost.
    EXPECT_EQ(canvas->getPixel(3, 3), 0xFFFF00);
}

TEST_F(ShownCanvas, AClickListenerAloneGetsClicksButNoReleases) {
    canvas->setClickListener(recorder());
    // Each call sends a press and a release, and the pair produces a single "click". The listener
    // was set for clicks, so the press and the release go unreported.
    click();
    click();
    EXPECT_EQ(seen(), std::vector<std::string>({"click", "click"}));
}

TEST_F(ShownCanvas, ADoubleClickReportsBothPressesAndTheDoubleClick) {
    canvas->setMouseListener(recorder());
    canvas->setActionCommand("again");
    std::string command;
    double x = -1;
    // Writes into the same list as the mouse listener, so the order between the two listeners can
    // be checked.
    canvas->setDoubleClickListener([this, &command, &x](GEvent event) {
        names.push_back(event.getName());
        command = event.getActionCommand();
        x = event.getX();
    });
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    // The toolkit sends this in place of a second press, so the canvas has to report "mousepress"
    // itself before "doubleclick"; otherwise the second release would have no press before it.
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 5.4, 6);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(seen(), std::vector<std::string>({"mousepress", "mouserelease", "click", "mousepress",
                                                "doubleclick", "mouserelease", "click"}));
    EXPECT_EQ(command, "again");
    // The event carries whole pixels: 5.4 arrives as 5.
    EXPECT_EQ(x, 5);
}

TEST_F(ShownCanvas, MovesDragsWheelsAndCrossingsFireTheirNames) {
    canvas->setEventListener("mousedrag", recorder());
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    // A move counts as a drag when a button is held. The one before it, with none held, is a plain
    // move and has no listener yet.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(seen(), std::vector<std::string>({"mousedrag"}));

    canvas->setMouseListener(recorder());
    // Cleared on the GUI thread, where the listeners write the list.
    guitest::onGui([this] { names.clear(); });
    // A positive vertical turn is reported as up and a negative one as down.
    for (int delta : {120, -120}) {
        QWheelEvent wheel(QPointF(3, 3), QPointF(3, 3), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        send(&wheel);
    }
    // A sideways turn has a vertical part of 0 and must fire neither name, so nothing appears for
    // it in the list below.
    QWheelEvent sideways(QPointF(3, 3), QPointF(3, 3), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    send(&sideways);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    send(&enter);
    send(&leave);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(seen(), std::vector<std::string>(
                          {"mousewheelup", "mousewheeldown", "mouseenter", "mouseexit", "mousemove"}));
}

TEST_F(ShownCanvas, KeysArriveOnceTheCanvasCanTakeTheFocus) {
    std::string typed;
    canvas->setKeyListener([this, &typed](GEvent event) {
        names.push_back(event.getName());
        typed += event.getKeyChar();
    });
    // A widget that does not accept the focus gets no keys from the user, so this property is
    // checked separately: the events below are sent directly and would arrive without it.
    EXPECT_EQ(guitest::onGui([this] { return canvas->getWidget()->focusPolicy(); }), Qt::StrongFocus);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    send(&press);
    send(&release);
    // One key press and release give three events, with "keytype" after the release. Each carries
    // the character, which makes "aaa".
    EXPECT_EQ(seen(), std::vector<std::string>({"keypress", "keyrelease", "keytype"}));
    EXPECT_EQ(typed, "aaa");
}

TEST_F(ShownCanvas, HiddenOrDestroyedCanvasesFireNothing) {
    canvas->setClickListener(recorder());
    guitest::onGui([this] { canvas->getWidget()->hide(); });
    click();
    EXPECT_TRUE(seen().empty());

    guitest::onGui([this] { canvas->getWidget()->show(); });
    // The canvas must be visible again before it is destroyed, so that the silence afterwards is
    // due to its end and not to being hidden.
    ASSERT_TRUE(guitest::waitUntil([this] { return canvas->isVisible(); }));
    // Taken while the canvas still exists, because it cannot be asked for its widget afterwards.
    QWidget* widget = canvas->getWidget();
    canvas.reset();
    // The widget stays with its toolkit parent and still gets events and paints.
    guitest::onGui([widget] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        // repaint draws at once and not at a later turn of the event loop, so the paint without a
        // canvas happens inside this test.
        widget->repaint();
    });
    EXPECT_TRUE(seen().empty());
}

}  // namespace
