// Images in and out of the canvas: loading files and streams, saving, GImage copies of the pixels, and
// comparing two canvases pixel by pixel.
#include "gcanvas.h"
#include "gcanvas_internal.h"

#include "errorexception.h"
#include "fileutils.h"
#include "gimage.h"
#include "gthread.h"
#include "require.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// Whether both images hold the pixel and it has the same red, green and blue in each (alpha is ignored).
bool sameRgbAt(const QImage* a, const QImage* b, int x, int y) {
    return a != nullptr && b != nullptr && a->valid(x, y) && b->valid(x, y) &&
           GCanvas::isSameRgb(static_cast<int>(canvasinternal::rowOf(*a, y)[x]),
                              static_cast<int>(canvasinternal::rowOf(*b, y)[x]));
}

// A decoded file may come in any of the toolkit's formats (indexed, grey, premultiplied); the pixel layer
// reads and writes plain 0xAARRGGBB.
std::unique_ptr<QImage> asPixelLayer(QImage decoded) {
    if (decoded.format() != QImage::Format_ARGB32) {
        decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    }
    return std::make_unique<QImage>(std::move(decoded));
}

}  // namespace

using canvasinternal::setRenderHints;
using veltramlib::toPixel;

// ---- GImage copies ----

GImage* GCanvas::toGImage() const {
    ensureBackgroundImageConstHack();
    QImage pixels;
    {
        ReadLock locker(*this);
        if (_backgroundImage != nullptr) {
            pixels = *_backgroundImage;  // shares the pixels; the canvas copies them when it next writes
        }
    }
    return new GImage(pixels);
}

// ---- files and streams ----

bool GCanvas::installLoaded(std::unique_ptr<QImage> image) {
    bool installed = false;
    changePixels([this, &image, &installed]() {
        const int width = image->width();
        const int height = image->height();
        _backgroundImage = std::move(image);
        // The size follows inside the same step, so no reader sees the new image with the old size; a shown
        // widget reports the resize at once, and the image already has that size.
        setSize(width, height);
        installed = true;
    });
    if (installed) {
        repaint();
    }
    return installed;
}

void GCanvas::load(const std::string& filename) {
    if (!fileExists(filename)) {
        error("GCanvas::load: file not found: " + filename);
    }
    // Decoded aside: a file the toolkit cannot read leaves the canvas as it was.
    std::unique_ptr<QImage> image;
    GThread::runOnQtGuiThread([&image, &filename]() {
        QImage decoded;
        if (decoded.load(QString::fromStdString(filename))) {
            image = asPixelLayer(std::move(decoded));
        }
    });
    if (image == nullptr) {
        error("GCanvas::load: failed to load from " + filename);
    }
    installLoaded(std::move(image));
    QWriteLocker locker(lock());
    _filename = filename;
}

bool GCanvas::loadFromStream(std::istream& input) {
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::unique_ptr<QImage> image;
    GThread::runOnQtGuiThread([&image, &bytes]() {
        QImage decoded;
        if (decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(bytes.size()))) {
            image = asPixelLayer(std::move(decoded));
        }
    });
    return image != nullptr && installLoaded(std::move(image));
}

QImage GCanvas::composeLocked() {
    if (_gcompound.isEmpty()) {
        return *_backgroundImage;
    }
    QImage composed = _backgroundImage->copy(0, 0, _backgroundImage->width(), _backgroundImage->height());
    if (!composed.isNull()) {
        QPainter painter(&composed);
        setRenderHints(painter);
        _gcompound.draw(&painter);
    }
    return composed;
}

void GCanvas::save(const std::string& filename) {
    ensureBackgroundImage();
    bool saved = false;
    GThread::runOnQtGuiThread([this, &filename, &saved]() {
        ReadLock locker(*this);
        if (_backgroundImage != nullptr) {
            saved = composeLocked().save(QString::fromStdString(filename));
        }
    });
    if (!saved) {
        error("GCanvas::save: failed to save to " + filename);
    }
    QWriteLocker locker(lock());
    _filename = filename;
}

std::string GCanvas::getFilename() const {
    QReadLocker locker(lock());
    return _filename;
}

// ---- comparison ----

int GCanvas::countDiffPixels(const GCanvas& image) const {
    // Over the box that holds both canvases: a pixel in only one of them counts, as does a pixel of both
    // whose colours differ, so the count is w1 h1 + w2 h2 - 2 min(w1, w2) min(h1, h2) plus the differences
    // of the common area.
    const int width = toPixel(std::max(getWidth(), image.getWidth()));
    const int height = toPixel(std::max(getHeight(), image.getHeight()));
    return countDiffPixels(image, 0, 0, width, height);
}

int GCanvas::countDiffPixels(const GCanvas& image, int xmin, int ymin, int xmax, int ymax) const {
    const QSize mySize = readyLayerSize();
    const QSize theirSize = image.readyLayerSize();
    ReadLock locker(*this);
    ReadLock theirLocker(image, *this);
    const QImage* mine = _backgroundImage.get();
    const QImage* theirs = image._backgroundImage.get();
    int diffs = 0;
    for (int y = ymin; y < ymax; y++) {
        for (int x = xmin; x < xmax; x++) {
            const bool inMine = x >= 0 && y >= 0 && x < mySize.width() && y < mySize.height();
            const bool inTheirs = x >= 0 && y >= 0 && x < theirSize.width() && y < theirSize.height();
            if (inMine != inTheirs) {
                diffs++;
            } else if (inMine && !sameRgbAt(mine, theirs, x, y)) {
                diffs++;
            }
        }
    }
    return diffs;
}

int GCanvas::countDiffPixels(const GCanvas* image) const {
    require::nonNull(image, "GCanvas::countDiffPixels");
    return countDiffPixels(*image);
}

int GCanvas::countDiffPixels(const GCanvas* image, int xmin, int ymin, int xmax, int ymax) const {
    require::nonNull(image, "GCanvas::countDiffPixels");
    return countDiffPixels(*image, xmin, ymin, xmax, ymax);
}

GCanvas* GCanvas::diff(const GCanvas& image, int diffPixelColor) const {
    const QSize mySize = readyLayerSize();
    const QSize theirSize = image.readyLayerSize();
    const int background = getBackgroundInt();
    const QSize both = mySize.expandedTo(theirSize);
    Grid<int> result(both.height(), both.width(), diffPixelColor);
    {
        ReadLock locker(*this);
        ReadLock theirLocker(image, *this);
        const QImage* mine = _backgroundImage.get();
        const QImage* theirs = image._backgroundImage.get();
        for (int y = 0; y < mySize.height(); y++) {
            for (int x = 0; x < mySize.width(); x++) {
                // A pixel that only this canvas has shows as background too.
                if (y >= theirSize.height() || x >= theirSize.width() || sameRgbAt(mine, theirs, x, y)) {
                    result[y][x] = background;
                }
            }
        }
    }
    auto* difference = new GCanvas(both.width(), both.height(), "#00000000");
    difference->fromGrid(result);
    return difference;
}

GCanvas* GCanvas::diff(const GCanvas* image, int diffPixelColor) const {
    require::nonNull(image, "GCanvas::diff");
    return diff(*image, diffPixelColor);
}

bool GCanvas::equals(const GCanvas& other) const {
    return getSize() == other.getSize();
}
