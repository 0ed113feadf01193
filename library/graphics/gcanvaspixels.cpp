// The canvas's pixel layer: its image made on first need and kept at the interactor's size, reading pixels
// and grids, and writing single pixels, grids and filled regions.
#include "gcanvas.h"
#include "gcanvas_internal.h"

#include "gcolor.h"
#include "gthread.h"
#include "require.h"

#include <QPainter>

#include <algorithm>

namespace {

int opaque(int argb) {
    return static_cast<int>(0xFF000000u | static_cast<unsigned int>(argb));
}

int unchanged(int argb) {
    return argb;
}

int fixAlpha(int argb) {
    return GColor::fixAlpha(argb);
}

}  // namespace

using canvasinternal::rowOf;
using veltramlib::toPixel;

// ---- the pixel layer ----

void GCanvas::updateBackgroundFill() {
    int value = 0;  // a layer without a background still reads the same every time
    if (!_backgroundColor.empty()) {
        value = GColor::hasAlpha(_backgroundColor) ? _backgroundColorInt : opaque(_backgroundColorInt);
    }
    _backgroundFill.store(value);
}

void GCanvas::changePixels(const std::function<void()>& step) {
    GThread::runOnQtGuiThread([this, &step]() {
        WriteLock locker(*this);
        step();
    });
}

QImage* GCanvas::ensureImageLocked() {
    // On the GUI thread the toolkit widget's size is the interactor's size; a hidden widget is told of no
    // resize, so the image is brought to it here as well as in notifyOfResize.
    const int width = _iqcanvas != nullptr ? _iqcanvas->width() : 0;
    const int height = _iqcanvas != nullptr ? _iqcanvas->height() : 0;
    if (_backgroundImage == nullptr) {
        _backgroundImage = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
        _backgroundImage->fill(static_cast<uint>(_backgroundFill.load()));
    } else if (_backgroundImage->width() != width || _backgroundImage->height() != height) {
        resizeImageLocked(width, height);
    }
    return _backgroundImage.get();
}

