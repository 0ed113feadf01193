// The canvas's life, its repaints, pen, colours and identity, the pixel-value helpers, and its toolkit side
// (painting, resizes and the events it fires). The layers live beside it: gcanvaspixels.cpp (the pixel
// layer), gcanvasshapes.cpp (the shape layer and drawing) and gcanvasimages.cpp (files, GImage copies and
// comparisons).
#include "gcanvas.h"
#include "gcanvas_internal.h"

#include "errorexception.h"
#include "gcolor.h"
#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using canvasinternal::setRenderHints;

// ---- life ----

GCanvas::GCanvas(QWidget* parent) {
    // A width and height of -1 mean that no size was asked for: init() then neither sizes the
    // canvas nor fills it.
    init(-1, -1, 0xffffff, parent);
}

GCanvas::GCanvas(double width, double height, int rgbBackground, QWidget* parent) {
    init(width, height, rgbBackground, parent);
}

GCanvas::GCanvas(double width, double height, const std::string& rgbBackground, QWidget* parent) {
    // Stored before init() runs, because init() keeps a text that carries alpha and replaces one
    // that doesn't with a text derived from the int value.
    _backgroundColor = rgbBackground;
    init(width, height,
         GColor::hasAlpha(rgbBackground) ? GColor::convertColorToARGB(rgbBackground)
                                         : GColor::convertColorToRGB(rgbBackground),
         parent);
}

GCanvas::GCanvas(const std::string& filename, QWidget* parent) {
    // The widget and the background have to be in place before an image is loaded into the canvas,
    // so init() comes first, here and in the stream constructor.
    init(-1, -1, 0xffffff, parent);
    load(filename);
}

GCanvas::GCanvas(std::istream& input, QWidget* parent) {
    init(-1, -1, 0xffffff, parent);
    // A stream has no file name, so this text takes its place.
    _filename = "std::istream data";
    if (!loadFromStream(input)) {
        error("GCanvas::constructor: could not load image from input stream");
    }
}

