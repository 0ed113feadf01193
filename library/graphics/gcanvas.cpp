#include "gcanvas.h"
#include "gcanvas_internal.h"

#include "errorexception.h"
#include "fileutils.h"
#include "gcolor.h"
#include "gimage.h"
#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

int toInt(double value) {
    return veltramlib::toPixel(value);
}

int opaque(int argb) {
    return static_cast<int>(0xFF000000u | static_cast<unsigned int>(argb));
}

int unchanged(int argb) {
    return argb;
}

int fixAlpha(int argb) {
    return GColor::fixAlpha(argb);
}

// The canvas image is always 32-bit ARGB, so a row is an array of 0xAARRGGBB values: reading and writing
// through it skips the toolkit's per-pixel format dispatch and its range warnings.
QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Whether both images hold the pixel and it has the same red, green and blue in each (alpha is ignored).
bool sameRgbAt(const QImage* a, const QImage* b, int x, int y) {
    return a != nullptr && b != nullptr && a->valid(x, y) && b->valid(x, y) &&
           GCanvas::isSameRgb(static_cast<int>(rowOf(*a, y)[x]), static_cast<int>(rowOf(*b, y)[x]));
}

// A decoded file may come in any of the toolkit's formats (indexed, grey, premultiplied); the pixel layer
// reads and writes plain 0xAARRGGBB.
std::unique_ptr<QImage> asPixelLayer(QImage decoded) {
    if (decoded.format() != QImage::Format_ARGB32) {
        decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    }
    return std::make_unique<QImage>(std::move(decoded));
}

void setRenderHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, GObject::isAntiAliasing());
    painter.setRenderHint(QPainter::TextAntialiasing, GObject::isAntiAliasing());
}

}  // namespace

// ---- the canvas's locks ----

