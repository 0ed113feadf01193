// The window's size, position, state, title and icon, its window listeners and pauses, the screen and
// colour queries, and the free functions declared beside the window.
#include "gwindow.h"
#include "gwindow_internal.h"

#include "fileutils.h"
#include "gcolor.h"
#include "gcanvas.h"
#include "gcontainer.h"
#include "ginteractor_internal.h"
#include "gthread.h"
#include "qtgui.h"
#include "require.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QSizePolicy>

namespace {

// The base screen density: a ratio of 1 at 96 dpi.
const double BASE_DPI = 96.0;
// Compared with the dpi itself, not the ratio: 192 dpi, a ratio of 2, is not yet high density,
// while 200 is.
const int HIGH_DENSITY_DPI = 200;

}  // namespace

// ---- size ----

double GWindow::getWidth() const {
    // The getters read _state, a record guarded by _stateMutex, instead of the toolkit window,
    // which may be used on the GUI thread only.
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.width;
}

double GWindow::getHeight() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.height;
}

GDimension GWindow::getSize() const {
    // Both numbers come from one locking, so they belong to the same moment; getWidth followed by
    // getHeight could straddle a resize. Calling those two from here would lock the mutex twice
    // and hang, as std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(_stateMutex);
    return GDimension(_state.width, _state.height);
}

void GWindow::setSize(double width, double height) {
    require::nonNegative2D(width, height, "GWindow::setSize", "width", "height");
    const int w = toWholePixels(width);
    const int h = toWholePixels(height);
    const bool resizable = isResizable();
    changeToolkitWindow([this, w, h, resizable]() {
        if (resizable) {
            _toolkitWindow->resize(w, h);
        } else {
            // A fixed window has equal minimum and maximum sizes, and a plain resize would be
            // clamped to the old ones. setFixedSize moves both limits along with the size.
            _toolkitWindow->setFixedSize(w, h);
        }
        // Comes after the resize, because the layouts are run on the window's new contents
        // rectangle.
        layOutWhileHidden();
    });
}

void GWindow::layOutWhileHidden() {
    // The toolkit lays a hidden window out only when it is shown, and tells its widgets of no resize before
    // then: the canvas of a hidden window would keep the toolkit's default widget size, and its pixel layer
    // with it. So the two layouts run here, and the container and the canvas read their new geometry.
    if (_toolkitWindow->isVisible() || _regionContainer == nullptr) {
        return;
    }
    // The order is from the outside in: the window's layout gives the container its rectangle, and
    // the container's layout then divides that rectangle among the regions. The other way round,
    // the regions would be laid out in the old rectangle.
    QWidget* container = _regionContainer->getWidget();
    if (QLayout* windowLayout = _toolkitWindow->layout()) {
        windowLayout->setGeometry(_toolkitWindow->contentsRect());
    }
    if (QLayout* containerLayout = container->layout()) {
        containerLayout->setGeometry(container->contentsRect());
    }
    // Told after both layouts have run, so that the container and the canvas read their final
    // geometry.
    tellOfNewLayout(container);
    if (_canvas != nullptr) {
        tellOfNewLayout(_canvas->getWidget());
    }
}

// GUI thread only, since the event is delivered to a widget.
void GWindow::tellOfNewLayout(QWidget* widget) {
    // An interactor re-reads its toolkit widget's geometry and size hint on a layout request.
    QEvent request(QEvent::LayoutRequest);
    // sendEvent delivers before it returns, so callers can read the new sizes on their next line.
    // It does not take the event over, which is why one on the stack will do; postEvent would need
    // one on the heap.
    QCoreApplication::sendEvent(widget, &request);
}

void GWindow::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

// The other side comes from the recorded size: setWidth(800) on a window of 640 by 480 asks for
// 800 by 480.
void GWindow::setWidth(double width) {
    setSize(width, getHeight());
}

void GWindow::setHeight(double height) {
    setSize(getWidth(), height);
}

// The answer is the region container's, so it follows what the regions hold and not the window's
// present size.
GDimension GWindow::getPreferredSize() const {
    return _regionContainer->getPreferredSize();
}