// The shared part of all the constructors. The arguments are checked before the widget is made, so
// a bad size or colour is reported with nothing yet built.
void GCanvas::init(double width, double height, int rgbBackground, QWidget* parent) {
    checkSize("GCanvas::constructor", width, height);
    checkColor("GCanvas::constructor", rgbBackground);
    // Toolkit widgets may only be created on the GUI thread, whichever thread constructs the
    // canvas.
    GThread::runOnQtGuiThread([this, parent]() {
        _iqcanvas = new _Internal_QCanvas(this, getInternalParent(parent));
        // The guard turns null by itself when the toolkit destroys the widget, which the plain
        // pointer does not. The repaints that run later rely on it.
        _widgetGuard = _iqcanvas;
        attachToolkitWidget(_iqcanvas);
        _gcompound.setWidget(_iqcanvas);
    });
    if (!GColor::hasAlpha(_backgroundColor)) {
        // Shifted as unsigned, or a set top bit would be smeared down: 0x80FF0000 gives 128 here,
        // not -128. Only 1 to 254 is written as a text with alpha. 0 (a plain RGB value such as
        // 0xFFFFFF) and 255 (fully opaque) both become a plain RGB text.
        const unsigned int alpha = static_cast<unsigned int>(rgbBackground) >> 24;
        _backgroundColor = alpha >= 1 && alpha <= 254 ? GColor::convertARGBToColor(rgbBackground)
                                                      : GColor::convertRGBToColor(rgbBackground);
    }
    _backgroundColorInt = rgbBackground;
    updateBackgroundFill();
    // Both must be positive. Otherwise the colour is only remembered and no pixels are filled.
    if (width > 0 && height > 0) {
        setSize(width, height);
        // A value of 0 asks for no fill, so the pixels stay as setSize() leaves them.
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
    // The coordinates are copied into the closure, since this call may have returned before it
    // runs.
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

// Sets the colour in both base classes, then overwrites the whole pixel layer with it, so anything
// drawn there before is lost.
void GCanvas::setBackground(int color) {
    GDrawingSurface::setBackground(color);
    updateBackgroundFill();
    GInteractor::setBackground(color);
    bool filled = false;
    // Exactly as given: a value without alpha bits leaves transparent pixels, through which the widget's
    // background of the same colour shows.
    changePixels([this, color, &filled]() {
        // A canvas without a pixel layer isn't given one just for this: its background colour
        // alone is enough.
        if (_backgroundImage != nullptr) {
            ensureImageLocked()->fill(static_cast<uint>(color));
            filled = true;
        }
    });
    // The flag is written inside the closure through a reference and read only after
    // changePixels() has returned, so the repaint is asked for outside the pixel change, and only
    // when pixels did change.
    if (filled) {
        conditionalRepaint();
    }
}

void GCanvas::setBackground(const std::string& color) {
    // Goes through the int overload, so a colour given as text refills the pixel layer as well.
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
    // Must stay in step with the other overload: whichever kind of listener is set, the widget
    // needs the focus policy.
    changeToolkitWidget([this]() { _iqcanvas->setFocusPolicy(Qt::StrongFocus); });
    GInteractor::setKeyListener(func);
}

std::string GCanvas::getType() const {
    return "GCanvas";
}

QWidget* GCanvas::getWidget() const {
    // The same object that getInternalWidget() returns, seen through its QWidget base.
    return static_cast<QWidget*>(_iqcanvas);
}

_Internal_QWidget* GCanvas::getInternalWidget() const {
    return _iqcanvas;
}

// ---- pixel values ----

int GCanvas::createArgbPixel(int alpha, int red, int green, int blue) {
    // A component outside the range would spill into its neighbour: a blue of 256 would set the
    // lowest bit of green.
    for (int component : {alpha, red, green, blue}) {
        if (component < 0 || component > 255) {
            error("ARGB values must be between 0-255");
        }
    }
    // Shifted as unsigned because an alpha of 128 or more reaches the sign bit of an int. For
    // example 255, 255, 128, 0 gives 0xFFFF8000, which is negative as an int.
    return static_cast<int>(static_cast<unsigned int>(alpha) << 24 | static_cast<unsigned int>(red) << 16 |
                            static_cast<unsigned int>(green) << 8 | static_cast<unsigned int>(blue));
}

int GCanvas::createRgbPixel(int red, int green, int blue) {
    for (int component : {red, green, blue}) {
        if (component < 0 || component > 255) {
            error("RGB values must be between 0-255");
        }
    }
    // At most 0xFFFFFF, so no unsigned step is needed. The alpha bits stay 0, and getAlpha() of
    // the result is 0, not 255.
    return red << 16 | green << 8 | blue;
}

bool GCanvas::isSameRgb(int argb1, int argb2) {
    // The exclusive or leaves only the bits that differ, and the mask drops those of alpha:
    // 0xFF102030 and 0x00102030 differ by 0xFF000000, which masks to 0, so they count as the same.
    return ((static_cast<unsigned int>(argb1) ^ static_cast<unsigned int>(argb2)) & 0xFFFFFFu) == 0;
}

int GCanvas::getAlpha(int argb) {
    // Without the unsigned cast an opaque pixel would give -1 instead of 255.
    return static_cast<int>(static_cast<unsigned int>(argb) >> 24);
}

int GCanvas::getRed(int rgb) {
    // The mask removes the alpha bits and any copies of the sign bit the shift brings in:
    // 0xFF102030 shifted is 0xFFFFFF10, and masked it is 0x10.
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
    // Checked before the next line calls getID() on it.
    require::nonNull(gcanvas, "_Internal_QCanvas::constructor");
    setObjectName(QString::fromStdString("_Internal_QCanvas_" + std::to_string(gcanvas->getID())));
    setMouseTracking(true);  // moves arrive without a button held
    // A single shot with no delay fires once when control is back in the event loop, so all the
    // pixels marked until then share one update. The rectangle is emptied afterwards, so the next
    // batch doesn't repaint the old area.
    _pixelPaintTimer.setSingleShot(true);
    _pixelPaintTimer.setInterval(0);
    connect(&_pixelPaintTimer, &QTimer::timeout, this, [this]() {
        update(_pixelsToPaint);
        _pixelsToPaint = QRect();
    });
}

// Grows one rectangle around all marked pixels: (2, 3) and (10, 5) give 9 by 3 pixels from (2, 3),
// those in between included. Call it on the GUI thread only, as a QTimer must be started from the
// thread it belongs to.
void _Internal_QCanvas::markPixelForPaint(int x, int y) {
    _pixelsToPaint |= QRect(x, y, 1, 1);
    if (!_pixelPaintTimer.isActive()) {
        _pixelPaintTimer.start();
    }
}

void _Internal_QCanvas::detach() {
    // The widget can outlive its canvas and still get events, which is why paintEvent() and
    // resizeEvent() test this pointer before they use it.
    _gcanvas = nullptr;
}

void _Internal_QCanvas::setCanvasSize(double width, double height) {
    // Sets a lower bound, not the size itself: a layout may still make the widget larger, and
    // resizeEvent() then tells the canvas.
    QWidget::setMinimumSize(veltramlib::toPixel(width), veltramlib::toPixel(height));
}

QSize _Internal_QCanvas::sizeHint() const {
    return preferredSizeOr(QWidget::sizeHint());
}

void _Internal_QCanvas::enterEvent(QEvent* event) {
    // The toolkit's own handling comes first in this and the following handlers, and the canvas's
    // listeners are told after it.
    QWidget::enterEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_ENTERED, "mouseenter");
}

void _Internal_QCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_EXITED, "mouseexit");
}

