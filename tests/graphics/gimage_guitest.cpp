// Image shapes: loading from files and streams with their errors, blank images, lent images, and pixels
// read back through the shape.
#include "gimage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "errormessage.h"
#include "guitest.h"
#include "pngbytes.h"

namespace {

// Pixels pass through getPixel and setPixel as int here, and a value with the top alpha bit set
// does not fit a positive int: 0xFFFF0000 turns into -65536 with the same bits. Without the casts
// the comparisons would mix signed and unsigned.
const int OPAQUE_RED = static_cast<int>(0xFFFF0000u);
const int HALF_GREEN = static_cast<int>(0x8000FF00u);

// A 3 x 2 picture: red everywhere but a half-transparent green pixel at (1, 0).
QImage samplePicture() {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(0xFFFF0000u);
    picture.setPixel(1, 0, 0x8000FF00u);
    // Format_ARGB32 keeps colour channels unmultiplied by alpha, so 0x8000FF00 can be read back
    // bit for bit even though it is half transparent.
    return picture;
}

class ImageFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }

    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before its path is handed to a loader. Binary mode keeps the PNG bytes free of newline
    // translation.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Created anew with the fixture of each test and deleted with its contents afterwards, so
    // files of one test cannot be found by another.
    QTemporaryDir folder;
};

}  // namespace

// The location moves the bounds but not the pixel coordinates: the shape stands at (4, 5), yet the
// green pixel is still read at (1, 0).
TEST_F(ImageFiles, LoadsAFileAndReadsItsPixelsBack) {
    const std::string file = write("sample.png", pngBytes(samplePicture()));
    GImage image(file, 4, 5);
    EXPECT_EQ(image.getFileName(), file);
    EXPECT_EQ(image.getBounds(), GRectangle(4, 5, 3, 2));
    EXPECT_EQ(image.getPixel(0, 0), OPAQUE_RED);
    EXPECT_EQ(image.getPixel(1, 0), HALF_GREEN);
    EXPECT_EQ(image.getPixel(2, 1), OPAQUE_RED);
    EXPECT_EQ(image.getType(), "GImage");
    EXPECT_EQ(image.toString(),
              "GImage(x=4.000000,y=5.000000,w=3.000000,h=2.000000,filename=\"" + file + "\")");
}

TEST_F(ImageFiles, AFileThatDoesNotLoadRaisesAndTheShapeKeepsWhatItShowed) {
    const std::string missing = path("missing.png");
    EXPECT_EQ(messageOf([&] { GImage image(missing); }),
              "GImage::constructor: unable to load image from: \"" + missing + "\"");
    EXPECT_EQ(messageOf([] { GImage image(""); }), "GImage::constructor: unable to load image from: \"\"");
    const std::string garbage = write("garbage.png", "this is no picture");
    EXPECT_EQ(messageOf([&] { GImage image(garbage); }),
              "GImage::constructor: unable to load image from: \"" + garbage + "\"");

    GImage image(write("sample.png", pngBytes(samplePicture())));
    // Kept to show that a failed load leaves the very same QImage object in place, not merely one
    // with equal pixels.
    QImage* shown = image.getQImage();
    // Unlike the constructor, load reports failure by returning false. The two files fail
    // differently: one exists but holds no picture, the other is not there.
    EXPECT_FALSE(image.load(garbage));
    EXPECT_FALSE(image.load(missing));
    EXPECT_EQ(image.getQImage(), shown);
    EXPECT_EQ(image.getSize(), GDimension(3, 2));
    EXPECT_EQ(image.getPixel(1, 0), HALF_GREEN);

    QImage bigger(5, 4, QImage::Format_ARGB32);
    bigger.fill(0xFF0000FFu);
    EXPECT_TRUE(image.load(write("bigger.png", pngBytes(bigger))));
    EXPECT_EQ(image.getSize(), GDimension(5, 4));
    // (4, 3) is the last pixel of the 5 x 4 picture and lies outside the earlier 3 x 2 one, so it
    // is readable only if size and pixels were both replaced.
    EXPECT_EQ(image.getPixel(4, 3), static_cast<int>(0xFF0000FFu));
}

