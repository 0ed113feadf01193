// The window's construction and destruction, its toolkit window and the events it turns into window
// events, the close operations and the regions. Geometry, state and screen queries are in
// gwindowgeometry.cpp; menus, toolbar and timers in gwindowmenus.cpp.
#include "gwindow.h"
#include "gwindow_internal.h"

#include "gcontainer.h"
#include "ginteractor.h"
#include "ginteractor_internal.h"
#include "glabel.h"
#include "gtext.h"
#include "gthread.h"
#include "libraryentry.h"
#include "qtgui.h"
#include "require.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWindowStateChangeEvent>

#include <atomic>

// Builds a window in two layers, a toolkit main window and a border container inside it, and keeps
// both in step with the GWindow object that callers hold. The constructors all go through _init,
// which makes the toolkit side on the GUI thread before the canvas, size, icon and visibility
// calls that depend on it. Afterwards toolkit events enter through _Internal_QMainWindow, which
// refreshes the owner's copied state and fires window events on the owner. Either object can
// outlive the other's interest in it, so handlers test the owner pointer again after code that may
// have destroyed the window. Region calls are converted and passed to the container, except that a
// centre label carrying a text shape goes to the canvas.
const std::string GWindow::DEFAULT_ICON_FILENAME = "vtlicon-large.png";

namespace {

const double DEFAULT_WIDTH = 500;
const double DEFAULT_HEIGHT = 300;
const int WINDOW_CLOSE_EXIT_CODE = 106;

// Written on the GUI thread, read by whichever thread makes a widget or asks about dark mode.
std::atomic<QWidget*> lastWindow{nullptr};

// Compared by address only: when the toolkit reports a destroyed window, only its QObject part is left, so
// the pointer may not be converted back to a widget.
void clearIfStill(const void* toolkitWindow) {
    // The weak exchange may fail without cause or because another thread stored a newer window;
    // either way it reloads current and the loop tests again. If A is being cleared while B is
    // recorded, current becomes B, the comparison with A fails and B stays recorded.
    QWidget* current = lastWindow.load();
    while (current != nullptr && static_cast<const void*>(current) == toolkitWindow &&
           !lastWindow.compare_exchange_weak(current, nullptr)) {
    }
}

// The toolkit's changes that a getter can see.
bool changesMirroredState(QEvent::Type type) {
    // These types must cover the fields captureToolkitState copies: Move and Resize for the
    // geometry, Show and Hide for visible, and one each for the window state and the title. A
    // field added to WindowState needs its event here, or its getter can return an old value.
    switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::WindowTitleChange:
            return true;
        default:
            return false;
    }
}

// The cast keeps the number, so both enums must give each region the same value. Renumbering one
// alone would still compile and would send widgets to the wrong region; GWindow::stringToRegion
// relies on the same match in the other direction.
GContainer::Region toContainerRegion(GWindow::Region region) {
    return static_cast<GContainer::Region>(region);
}

}  // namespace

// ---- the last window ----

QWidget* GWindow::getLastWindow() {
    return lastWindow.load();
}

void GWindow::recordLastWindow(QWidget* toolkitWindow) {
    // Null leaves the earlier record in place; clearing is the work of forgetLastWindow.
    if (toolkitWindow == nullptr) {
        return;
    }
    lastWindow.store(toolkitWindow);
    // A toolkit window may be destroyed without its window (by the toolkit or a test): never hand out a
    // destroyed one. The pointer is only compared, never used, once destroyed has been emitted.
    QObject::connect(toolkitWindow, &QObject::destroyed,
                     [](QObject* gone) { clearIfStill(static_cast<const void*>(gone)); });
}

// Forgetting an older window leaves a newer record alone, and null changes nothing. After the
// newest window is forgotten the record is null: it does not fall back to an older window that is
// still open.
void GWindow::forgetLastWindow(QWidget* toolkitWindow) {
    clearIfStill(static_cast<const void*>(toolkitWindow));
}

// ---- construction and destruction ----

GWindow::GWindow(bool visible) {
    _init(DEFAULT_WIDTH, DEFAULT_HEIGHT, visible);
}