// The exclusive side, on the GUI thread only; a step inside another (a resize reported within a locked step)
// does not ask again.
class GCanvas::WriteLock {
public:
    explicit WriteLock(const GCanvas& canvas) : _canvas(canvas) {
        if (_canvas._layerLock.writeDepth++ == 0) {
            _canvas._layerLock.mutex.lock();
        }
    }
    ~WriteLock() {
        if (--_canvas._layerLock.writeDepth == 0) {
            _canvas._layerLock.mutex.unlock();
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    const GCanvas& _canvas;
};

// The shared side, or nothing on the GUI thread: every write runs there, so none can be under way meanwhile.
class GCanvas::ReadLock {
public:
    explicit ReadLock(const GCanvas& canvas)
        : _canvas(canvas), _locked(!GThread::iAmRunningOnTheQtGuiThread()) {
        if (_locked) {
            _canvas._layerLock.mutex.lock_shared();
        }
    }
    ~ReadLock() {
        if (_locked) {
            _canvas._layerLock.mutex.unlock_shared();
        }
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    const GCanvas& _canvas;
    const bool _locked;
};

// ---- life ----

GCanvas::GCanvas(QWidget* parent) {
    init(-1, -1, 0xffffff, parent);
}

GCanvas::GCanvas(double width, double height, int rgbBackground, QWidget* parent) {
    init(width, height, rgbBackground, parent);
}

GCanvas::GCanvas(double width, double height, const std::string& rgbBackground, QWidget* parent) {
    _backgroundColor = rgbBackground;
    init(width, height,
         GColor::hasAlpha(rgbBackground) ? GColor::convertColorToARGB(rgbBackground)
                                         : GColor::convertColorToRGB(rgbBackground),
         parent);
}

GCanvas::GCanvas(const std::string& filename, QWidget* parent) {
    init(-1, -1, 0xffffff, parent);
    load(filename);
}

GCanvas::GCanvas(std::istream& input, QWidget* parent) {
    init(-1, -1, 0xffffff, parent);
    _filename = "std::istream data";
    if (!loadFromStream(input)) {
        error("GCanvas::constructor: could not load image from input stream");
    }
}

void GCanvas::init(double width, double height, int rgbBackground, QWidget* parent) {
    checkSize("GCanvas::constructor", width, height);
    checkColor("GCanvas::constructor", rgbBackground);
    GThread::runOnQtGuiThread([this, parent]() {
        _iqcanvas = new _Internal_QCanvas(this, getInternalParent(parent));
        _widgetGuard = _iqcanvas;
        attachToolkitWidget(_iqcanvas);
        _gcompound.setWidget(_iqcanvas);
    });
    if (!GColor::hasAlpha(_backgroundColor)) {
        const unsigned int alpha = static_cast<unsigned int>(rgbBackground) >> 24;
        _backgroundColor = alpha >= 1 && alpha <= 254 ? GColor::convertARGBToColor(rgbBackground)
                                                      : GColor::convertRGBToColor(rgbBackground);
    }
    _backgroundColorInt = rgbBackground;
    updateBackgroundFill();
    if (width > 0 && height > 0) {
        setSize(width, height);
        if (rgbBackground != 0) {
            fill(rgbBackground);
        }
    }
    setVisible(false);
}

GCanvas::~GCanvas() {
    // The toolkit widget may still be painted or sent events; from here on it reaches nothing of this canvas.
    releaseToolkitWidget();
    _gcompound.setWidget(nullptr);
    _iqcanvas = nullptr;
}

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

void GCanvas::notifyOfResize(double width, double height) {
    bool replaced = false;
    changePixels([this, width, height, &replaced]() {
        if (_backgroundImage == nullptr) {
            return;
        }
        const int w = toInt(width);
        const int h = toInt(height);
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
    const int px = toInt(x);
    const int py = toInt(y);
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

// ---- pixel writers ----

void GCanvas::writePixel(double x, double y, int argb) {
    // The closure holds a pointer and a reference only, so that it fits the hand-off's own storage: a run of
    // writes allocates nothing per pixel.
    const struct {
        int x;
        int y;
        int argb;
    } pixel{toInt(x), toInt(y), argb};
    GThread::runOnQtGuiThread([this, &pixel]() {
        WriteLock locker(*this);
        QImage* image = ensureImageLocked();
        if (image->valid(pixel.x, pixel.y)) {
            rowOf(*image, pixel.y)[pixel.x] = static_cast<QRgb>(pixel.argb);
        }
        // Marked for the next paint rather than painted now: a run of writes is painted once, when the
        // event loop next turns.
        if (_iqcanvas != nullptr && _gcompound.isAutoRepaint()) {
            _iqcanvas->markPixelForPaint(pixel.x, pixel.y);
        }
    });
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
    if (pixels.numCols() != toInt(getWidth()) || pixels.numRows() != toInt(getHeight())) {
        error("GCanvas::setPixels: wrong size");
    }
    changePixels([this, &pixels]() { writeGridLocked(pixels, opaque); });
    conditionalRepaint();
}

void GCanvas::setPixelsARGB(const Grid<int>& pixelsARGB) {
    if (pixelsARGB.numCols() != toInt(getWidth()) || pixelsARGB.numRows() != toInt(getHeight())) {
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
        for (int py = toInt(y); py < y + height && py < image.height(); py++) {
            QRgb* row = rowOf(image, py);
            for (int px = toInt(x); px < x + width && px < image.width(); px++) {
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

void GCanvas::clear() {
    clearObjects();
    clearPixels();
}

void GCanvas::draw(GObject* gobj) {
    require::nonNull(gobj, "GCanvas::draw");
    bool stamped = false;
    changePixels([this, gobj, &stamped]() {
        QImage* image = ensureImageLocked();
        if (image->isNull()) {
            return;  // nothing can be painted on a canvas of no size
        }
        if (gobj->isVisible()) {
            QPainter painter(image);
            setRenderHints(painter);
            gobj->draw(&painter);
        }
        stamped = true;
    });
    if (stamped) {
        conditionalRepaintRegion(
            gobj->getBounds().enlargedBy(veltramlib::repaintMargin(gobj->getLineWidth())));
    }
}

void GCanvas::draw(QPainter* painter) {
    // On the GUI thread, where every writer runs, so the pixels need no lock here.
    if (painter == nullptr) {
        return;
    }
    if (_backgroundImage != nullptr) {
        painter->drawImage(0, 0, *_backgroundImage);
    }
    _gcompound.draw(painter);
}

void GCanvas::flatten() {
    changePixels([this]() {
        QImage* image = ensureImageLocked();
        if (!image->isNull()) {
            QPainter painter(image);
            setRenderHints(painter);
            _gcompound.draw(&painter);
        }
        _gcompound.removeAll();
    });
}

// ---- the shape layer ----

// The shape layer's operations are the compound's, so a null shape is refused in the compound's name; it is
// refused here, before the locked step, so that the error leaves no lock held.
void GCanvas::add(GObject* gobj) {
    require::nonNull(gobj, "GCompound::add");
    changePixels([this, gobj]() { _gcompound.add(gobj); });
}

void GCanvas::add(GObject* gobj, double x, double y) {
    require::nonNull(gobj, "GCompound::add");
    gobj->setLocation(x, y);
    add(gobj);
}

void GCanvas::add(GObject& gobj) {
    add(&gobj);
}

void GCanvas::add(GObject& gobj, double x, double y) {
    add(&gobj, x, y);
}

void GCanvas::remove(GObject* gobj) {
    require::nonNull(gobj, "GCompound::remove");
    changePixels([this, gobj]() { _gcompound.remove(gobj); });
}

void GCanvas::remove(GObject& gobj) {
    remove(&gobj);
}

void GCanvas::removeAll() {
    changePixels([this]() { _gcompound.removeAll(); });
}

void GCanvas::clearObjects() {
    changePixels([this]() { _gcompound.clear(); });
}

bool GCanvas::contains(double x, double y) const {
    ReadLock locker(*this);
    return _gcompound.contains(x, y);
}

GObject* GCanvas::getElement(int index) const {
    ReadLock locker(*this);
    return _gcompound.getElement(index);
}

GObject* GCanvas::getElementAt(double x, double y) const {
    ReadLock locker(*this);
    return _gcompound.getElementAt(x, y);
}

int GCanvas::getElementCount() const {
    ReadLock locker(*this);
    return _gcompound.getElementCount();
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
    const int width = toInt(std::max(getWidth(), image.getWidth()));
    const int height = toInt(std::max(getHeight(), image.getHeight()));
    return countDiffPixels(image, 0, 0, width, height);
}

int GCanvas::countDiffPixels(const GCanvas& image, int xmin, int ymin, int xmax, int ymax) const {
    ensureBackgroundImageConstHack();
    image.ensureBackgroundImageConstHack();
    const int w1 = toInt(getWidth());
    const int h1 = toInt(getHeight());
    const int w2 = toInt(image.getWidth());
    const int h2 = toInt(image.getHeight());
    ReadLock locker(*this);
    const QImage* mine = _backgroundImage.get();
    const QImage* theirs = image._backgroundImage.get();
    int diffs = 0;
    for (int y = ymin; y < ymax; y++) {
        for (int x = xmin; x < xmax; x++) {
            const bool inMine = x >= 0 && y >= 0 && x < w1 && y < h1;
            const bool inTheirs = x >= 0 && y >= 0 && x < w2 && y < h2;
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
    ensureBackgroundImageConstHack();
    image.ensureBackgroundImageConstHack();
    const int w1 = toInt(getWidth());
    const int h1 = toInt(getHeight());
    const int w2 = toInt(image.getWidth());
    const int h2 = toInt(image.getHeight());
    const int background = getBackgroundInt();
    Grid<int> result(std::max(h1, h2), std::max(w1, w2), diffPixelColor);
    {
        ReadLock locker(*this);
        const QImage* mine = _backgroundImage.get();
        const QImage* theirs = image._backgroundImage.get();
        for (int y = 0; y < h1; y++) {
            for (int x = 0; x < w1; x++) {
                // A pixel that only this canvas has shows as background too.
                if (y >= h2 || x >= w2 || sameRgbAt(mine, theirs, x, y)) {
                    result[y][x] = background;
                }
            }
        }
    }
    auto* difference = new GCanvas(std::max(w1, w2), std::max(h1, h2), "#00000000");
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

// ---- repaint ----

void GCanvas::repaint() {
    // Not waited for, so the canvas may be gone when it runs: it holds only the widget, through a guard.
    // Painting reads the layers on the GUI thread without the lock, so none is taken here either.
    const QPointer<_Internal_QCanvas> widget = _widgetGuard;
    GThread::runOnQtGuiThreadAsync([widget]() {
        if (!widget.isNull()) {
            widget->repaint();
        }
    });
}

void GCanvas::repaintRegion(int x, int y, int width, int height) {
    const QPointer<_Internal_QCanvas> widget = _widgetGuard;
    GThread::runOnQtGuiThreadAsync([widget, x, y, width, height]() {
        if (!widget.isNull()) {
            widget->repaint(x, y, width, height);
        }
    });
}

bool GCanvas::isAutoRepaint() const {
    return _gcompound.isAutoRepaint();
}

void GCanvas::setAutoRepaint(bool autoRepaint) {
    changePixels([this, autoRepaint]() { _gcompound.setAutoRepaint(autoRepaint); });
}

// ---- pen, colours and identity ----

std::string GCanvas::getBackground() const {
    return GDrawingSurface::getBackground();
}

int GCanvas::getBackgroundInt() const {
    return GDrawingSurface::getBackgroundInt();
}

std::string GCanvas::getFont() const {
    return GDrawingSurface::getFont();
}

void GCanvas::setBackground(int color) {
    GDrawingSurface::setBackground(color);
    updateBackgroundFill();
    GInteractor::setBackground(color);
    bool filled = false;
    // Exactly as given: a value without alpha bits leaves transparent pixels, through which the widget's
    // background of the same colour shows.
    changePixels([this, color, &filled]() {
        if (_backgroundImage != nullptr) {
            ensureImageLocked()->fill(static_cast<uint>(color));
            filled = true;
        }
    });
    if (filled) {
        conditionalRepaint();
    }
}

void GCanvas::setBackground(const std::string& color) {
    setBackground(GColor::convertColorToRGB(color));
}

void GCanvas::setColor(int color) {
    GDrawingSurface::setColor(color);
}

void GCanvas::setColor(const std::string& color) {
    setColor(GColor::convertColorToRGB(color));
}

void GCanvas::setForeground(int color) {
    GDrawingSurface::setForeground(color);
}

void GCanvas::setForeground(const std::string& color) {
    setForeground(GColor::convertColorToRGB(color));
}

void GCanvas::setFont(const QFont& font) {
    GDrawingSurface::setFont(font);
}

void GCanvas::setFont(const std::string& font) {
    GDrawingSurface::setFont(font);
}

void GCanvas::setKeyListener(GEventListener func) {
    // A plain widget takes no keyboard focus, and keys go only to the widget that has it.
    changeToolkitWidget([this]() { _iqcanvas->setFocusPolicy(Qt::StrongFocus); });
    GInteractor::setKeyListener(func);
}

void GCanvas::setKeyListener(GEventListenerVoid func) {
    changeToolkitWidget([this]() { _iqcanvas->setFocusPolicy(Qt::StrongFocus); });
    GInteractor::setKeyListener(func);
}

std::string GCanvas::getType() const {
    return "GCanvas";
}

QWidget* GCanvas::getWidget() const {
    return static_cast<QWidget*>(_iqcanvas);
}

_Internal_QWidget* GCanvas::getInternalWidget() const {
    return _iqcanvas;
}

// ---- pixel values ----

int GCanvas::createArgbPixel(int alpha, int red, int green, int blue) {
    for (int component : {alpha, red, green, blue}) {
        if (component < 0 || component > 255) {
            error("ARGB values must be between 0-255");
        }
    }
    return static_cast<int>(static_cast<unsigned int>(alpha) << 24 | static_cast<unsigned int>(red) << 16 |
                            static_cast<unsigned int>(green) << 8 | static_cast<unsigned int>(blue));
}

int GCanvas::createRgbPixel(int red, int green, int blue) {
    for (int component : {red, green, blue}) {
        if (component < 0 || component > 255) {
            error("RGB values must be between 0-255");
        }
    }
    return red << 16 | green << 8 | blue;
}

bool GCanvas::isSameRgb(int argb1, int argb2) {
    return ((static_cast<unsigned int>(argb1) ^ static_cast<unsigned int>(argb2)) & 0xFFFFFFu) == 0;
}

int GCanvas::getAlpha(int argb) {
    return static_cast<int>(static_cast<unsigned int>(argb) >> 24);
}

int GCanvas::getRed(int rgb) {
    return (rgb >> 16) & 0xFF;
}

int GCanvas::getGreen(int rgb) {
    return (rgb >> 8) & 0xFF;
}

int GCanvas::getBlue(int rgb) {
    return rgb & 0xFF;
}

void GCanvas::getRedGreenBlue(int rgb, int& red, int& green, int& blue) {
    red = getRed(rgb);
    green = getGreen(rgb);
    blue = getBlue(rgb);
}

// ---- _Internal_QCanvas ----

_Internal_QCanvas::_Internal_QCanvas(GCanvas* gcanvas, QWidget* parent) : QWidget(parent), _gcanvas(gcanvas) {
    require::nonNull(gcanvas, "_Internal_QCanvas::constructor");
    setObjectName(QString::fromStdString("_Internal_QCanvas_" + std::to_string(gcanvas->getID())));
    setMouseTracking(true);  // moves arrive without a button held
    _pixelPaintTimer.setSingleShot(true);
    _pixelPaintTimer.setInterval(0);
    connect(&_pixelPaintTimer, &QTimer::timeout, this, [this]() {
        update(_pixelsToPaint);
        _pixelsToPaint = QRect();
    });
}

void _Internal_QCanvas::markPixelForPaint(int x, int y) {
    _pixelsToPaint |= QRect(x, y, 1, 1);
    if (!_pixelPaintTimer.isActive()) {
        _pixelPaintTimer.start();
    }
}

template <typename ToolkitEvent>
void _Internal_QCanvas::fireIfAccepted(ToolkitEvent* event, EventType eventType, const char* eventName) {
    // Checked at each event: a listener may have destroyed the canvas, which detaches this widget.
    if (_gcanvas == nullptr || !_gcanvas->isAcceptingEvent(eventName)) {
        return;
    }
    if constexpr (std::is_same_v<ToolkitEvent, QMouseEvent>) {
        _gcanvas->fireGEvent(event, eventType, eventName, "");
    } else {
        _gcanvas->fireGEvent(event, eventType, eventName);
    }
}

void _Internal_QCanvas::detach() {
    _gcanvas = nullptr;
}

void _Internal_QCanvas::setCanvasSize(double width, double height) {
    QWidget::setMinimumSize(veltramlib::toPixel(width), veltramlib::toPixel(height));
}

QSize _Internal_QCanvas::sizeHint() const {
    return preferredSizeOr(QWidget::sizeHint());
}

void _Internal_QCanvas::enterEvent(QEvent* event) {
    QWidget::enterEvent(event);
    fireIfAccepted(event, MOUSE_ENTERED, "mouseenter");
}

void _Internal_QCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    fireIfAccepted(event, MOUSE_EXITED, "mouseexit");
}

void _Internal_QCanvas::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    fireIfAccepted(event, MOUSE_PRESSED, "mousepress");
}

void _Internal_QCanvas::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    fireIfAccepted(event, MOUSE_RELEASED, "mouserelease");
    fireIfAccepted(event, MOUSE_CLICKED, "click");
}

void _Internal_QCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);  // the toolkit reports the second press through mousePressEvent
    emit doubleClicked();
    widgetevents::fireDoubleClick(_gcanvas, event);
}

void _Internal_QCanvas::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (_gcanvas == nullptr ||
        !(_gcanvas->isAcceptingEvent("mousemove") || _gcanvas->isAcceptingEvent("mousedrag"))) {
        return;
    }
    _gcanvas->fireGEvent(event, MOUSE_MOVED, "mousemove", "");
    if (_gcanvas != nullptr && event->buttons() != Qt::NoButton) {
        _gcanvas->fireGEvent(event, MOUSE_DRAGGED, "mousedrag", "");
    }
}

void _Internal_QCanvas::wheelEvent(QWheelEvent* event) {
    QWidget::wheelEvent(event);
    const int delta = event->angleDelta().y();  // a purely sideways turn fires nothing
    if (delta < 0) {
        fireIfAccepted(event, MOUSE_WHEEL_DOWN, "mousewheeldown");
    } else if (delta > 0) {
        fireIfAccepted(event, MOUSE_WHEEL_UP, "mousewheelup");
    }
}

void _Internal_QCanvas::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    fireIfAccepted(event, KEY_PRESSED, "keypress");
}

void _Internal_QCanvas::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    fireIfAccepted(event, KEY_RELEASED, "keyrelease");
    fireIfAccepted(event, KEY_TYPED, "keytype");
}

void _Internal_QCanvas::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (_gcanvas == nullptr) {
        return;
    }
    QPainter painter(this);
    setRenderHints(painter);
    _gcanvas->draw(&painter);
}

void _Internal_QCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_gcanvas != nullptr) {
        _gcanvas->notifyOfResize(width(), height());
    }
}