void GWindow::pack() {
    setSize(getPreferredSize());
}

// Coordinates count from the window's own corner, not the screen's. The far edges are outside: in
// a window of 640 by 480, (639.5, 479.5) is in and (640, 0) is out.
bool GWindow::inBounds(double x, double y) const {
    const GDimension size = getSize();
    return x >= 0 && y >= 0 && x < size.getWidth() && y < size.getHeight();
}

// ---- location ----

double GWindow::getX() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.x;
}

double GWindow::getY() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.y;
}

GPoint GWindow::getLocation() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return GPoint(_state.x, _state.y);
}

// Fractions are settled here, before the change is handed over, because the toolkit places windows
// on whole pixels.
void GWindow::setLocation(double x, double y) {
    const int px = toWholePixels(x);
    const int py = toWholePixels(y);
    changeToolkitWindow([this, px, py]() { _toolkitWindow->move(px, py); });
}

void GWindow::setLocation(const GPoint& p) {
    setLocation(p.getX(), p.getY());
}

void GWindow::setX(double x) {
    setLocation(x, getY());
}

void GWindow::setY(double y) {
    setLocation(getX(), y);
}

void GWindow::center() {
    const GDimension screen = getScreenSize();
    const GDimension window = getSize();
    // Half the space left over goes on each side: 1920 of screen and 800 of window give x = 960 -
    // 400 = 560. A window larger than the screen gets a negative position, so it overhangs both
    // sides alike: 1000 and 1200 give -100.
    setLocation(screen.getWidth() * 0.5 - window.getWidth() * 0.5,
                screen.getHeight() * 0.5 - window.getHeight() * 0.5);
}

bool GWindow::isResizable() const {
    return _resizable;
}

void GWindow::setResizable(bool resizable) {
    const GDimension size = getSize();
    const GDimension screen = getScreenSize();
    // Taken before the flag changes below, and captured by value: the lambda acts on a change of
    // the flag, and a call that repeats the present setting leaves the toolkit window as it is.
    const bool wasResizable = _resizable;
    changeToolkitWindow([this, resizable, wasResizable, size, screen]() {
        const int w = toWholePixels(size.getWidth());
        const int h = toWholePixels(size.getHeight());
        if (resizable && !wasResizable) {
            _toolkitWindow->resize(w, h);
            // setFixedSize had pinned both limits to one size, so both must be loosened before the
            // user can drag the edges: down to the toolkit's smallest hint and up to the screen's
            // available area.
            _toolkitWindow->setMinimumSize(_toolkitWindow->minimumSizeHint());
            _toolkitWindow->setMaximumSize(toWholePixels(screen.getWidth()),
                                           toWholePixels(screen.getHeight()));
            _toolkitWindow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        } else if (!resizable && wasResizable) {
            // Pins the window at the size it has now, not at its preferred size.
            _toolkitWindow->setFixedSize(w, h);
            _toolkitWindow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
    });
    // setSize reads this flag to choose between resize and setFixedSize, so it must agree with the
    // limits set above.
    _resizable = resizable;
}

void GWindow::rememberPosition() {}

// ---- visibility, title and icon ----

bool GWindow::isVisible() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.visible;
}

// Open means visible here: a hidden window counts as not open, even though it can be shown again.
bool GWindow::isOpen() const {
    return isVisible();
}

void GWindow::setVisible(bool visible) {
    changeToolkitWindow([this, visible]() { _toolkitWindow->setVisible(visible); });
}

void GWindow::show() {
    setVisible(true);
}

void GWindow::hide() {
    setVisible(false);
}

std::string GWindow::getTitle() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _state.title;
}

void GWindow::setTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    // The text is captured by reference, so this relies on changeToolkitWindow running the lambda
    // before it returns.
    changeToolkitWindow([this, &text]() { _toolkitWindow->setWindowTitle(text); });
}

void GWindow::setWindowTitle(const std::string& title) {
    setTitle(title);
}