GWindow::GWindow(double width, double height, bool visible) {
    _init(width, height, visible);
}

GWindow::GWindow(double x, double y, double width, double height, bool visible) {
    _init(width, height, visible);
    setLocation(x, y);
}

// The size is checked before anything is made, so a negative one leaves no toolkit window behind.
// The order of the rest matters: the container needs the toolkit window, the canvas needs the
// container, and sizing needs the canvas. Showing comes last, so that the window first appears
// with its size and icon set.
void GWindow::_init(double width, double height, bool visible) {
    require::nonNegative2D(width, height, "GWindow::constructor", "width", "height");
    // The test truncates but the stored value does not: 0.7 becomes 500, while 1.5 stays 1.5.
    if (static_cast<int>(width) == 0) {
        width = DEFAULT_WIDTH;
    }
    if (static_cast<int>(height) == 0) {
        height = DEFAULT_HEIGHT;
    }
    // Widgets cannot be made before the toolkit's application object exists, so this precedes the
    // first work on the GUI thread.
    QtGui::instance()->initializeQt();
    GThread::runOnQtGuiThread([this]() {
        _toolkitWindow = new _Internal_QMainWindow(this);
        // Closing a window must not stop the event loop: the end rule decides when the program ends.
        _toolkitWindow->setAttribute(Qt::WA_QuitOnClose, false);
        recordLastWindow(_toolkitWindow);
        // Made without a parent, the container joins the window just recorded.
        _regionContainer = new GContainer(GContainer::LAYOUT_BORDER);
        QWidget* containerWidget = _regionContainer->getWidget();
        // The main window takes ownership of its central widget, which is therefore destroyed
        // together with the toolkit window.
        _toolkitWindow->setCentralWidget(containerWidget);
        // Interactors start hidden until placed; the central widget is placed by the toolkit window.
        containerWidget->show();
        // Gives the getters real values at once, without waiting for the first toolkit event.
        captureToolkitState();
    });
    // From a constructor, this call and the virtual ones after it reach GWindow's own versions; a
    // subclass's overrides are not used yet.
    ensureForwardTarget();
    setCanvasSize(width, height);
    setWindowIcon(DEFAULT_ICON_FILENAME);
    setVisible(visible);
}

GWindow::~GWindow() {
    // Done first, so that getLastWindow stops handing out this window's toolkit window before the
    // two are separated.
    forgetLastWindow(_toolkitWindow);
    _Internal_QMainWindow* toolkitWindow = _toolkitWindow;
    _toolkitWindow = nullptr;
    if (toolkitWindow == nullptr) {
        return;
    }
    // The lambda holds only the toolkit pointer, not this object. Until detach has cleared the
    // owner pointer, an event that still arrives finds _toolkitWindow null, and
    // captureToolkitState returns without touching anything.
    runOnGuiQuietly([toolkitWindow]() { toolkitWindow->detach(); });
}

bool GWindow::eventsEnabled() const {
    return getWidget() != nullptr && isVisible();
}

std::string GWindow::getType() const {
    return "GWindow";
}

QWidget* GWindow::getWidget() const {
    return _toolkitWindow;
}

void GWindow::processKeyPressEventInternal(QKeyEvent* /*event*/) {}

// The change is captured by reference, which is valid only because the caller waits until the GUI
// thread has run it. Capturing the state straight afterwards lets a getter called right after a
// setter see the new value without depending on an event.
void GWindow::changeToolkitWindow(const std::function<void()>& change) {
    GThread::runOnQtGuiThread([this, &change]() {
        if (_toolkitWindow == nullptr) {
            return;
        }
        change();
        captureToolkitState();
    });
}

void GWindow::captureToolkitState() {
    if (_toolkitWindow == nullptr) {
        return;
    }
    WindowState state;
    state.x = _toolkitWindow->x();
    state.y = _toolkitWindow->y();
    state.width = _toolkitWindow->width();
    state.height = _toolkitWindow->height();
    state.visible = _toolkitWindow->isVisible();
    state.windowState = _toolkitWindow->windowState();
    state.title = _toolkitWindow->windowTitle().toStdString();
    // The toolkit is read before the lock is taken, so the lock covers only the move and other
    // threads do not wait on toolkit calls. Replacing the whole struct keeps its fields from one
    // and the same capture.
    std::lock_guard<std::mutex> lock(_stateMutex);
    _state = std::move(state);
}