void GCanvas::resizeImageLocked(int width, int height) {
    auto image = std::make_unique<QImage>(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
    image->fill(static_cast<uint>(_backgroundFill.load()));
    if (!image->isNull() && _backgroundImage != nullptr && !_backgroundImage->isNull()) {
        QPainter painter(image.get());
        painter.drawImage(0, 0, *_backgroundImage);
    }
    _backgroundImage = std::move(image);  // the old one is freed: toGImage's images hold copies of their own
}

void GCanvas::ensureBackgroundImage() {
    // On the GUI thread the step runs at once (inside a locked step too); elsewhere only when needed.
    if (!GThread::iAmRunningOnTheQtGuiThread()) {
        const int width = _stateWidth.load();
        const int height = _stateHeight.load();
        ReadLock locker(*this);
        if (_backgroundImage != nullptr && _backgroundImage->width() == width &&
            _backgroundImage->height() == height) {
            return;
        }
    }
    changePixels([this]() { ensureImageLocked(); });
}

void GCanvas::ensureBackgroundImageConstHack() const {
    // Making or resizing the layer changes nothing a reader can tell apart: it reads as the background.
    const_cast<GCanvas*>(this)->ensureBackgroundImage();
}

void GCanvas::captureToolkitState() {
    GInteractor::captureToolkitState();
    if (_iqcanvas != nullptr) {
        _stateWidth.store(_iqcanvas->width());
        _stateHeight.store(_iqcanvas->height());
    }
}

void GCanvas::checkPixelPoint(const char* caller, double x, double y) const {
    require::inRange2D(x, y, _stateWidth.load() - 1.0, _stateHeight.load() - 1.0, caller, "x", "y");
}

QSize GCanvas::readyLayerSize() const {
    ensureBackgroundImageConstHack();
    return QSize(toPixel(getWidth()), toPixel(getHeight()));
}

void GCanvas::notifyOfResize(double width, double height) {
    bool replaced = false;
    changePixels([this, width, height, &replaced]() {
        if (_backgroundImage == nullptr) {
            return;
        }
        const int w = toPixel(width);
        const int h = toPixel(height);
        if (_backgroundImage->width() != w || _backgroundImage->height() != h) {
            resizeImageLocked(w, h);
            replaced = true;
        }
    });
    if (replaced) {
        conditionalRepaint();
    }
}

void GCanvas::resize(double width, double height, bool /*repaint*/) {
    checkSize("GCanvas::resize", width, height);
    setSize(width, height);
    conditionalRepaint();
}

// ---- pixel readers ----

int GCanvas::readPixel(const std::string& caller, double x, double y) const {
    ensureBackgroundImageConstHack();
    checkBounds(caller, x, y, _stateWidth.load(), _stateHeight.load());
    const int px = toPixel(x);
    const int py = toPixel(y);
    ReadLock locker(*this);
    if (_backgroundImage == nullptr || !_backgroundImage->valid(px, py)) {
        return 0;  // only while the widget is being resized on the GUI thread at this moment
    }
    return static_cast<int>(rowOf(static_cast<const QImage&>(*_backgroundImage), py)[px]);
}

int GCanvas::getPixel(double x, double y) const {
    return readPixel("GCanvas::getPixel", x, y) & 0xFFFFFF;
}

int GCanvas::getPixelARGB(double x, double y) const {
    return readPixel("GCanvas::getPixelARGB", x, y);
}

Grid<int> GCanvas::readGrid(bool rgbOnly) const {
    ensureBackgroundImageConstHack();
    ReadLock locker(*this);
    Grid<int> grid;
    if (_backgroundImage == nullptr) {
        return grid;
    }
    const QImage& image = *_backgroundImage;
    grid.resize(image.height(), image.width());
    const unsigned int mask = rgbOnly ? 0xFFFFFFu : 0xFFFFFFFFu;
    for (int y = 0; y < image.height(); y++) {
        const QRgb* row = rowOf(image, y);
        for (int x = 0; x < image.width(); x++) {
            grid[y][x] = static_cast<int>(row[x] & mask);
        }
    }
    return grid;
}

Grid<int> GCanvas::getPixels() const {
    return readGrid(/* rgbOnly */ true);
}

Grid<int> GCanvas::getPixelsARGB() const {
    return readGrid(/* rgbOnly */ false);
}

Grid<int> GCanvas::toGrid() const {
    return readGrid(/* rgbOnly */ false);
}

void GCanvas::toGrid(Grid<int>& grid) const {
    grid = readGrid(/* rgbOnly */ false);
}

// ---- pixel writers ----

void GCanvas::writePixel(double x, double y, int argb) {
    const int px = toPixel(x);
    const int py = toPixel(y);
    // A closure of at most 16 bytes that copies plainly lives inside the hand-off's own storage and travels
    // with it: nothing is allocated, and the GUI thread fetches nothing from this thread's stack (a cache
    // line crossing between the cores at every pixel). The point fits in 32 bits on a canvas up to 65,536
    // pixels wide and high; a larger one hands over a reference to the values instead.
    if (static_cast<unsigned int>(px) <= 0xFFFFu && static_cast<unsigned int>(py) <= 0xFFFFu) {
        const unsigned int point = static_cast<unsigned int>(px) << 16 | static_cast<unsigned int>(py);
        GThread::runOnQtGuiThread([this, point, argb]() {
            storePixel(static_cast<int>(point >> 16), static_cast<int>(point & 0xFFFFu), argb);
        });
        return;
    }
    const struct {
        int x;
        int y;
        int argb;
    } pixel{px, py, argb};
    GThread::runOnQtGuiThread([this, &pixel]() { storePixel(pixel.x, pixel.y, pixel.argb); });
}

void GCanvas::storePixel(int x, int y, int argb) {
    WriteLock locker(*this);
    QImage* image = ensureImageLocked();
    if (image->valid(x, y)) {
        rowOf(*image, y)[x] = static_cast<QRgb>(argb);
    }
    // Marked for the next paint rather than painted now: a run of writes is painted once, when the event
    // loop next turns.
    if (_iqcanvas != nullptr && _gcompound.isAutoRepaint()) {
        _iqcanvas->markPixelForPaint(x, y);
    }
}

void GCanvas::setPixel(double x, double y, int rgb) {
    checkPixelPoint("GCanvas::setPixel", x, y);
    writePixel(x, y, GColor::fixAlpha(rgb));
}

void GCanvas::setPixel(double x, double y, int r, int g, int b) {
    checkPixelPoint("GCanvas::setPixel", x, y);
    writePixel(x, y, opaque(GColor::convertRGBToRGB(r, g, b)));
}

void GCanvas::setPixelARGB(double x, double y, int argb) {
    checkPixelPoint("GCanvas::setPixelARGB", x, y);
    writePixel(x, y, argb);
}

void GCanvas::setPixelARGB(double x, double y, int a, int r, int g, int b) {
    checkPixelPoint("GCanvas::setPixelARGB", x, y);
    writePixel(x, y, GColor::convertARGBToARGB(a, r, g, b));
}

void GCanvas::writeGridLocked(const Grid<int>& grid, int (*convert)(int)) {
    QImage& image = *ensureImageLocked();
    const int rows = std::min(grid.numRows(), image.height());
    const int columns = std::min(grid.numCols(), image.width());
    for (int y = 0; y < rows; y++) {
        QRgb* row = rowOf(image, y);
        for (int x = 0; x < columns; x++) {
            row[x] = static_cast<QRgb>(convert(grid[y][x]));
        }
    }
}

void GCanvas::setPixels(const Grid<int>& pixels) {
    if (pixels.numCols() != toPixel(getWidth()) || pixels.numRows() != toPixel(getHeight())) {
        error("GCanvas::setPixels: wrong size");
    }
    changePixels([this, &pixels]() { writeGridLocked(pixels, opaque); });
    conditionalRepaint();
}

void GCanvas::setPixelsARGB(const Grid<int>& pixelsARGB) {
    if (pixelsARGB.numCols() != toPixel(getWidth()) || pixelsARGB.numRows() != toPixel(getHeight())) {
        error("GCanvas::setPixelsARGB: wrong size");
    }
    changePixels([this, &pixelsARGB]() { writeGridLocked(pixelsARGB, unchanged); });
    conditionalRepaint();
}

void GCanvas::fromGrid(const Grid<int>& grid) {
    setSize(grid.numCols(), grid.numRows());
    changePixels([this, &grid]() { writeGridLocked(grid, fixAlpha); });
    conditionalRepaint();
}

void GCanvas::fill(int rgb) {
    fillRegion(0, 0, getWidth(), getHeight(), rgb);
}

void GCanvas::fill(const std::string& rgb) {
    fill(GColor::convertColorToRGB(rgb));
}

void GCanvas::fillRegion(double x, double y, double width, double height, int rgb) {
    const double canvasWidth = getWidth();
    const double canvasHeight = getHeight();
    checkBounds("GCanvas::fillRegion", x, y, canvasWidth, canvasHeight);
    checkBounds("GCanvas::fillRegion", x + width - 1, y + height - 1, canvasWidth, canvasHeight);
    const QRgb value = static_cast<QRgb>(opaque(rgb));
    // Written straight into the image in one step, so the canvas repaints once, at the end.
    changePixels([this, x, y, width, height, value]() {
        QImage& image = *ensureImageLocked();
        if (x <= 0 && y <= 0 && x + width >= image.width() && y + height >= image.height()) {
            image.fill(value);
            return;
        }
        for (int py = toPixel(y); py < y + height && py < image.height(); py++) {
            QRgb* row = rowOf(image, py);
            for (int px = toPixel(x); px < x + width && px < image.width(); px++) {
                row[px] = value;
            }
        }
    });
    conditionalRepaint();
}

void GCanvas::fillRegion(double x, double y, double width, double height, const std::string& rgb) {
    fillRegion(x, y, width, height, GColor::convertColorToRGB(rgb));
}

void GCanvas::clearPixels() {
    changePixels([this]() {
        if (_backgroundImage != nullptr) {
            ensureImageLocked()->fill(static_cast<uint>(_backgroundFill.load()));
        }
    });
    conditionalRepaint();
}