void GWindow::setWindowIcon(const std::string& iconFile) {
    // The name is looked up in the working folder: only a regular file is decoded, never a device or a
    // folder that happens to carry the name.
    if (!isFile(iconFile)) {
        // A name that is no regular file is passed over without an error, and the icon stays as it
        // was.
        return;
    }
    const QString name = QString::fromStdString(iconFile);
    // The icon is built inside the lambda, since images for the screen belong to the GUI thread.
    changeToolkitWindow([this, &name]() { _toolkitWindow->setWindowIcon(QIcon(name)); });
}

// ---- window state ----

bool GWindow::isMaximized() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    // Full screen counts as maximized. The state is a set of bits and a minimized window may keep
    // its maximized bit, so isMaximized and isMinimized can both be true; hence masks and not
    // comparisons.
    return (_state.windowState & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

bool GWindow::isMinimized() const {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return (_state.windowState & Qt::WindowMinimized) != 0;
}

void GWindow::maximize() {
    // setWindowState replaces the whole set of bits, so maximizing also ends a minimized or
    // full-screen state.
    changeToolkitWindow([this]() { _toolkitWindow->setWindowState(Qt::WindowMaximized); });
}

void GWindow::minimize() {
    changeToolkitWindow([this]() { _toolkitWindow->setWindowState(Qt::WindowMinimized); });
}

void GWindow::restore() {
    // Naming the active bit alone drops the minimized, maximized and full-screen bits, which
    // brings the normal size back.
    changeToolkitWindow([this]() { _toolkitWindow->setWindowState(Qt::WindowActive); });
}

void GWindow::requestFocus() {
    changeToolkitWindow([this]() {
        _toolkitWindow->setFocus(Qt::OtherFocusReason);
        // Focus takes effect within the active window, so the window system is also asked to make
        // this one active.
        _toolkitWindow->activateWindow();
    });
}

void GWindow::toFront() {
    changeToolkitWindow([this]() {
        // This changes the stacking order and does not ask for activation as requestFocus does, so
        // the window may lie on top while another one is active.
        _toolkitWindow->raise();
        _toolkitWindow->setFocus(Qt::OtherFocusReason);
    });
}

void GWindow::toBack() {
    changeToolkitWindow([this]() { _toolkitWindow->lower(); });
}

// ---- listeners and pauses ----

void GWindow::setWindowListener(GEventListener func) {
    // One function hears all these events and must tell them apart by the event it is given. The
    // same names stand in the other overload and in removeWindowListener: a name added to one list
    // must go into all three, or its listener would outlast the removal.
    setEventListeners({"close", "closing", "maximize", "minimize", "open", "resize", "restore"}, func);
}

void GWindow::setWindowListener(GEventListenerVoid func) {
    setEventListeners({"close", "closing", "maximize", "minimize", "open", "resize", "restore"}, func);
}

void GWindow::removeWindowListener() {
    removeEventListeners({"close", "closing", "maximize", "minimize", "open", "resize", "restore"});
}

void GWindow::pause(double ms) {
    require::nonNegative(ms, "GWindow::pause", "milliseconds");
    // The calling thread is what sleeps. Called on the GUI thread, this holds up event handling
    // for as long as it lasts.
    GThread::getCurrentThread()->sleep(ms);
}

void GWindow::sleep(double ms) {
    require::nonNegative(ms, "GWindow::sleep", "delay (ms)");
    GThread::getCurrentThread()->sleep(ms);
}

// ---- screen ----

GDimension GWindow::getScreenSize() {
    GDimension size;
    GThread::runOnQtGuiThread([&size]() {
        // No screen at all once the display has gone away.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The available area leaves out what the desktop reserves, such as a task bar or dock,
            // so it can be smaller than the screen's resolution. Without a screen, the size stays
            // as constructed.
            const QRect available = screen->availableGeometry();
            size = GDimension(available.width(), available.height());
        }
    });
    return size;
}

double GWindow::getScreenWidth() {
    return getScreenSize().getWidth();
}

double GWindow::getScreenHeight() {
    return getScreenSize().getHeight();
}