// ---- close operations ----

void GWindow::close() {
    GThread::runOnQtGuiThread([this]() {
        if (_toolkitWindow != nullptr) {
            // This sends a close event to closeEvent below, so a close from code and one from the
            // window's frame follow the same path, listeners and close operation included.
            _toolkitWindow->close();
        }
    });
}

GWindow::CloseOperation GWindow::getCloseOperation() const {
    return static_cast<CloseOperation>(_closeOperation.load());
}

void GWindow::setCloseOperation(CloseOperation op) {
    GThread::runOnQtGuiThread([this, op]() {
        // Stored on the GUI thread, where closeEvent also runs, so a close request cannot come
        // between the new operation and its matching quit attribute.
        _closeOperation = op;
        if (_toolkitWindow != nullptr) {
            _toolkitWindow->setAttribute(Qt::WA_QuitOnClose, op == CLOSE_EXIT);
        }
    });
}

void GWindow::setExitOnClose(bool exitOnClose) {
    if (exitOnClose) {
        setCloseOperation(CLOSE_EXIT);
    } else {
        const CloseOperation current = getCloseOperation();
        setCloseOperation(current == CLOSE_EXIT ? CLOSE_HIDE : current);
    }
}

// ---- regions and widgets ----

GWindow::Region GWindow::stringToRegion(const std::string& regionStr) {
    return static_cast<Region>(GContainer::stringToRegion(regionStr));
}

void GWindow::add(GInteractor* interactor) {
    require::nonNull(interactor, "GWindow::add");
    addToRegion(interactor, REGION_CENTER);
}

void GWindow::add(GInteractor* interactor, double x, double y) {
    // Needed here as well as in addToRegion, because setLocation uses the pointer before
    // addToRegion can check it.
    require::nonNull(interactor, "GWindow::add");
    interactor->setLocation(x, y);
    addToRegion(interactor, REGION_CENTER);
}

void GWindow::add(GInteractor& interactor) {
    addToRegion(&interactor, REGION_CENTER);
}

void GWindow::add(GInteractor& interactor, double x, double y) {
    interactor.setLocation(x, y);
    addToRegion(&interactor, REGION_CENTER);
}

// The interactor must not be null; both callers check first. The exact type name is what justifies
// the cast, so any class that reports "GLabel" must be a GLabel. A label without a shape, or one
// meant for another region, gives null and is handled as an ordinary widget.
GText* GWindow::centreTextShape(GInteractor* interactor, Region region) {
    if (region != REGION_CENTER || interactor->getType() != "GLabel") {
        return nullptr;
    }
    auto* label = static_cast<GLabel*>(interactor);
    return label->hasGText() ? label->getGText() : nullptr;
}

void GWindow::addToRegion(GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GWindow::addToRegion");
    if (GText* text = centreTextShape(interactor, region)) {
        // GText is a GObject, so this picks the shape overload of add, which puts it on the
        // canvas, and does not come back here.
        add(text);
        return;
    }
    _regionContainer->addToRegion(interactor, toContainerRegion(region));
}

void GWindow::addToRegion(GInteractor* interactor, const std::string& region) {
    // The name is turned into a region here, not in the container, so that the centre label check
    // applies to names too. The size and alignment calls have no such case and hand their strings
    // straight to the container.
    addToRegion(interactor, stringToRegion(region));
}

void GWindow::addToRegion(GInteractor& interactor, Region region) {
    addToRegion(&interactor, region);
}

void GWindow::addToRegion(GInteractor& interactor, const std::string& region) {
    addToRegion(&interactor, region);
}

void GWindow::removeFromRegion(GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GWindow::removeFromRegion");
    // Decided afresh from the label's present state: a label added as a shape must still carry
    // that shape now to be taken off the canvas.
    if (GText* text = centreTextShape(interactor, region)) {
        remove(text);
        return;
    }
    _regionContainer->removeFromRegion(interactor, toContainerRegion(region));
}

