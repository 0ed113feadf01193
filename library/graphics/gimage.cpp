/*
 * Holds a QImage and draws it as a shape, with access to single pixels. Decoding and blank
 * creation run on the GUI thread into a local image, and adopt then installs a decoded one
 * together with its size. _qimage is the pointer that drawing and pixel access use, whether the
 * image is owned through _ownedImage or lent by the caller. Both pointers and the size are guarded
 * by the lock that GObject shares among shapes.
 */
#include "gimage.h"

#include "errorexception.h"
#include "fileutils.h"
#include "gthread.h"
#include "require.h"

#include <QPainter>

#include <iterator>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// Pixels are read and written as 0xAARRGGBB; a decoded file may come in any of the toolkit's formats
// (indexed, grey, premultiplied), where setPixel would store something else.
std::unique_ptr<QImage> asArgb(std::unique_ptr<QImage> image) {
    if (image->format() != QImage::Format_ARGB32) {
        *image = image->convertToFormat(QImage::Format_ARGB32);
    }
    return image;
}

}  // namespace

GImage::GImage(const std::string& fileName, double x, double y) : GObject(x, y, 0, 0), _filename(fileName) {
    // The base starts with size 0 by 0; a successful load sets the real size through adopt.
    if (!load(fileName)) {
        error("GImage::constructor: unable to load image from: \"" + fileName + "\"");
    }
}

GImage::GImage(std::istream& source, double x, double y)
    : GObject(x, y, 0, 0), _filename("std::istream source") {
    if (!loadFromStream(source)) {
        error("GImage::constructor: unable to load image from stream input");
    }
}

GImage::GImage(double width, double height) : GObject(0, 0, 0, 0) {
    // Checked before any image is made. The fields keep a fraction in the given size, while the
    // image itself is measured in whole pixels.
    require::nonNegative2D(width, height, "GImage::constructor", "width", "height");
    _width = width;
    _height = height;
    std::unique_ptr<QImage> image;
    GThread::runOnQtGuiThread([&image, width, height]() {
        image = std::make_unique<QImage>(veltramlib::toPixel(width), veltramlib::toPixel(height),
                                         QImage::Format_ARGB32);
        // A fresh toolkit image holds whatever the memory held; a blank image must read and draw the same
        // every time.
        image->fill(0);
    });
    _ownedImage = std::move(image);
    _qimage = _ownedImage.get();
}

// The caller keeps ownership, so the image must outlive the shape or be replaced by a load before
// it goes. _ownedImage stays empty.
GImage::GImage(QImage* qimage) : GObject(0, 0, 0, 0) {
    require::nonNull(qimage, "GImage::constructor");
    _qimage = qimage;
    _width = qimage->width();
    _height = qimage->height();
}

GImage::GImage(const QImage& image) : GObject(0, 0, image.width(), image.height()) {
    _ownedImage = std::make_unique<QImage>(image);
    _qimage = _ownedImage.get();
}

// Detaches here, while the object is still a whole GImage; by the time the base destructor runs,
// its image members are gone.
GImage::~GImage() {
    detachFromParent();
}

void GImage::adopt(std::unique_ptr<QImage> image) {
    {
        // Size and image change under one guard, so draw cannot pair the new size with the old
        // image. Moving into _ownedImage frees an earlier owned image; a lent one is merely no
        // longer pointed to.
        ShapeGuard guard(shapeLock());
        _width = image->width();
        _height = image->height();
        _ownedImage = std::move(image);
        _qimage = _ownedImage.get();
    }
    repaint();
}

bool GImage::load(const std::string& fileName) {
    if (fileName.empty() || !fileExists(fileName)) {
        return false;
    }
    // Decoded aside, so a file that fails leaves the shown image as it was rather than an empty one.
    std::unique_ptr<QImage> image;
    bool loaded = false;
    GThread::runOnQtGuiThread([&image, &loaded, &fileName]() {
        image = std::make_unique<QImage>();
        loaded = image->load(QString::fromStdString(fileName));
        if (loaded) {
            image = asArgb(std::move(image));
        }
    });
    if (loaded) {
        adopt(std::move(image));
    }
    return loaded;
}

bool GImage::loadFromStream(std::istream& input) {
    // Reads to the end of the stream, so the input is used up even when decoding fails. The extra
    // parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::unique_ptr<QImage> image;
    bool loaded = false;
    GThread::runOnQtGuiThread([&image, &loaded, &bytes]() {
        image = std::make_unique<QImage>();
        loaded =
            image->loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        if (loaded) {
            image = asArgb(std::move(image));
        }
    });
    if (loaded) {
        adopt(std::move(image));
    }
    return loaded;
}

void GImage::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    if (_qimage == nullptr) {
        return;
    }
    painter->setOpacity(_opacity);
    painter->setTransform(_transform, /* combine */ false);
    // A 40 by 30 image in a shape of that size is drawn pixel for pixel at a whole-pixel position;
    // after setSize(80, 60) it is stretched into the frame instead.
    if (GDimension(getWidth(), getHeight()) == GDimension(_qimage->width(), _qimage->height())) {
        painter->drawImage(veltramlib::toPixel(getX()), veltramlib::toPixel(getY()), *_qimage);
    } else {
        painter->drawImage(QRectF(getX(), getY(), getWidth(), getHeight()), *_qimage);
    }
}

std::string GImage::getType() const {
    return "GImage";
}

std::string GImage::getFileName() const {
    return guarded(_filename);
}

int GImage::getPixel(int x, int y) const {
    // A shape 40 wide accepts x from 0 to 39. The limit follows the shape, not the image, so an
    // enlarged shape lets coordinates through that the image lacks, and valid below catches them.
    require::inRange2D(x, y, veltramlib::toPixel(getWidth()) - 1, veltramlib::toPixel(getHeight()) - 1,
                       "GImage::getPixel", "x", "y");
    ShapeGuard guard(shapeLock());
    if (_qimage == nullptr || !_qimage->valid(x, y)) {
        return 0;
    }
    return static_cast<int>(_qimage->pixel(x, y));
}

void GImage::setPixel(int x, int y, int argb) {
    ShapeGuard guard(shapeLock());
    // Coordinates outside the image are ignored, where getPixel checks them against the shape's
    // size. The alpha bits count: in an ARGB32 image 0x00FF0000 stores a fully transparent pixel,
    // 0xFFFF0000 solid red.
    if (_qimage != nullptr && _qimage->valid(x, y)) {
        _qimage->setPixel(x, y, static_cast<QRgb>(argb));
    }
}

QImage* GImage::getQImage() const {
    // The lock covers only reading the pointer. A later successful load frees an owned image, so a
    // pointer kept across one would dangle.
    return guarded(_qimage);
}

std::string GImage::toStringExtra() const {
    return "filename=\"" + getFileName() + "\"";
}