TEST_F(ImageFiles, PalettedFilesStillTakeArgbPixels) {
    const QImage paletted = samplePicture().convertToFormat(QImage::Format_Indexed8);
    GImage image(write("paletted.png", pngBytes(paletted)));
    // On an indexed QImage, setPixel takes a palette index instead of a colour, so this value can
    // be stored only if the loaded picture was brought into a format that holds colours directly.
    image.setPixel(0, 0, static_cast<int>(0xFF123456u));
    EXPECT_EQ(image.getPixel(0, 0), static_cast<int>(0xFF123456u));
}

TEST(GImage, LoadsFromAStream) {
    std::istringstream source(pngBytes(samplePicture()));
    GImage image(source, 1, 2);
    // A stream has no path, so a fixed text takes the place of the file name.
    EXPECT_EQ(image.getFileName(), "std::istream source");
    EXPECT_EQ(image.getSize(), GDimension(3, 2));
    EXPECT_EQ(image.getPixel(1, 0), HALF_GREEN);

    std::istringstream junk("no picture here");
    EXPECT_EQ(messageOf([&] { GImage bad(junk); }),
              "GImage::constructor: unable to load image from stream input");
    std::istringstream empty("");
    EXPECT_FALSE(image.loadFromStream(empty));
    EXPECT_EQ(image.getPixel(0, 0), OPAQUE_RED);
}

TEST(GImage, ABlankImageIsTransparentAndCheckedAgainstTheShapeSize) {
    GImage image(10, 5);
    EXPECT_EQ(image.getFileName(), "");
    EXPECT_EQ(image.getLocation(), GPoint(0, 0));
    ASSERT_NE(image.getQImage(), nullptr);
    EXPECT_EQ(image.getQImage()->format(), QImage::Format_ARGB32);
    for (int y = 0; y < 5; y++) {
        for (int x = 0; x < 10; x++) {
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 50 of them.
            ASSERT_EQ(image.getPixel(x, y), 0) << x << "," << y;
        }
    }
    EXPECT_EQ(messageOf([&] { image.getPixel(10, 0); }),
              "GImage::getPixel: x must be between (0,0)-(9,4) inclusive but was (10,0)");
    EXPECT_EQ(messageOf([&] { image.getPixel(0, -1); }),
              "GImage::getPixel: y must be between (0,0)-(9,4) inclusive but was (0,-1)");

    image.setPixel(9, 4, OPAQUE_RED);
    EXPECT_EQ(image.getPixel(9, 4), OPAQUE_RED);
    // Grown beyond its picture: reads there are 0 and writes go nowhere.
    image.setSize(20, 10);
    // (19, 9) passes the range check because the shape is now 20 x 10, but the picture still ends
    // at (9, 4).
    EXPECT_EQ(image.getPixel(19, 9), 0);
    image.setPixel(15, 2, OPAQUE_RED);
    // Writing outside the shape itself is ignored too, whereas getPixel raises an error there.
    image.setPixel(-1, 300, OPAQUE_RED);
    EXPECT_EQ(image.getPixel(15, 2), 0);
    EXPECT_EQ(image.getQImage()->size(), QSize(10, 5));

    EXPECT_EQ(messageOf([] { GImage image(-1, 5); }),
              "GImage::constructor: width must be non-negative but was -1.000000");
    EXPECT_EQ(messageOf([] { GImage image(1, -5); }),
              "GImage::constructor: height must be non-negative but was -5.000000");
    // Zero is accepted as a size, since just negative values are refused, but then no coordinate
    // is in range, not even (0, 0).
    GImage none(0, 0);
    EXPECT_THROW(none.getPixel(0, 0), ErrorException);
}

TEST(GImage, ALentImageIsSharedAndOutlivesTheShape) {
    QImage lent = samplePicture();
    {
        GImage image(&lent);
        EXPECT_EQ(image.getQImage(), &lent);
        EXPECT_EQ(image.getSize(), GDimension(3, 2));
        image.setPixel(2, 1, HALF_GREEN);
    }
    // Read after the shape is gone: the write went into the caller's image, and the shape must not
    // delete it, as it lives on this function's stack.
    EXPECT_EQ(lent.pixel(2, 1), 0x8000FF00u);
    EXPECT_EQ(messageOf([] { GImage image(static_cast<QImage*>(nullptr)); }),
              "GImage::constructor: value must be non-null");
}