void GWindow::removeFromRegion(GInteractor* interactor, const std::string& region) {
    removeFromRegion(interactor, stringToRegion(region));
}

void GWindow::removeFromRegion(GInteractor& interactor, Region region) {
    removeFromRegion(&interactor, region);
}

void GWindow::removeFromRegion(GInteractor& interactor, const std::string& region) {
    removeFromRegion(&interactor, region);
}

void GWindow::remove(GInteractor* interactor) {
    require::nonNull(interactor, "GWindow::remove");
    _regionContainer->remove(interactor);
}

void GWindow::remove(GInteractor& interactor) {
    remove(&interactor);
}

void GWindow::clearRegion(Region region) {
    _regionContainer->clearRegion(toContainerRegion(region));
}

void GWindow::clearRegion(const std::string& region) {
    clearRegion(stringToRegion(region));
}

double GWindow::getRegionHeight(Region region) const {
    return _regionContainer->getRegionHeight(toContainerRegion(region));
}

double GWindow::getRegionHeight(const std::string& region) const {
    return _regionContainer->getRegionHeight(region);
}

GDimension GWindow::getRegionSize(Region region) const {
    return _regionContainer->getRegionSize(toContainerRegion(region));
}

GDimension GWindow::getRegionSize(const std::string& region) const {
    return _regionContainer->getRegionSize(region);
}

double GWindow::getRegionWidth(Region region) const {
    return _regionContainer->getRegionWidth(toContainerRegion(region));
}

double GWindow::getRegionWidth(const std::string& region) const {
    return _regionContainer->getRegionWidth(region);
}

void GWindow::setRegionAlignment(Region region, HorizontalAlignment halign) {
    _regionContainer->setRegionAlignment(toContainerRegion(region), halign);
}

void GWindow::setRegionAlignment(Region region, VerticalAlignment valign) {
    _regionContainer->setRegionAlignment(toContainerRegion(region), valign);
}

void GWindow::setRegionAlignment(Region region, HorizontalAlignment halign, VerticalAlignment valign) {
    _regionContainer->setRegionAlignment(toContainerRegion(region), halign, valign);
}

void GWindow::setRegionAlignment(const std::string& region, const std::string& align) {
    _regionContainer->setRegionAlignment(region, align);
}

void GWindow::setRegionAlignment(const std::string& region, const std::string& halign,
                                 const std::string& valign) {
    _regionContainer->setRegionAlignment(region, halign, valign);
}

void GWindow::setRegionHorizontalAlignment(Region region, HorizontalAlignment halign) {
    _regionContainer->setRegionHorizontalAlignment(toContainerRegion(region), halign);
}

void GWindow::setRegionHorizontalAlignment(const std::string& region, const std::string& halign) {
    _regionContainer->setRegionHorizontalAlignment(region, halign);
}

void GWindow::setRegionVerticalAlignment(const std::string& region, const std::string& valign) {
    _regionContainer->setRegionVerticalAlignment(region, valign);
}

void GWindow::setRegionVerticalAlignment(Region region, VerticalAlignment valign) {
    _regionContainer->setRegionVerticalAlignment(toContainerRegion(region), valign);
}

// ---- the toolkit window ----

_Internal_QMainWindow::_Internal_QMainWindow(GWindow* window, QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags()), _owner(window) {
    require::nonNull(window, "_Internal_QMainWindow::constructor");
    GThread::ensureThatThisIsTheQtGuiThread("GWindow internal initialization");
    setObjectName(QString::fromStdString("_Internal_QMainWindow"));
}

_Internal_QMainWindow::~_Internal_QMainWindow() {
    _owner = nullptr;
}

// Must run on the GUI thread, since toolkit timers can be stopped only from their own thread.
// Afterwards the handlers below do just the toolkit's part: closing the leftover window fires no
// event and applies no close operation.
void _Internal_QMainWindow::detach() {
    _owner = nullptr;
    // Nothing can receive the ticks any more; left running, they would only keep waking the GUI thread.
    while (timerExists()) {
        timerStop();
    }
}