int GWindow::getScreenDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The cast drops the fraction: 95.9 becomes 95. With no screen the base density is the answer,
    // which makes the scale ratio 1.
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchX()) : static_cast<int>(BASE_DPI);
}

double GWindow::getScreenDpiScaleRatio() {
    const double ratio = getScreenDpi() / BASE_DPI;
    // Scaling goes up, not down: 144 dpi gives 1.5, while 72 dpi gives 0.75 and is raised to 1.
    return ratio < 1.0 ? 1.0 : ratio;
}

bool GWindow::isHighDensityScreen() {
    return getScreenDpi() >= HIGH_DENSITY_DPI;
}

bool GWindow::isHighDpiScalingEnabled() {
    return false;
}

// ---- default colours and dark mode ----

void GWindow::defaultTextColors(int& background, int& text) {
    // The palette a text field gets: the platform theme's, which follows the desktop's appearance.
    GThread::runOnQtGuiThread([&background, &text]() {
        const QPalette palette = QApplication::palette("QLineEdit");
        // Base is the palette's background for text entry and Text is the colour meant to be read
        // on it. The active group is named so that the answer does not depend on which window has
        // the focus.
        background = GColor::convertQColorToRGB(palette.color(QPalette::Active, QPalette::Base));
        text = GColor::convertQColorToRGB(palette.color(QPalette::Active, QPalette::Text));
    });
}

int GWindow::getDefaultInteractorBackgroundColorInt() {
    int background = 0;
    int text = 0;
    defaultTextColors(background, text);
    return background;
}

int GWindow::getDefaultInteractorTextColorInt() {
    int background = 0;
    int text = 0;
    defaultTextColors(background, text);
    return text;
}

std::string GWindow::getDefaultInteractorBackgroundColor() {
    return GColor::convertRGBToColor(getDefaultInteractorBackgroundColorInt());
}

std::string GWindow::getDefaultInteractorTextColor() {
    return GColor::convertRGBToColor(getDefaultInteractorTextColorInt());
}

bool GWindow::isDarkMode() {
    // Without a window the answer is light, and the palette is not asked.
    if (getLastWindow() == nullptr) {
        return false;
    }
    int background = 0;
    int text = 0;
    defaultTextColors(background, text);
    // Dark means that the background is darker than its text: 0x202020 behind 0xffffff is dark,
    // 0xffffff behind 0x000000 is not. Equal luminance counts as light.
    return GColor::getLuminance(background) < GColor::getLuminance(text);
}

// The choice is made at the time of the call. A colour already handed out does not follow a later
// change of the desktop's appearance, so ask again then.
std::string GWindow::chooseLightDarkModeColor(const std::string& lightColor, const std::string& darkColor) {
    return isDarkMode() ? darkColor : lightColor;
}

int GWindow::chooseLightDarkModeColorInt(int lightColor, int darkColor) {
    return isDarkMode() ? darkColor : lightColor;
}

// ---- free functions ----

int convertColorToRGB(const std::string& colorName) {
    return GColor::convertColorToRGB(colorName);
}

std::string convertRGBToColor(int color) {
    return GColor::convertRGBToColor(color);
}

void exitGraphics() {
    // 0 is the exit status, the usual sign of success.
    QtGui::instance()->exitGraphics(0);
}

GDimension getScreenSize() {
    return GWindow::getScreenSize();
}

double getScreenWidth() {
    return GWindow::getScreenWidth();
}

double getScreenHeight() {
    return GWindow::getScreenHeight();
}

void pause(double milliseconds) {
    GThread::getCurrentThread()->sleep(milliseconds);
}

// The call returns without waiting for the painting, and it concerns the last window alone.
void repaint() {
    // Handed to the GUI thread: the toolkit may paint only there. The record is read again there, since the
    // window may be gone by then.
    GThread::runOnQtGuiThreadAsync([]() {
        if (QWidget* window = GWindow::getLastWindow()) {
            // repaint paints at once, where update would leave it to a later paint event.
            window->repaint();
        }
    });
}