void _Internal_QCanvas::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_PRESSED, "mousepress");
}

void _Internal_QCanvas::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_RELEASED, "mouserelease");
    // A click follows each release, without a look at where the button was pressed.
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_CLICKED, "click");
}

// For one double click the events fired are press, release, click, press, double click, release,
// click.
void _Internal_QCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);  // the toolkit reports the second press through mousePressEvent
    emit doubleClicked();
    widgetevents::fireDoubleClick(_gcanvas, event);
}

void _Internal_QCanvas::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_MOVED, "mousemove");
    // For a move, button() reports no button at all, so the held ones are read from buttons(). A
    // drag is fired in addition to the move, after it.
    if (event->buttons() != Qt::NoButton) {
        widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_DRAGGED, "mousedrag");
    }
}

void _Internal_QCanvas::wheelEvent(QWheelEvent* event) {
    QWidget::wheelEvent(event);
    const int delta = event->angleDelta().y();  // a purely sideways turn fires nothing
    // A negative angle is a turn towards the user, which scrolls down.
    if (delta < 0) {
        widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_WHEEL_DOWN, "mousewheeldown");
    } else if (delta > 0) {
        widgetevents::fireToolkitEvent(_gcanvas, event, MOUSE_WHEEL_UP, "mousewheelup");
    }
}

void _Internal_QCanvas::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, KEY_PRESSED, "keypress");
}

void _Internal_QCanvas::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    widgetevents::fireToolkitEvent(_gcanvas, event, KEY_RELEASED, "keyrelease");
    // The typed event comes with the release, not the press, so a listener hears of it last.
    widgetevents::fireToolkitEvent(_gcanvas, event, KEY_TYPED, "keytype");
}

void _Internal_QCanvas::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (_gcanvas == nullptr) {
        return;
    }
    QPainter painter(this);
    // Hints affect only what is painted after them, so they are set before the canvas draws.
    setRenderHints(painter);
    _gcanvas->draw(&painter);
}

void _Internal_QCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_gcanvas != nullptr) {
        // The widget already has its new size when this event arrives, so width() and height() are
        // the new values.
        _gcanvas->notifyOfResize(width(), height());
    }
}