bool _Internal_QMainWindow::event(QEvent* event) {
    // Before the toolkit's handling, so that a listener the handler calls sees the new state (the toolkit
    // has changed it before sending the event), and after it, for changes the handling itself makes.
    const bool mirrored = event != nullptr && changesMirroredState(event->type());
    if (mirrored && _owner != nullptr) {
        _owner->captureToolkitState();
    }
    const bool handled = QMainWindow::event(event);
    // Tested again because a listener called during the handling may have destroyed the window,
    // which clears the owner through detach.
    if (mirrored && _owner != nullptr) {
        _owner->captureToolkitState();
    }
    return handled;
}

void _Internal_QMainWindow::changeEvent(QEvent* event) {
    require::nonNull(event, "_Internal_QMainWindow::changeEvent", "event");
    QMainWindow::changeEvent(event);
    if (_owner == nullptr || event->type() != QEvent::WindowStateChange) {
        return;
    }
    auto* stateEvent = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates before = stateEvent->oldState();
    const Qt::WindowStates now = windowState();
    const Qt::WindowStates minOrMax = Qt::WindowMinimized | Qt::WindowMaximized;
    // Only a newly set bit counts, and at most one event fires per change. Normal to maximised
    // fires "maximize"; maximised to maximised plus minimised keeps the first bit and fires
    // "minimize"; maximised to normal fires "restore". If both bits appear together, "maximize"
    // wins. Going from normal to full screen fires nothing.
    if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized)) {
        _owner->fireGEvent(stateEvent, WINDOW_MAXIMIZED, "maximize");
    } else if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        _owner->fireGEvent(stateEvent, WINDOW_MINIMIZED, "minimize");
    } else if (!(now & minOrMax) && (before & minOrMax)) {
        _owner->fireGEvent(stateEvent, WINDOW_RESTORED, "restore");
    }
}

void _Internal_QMainWindow::closeEvent(QCloseEvent* event) {
    require::nonNull(event, "_Internal_QMainWindow::closeEvent", "event");
    if (_owner == nullptr) {
        QMainWindow::closeEvent(event);
        return;
    }
    _owner->fireGEvent(event, WINDOW_CLOSING, "closing");
    // A listener may have destroyed the window: the request then gets the toolkit's handling alone.
    if (_owner == nullptr) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Read after "closing" has been delivered, so a listener can still decide this very request,
    // for example by setting CLOSE_DO_NOTHING. Kept in a local because a "close" listener may
    // destroy the window before the exit test below.
    const int closeOperation = _owner->getCloseOperation();
    if (closeOperation == GWindow::CLOSE_DO_NOTHING) {
        // An ignored close event leaves the window open, and "close" is not fired.
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    // The toolkit hides the window only after this handler: it is still shown while "close" is delivered.
    if (_owner != nullptr) {
        _owner->fireGEvent(event, WINDOW_CLOSED, "close");
    }
    if (closeOperation == GWindow::CLOSE_EXIT) {
        QtGui::instance()->exitGraphics(WINDOW_CLOSE_EXIT_CODE);
    }
    // Reached after a hiding close, even when a "close" listener has destroyed the window, but not
    // after a refused request or for a window that was already detached.
    veltramlib::windowHasClosed();
}

void _Internal_QMainWindow::keyPressEvent(QKeyEvent* event) {
    require::nonNull(event, "_Internal_QMainWindow::keyPressEvent", "event");
    // The toolkit handles the key first; the owner is tested only afterwards, in case that
    // handling destroyed the window.
    QMainWindow::keyPressEvent(event);
    if (_owner != nullptr) {
        _owner->processKeyPressEventInternal(event);
    }
}

void _Internal_QMainWindow::resizeEvent(QResizeEvent* event) {
    require::nonNull(event, "_Internal_QMainWindow::resizeEvent", "event");
    QMainWindow::resizeEvent(event);
    if (_owner != nullptr) {
        // event() has already refreshed the copied state, so a listener that asks for the window's
        // width or height gets the new size.
        _owner->fireGEvent(event, WINDOW_RESIZED, "resize");
    }
}
