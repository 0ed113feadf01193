/*
 * Gives code on any thread a view of one toolkit widget by keeping a copy of the widget's state
 * under a lock, which the getters read without waiting for the GUI thread. Setters pass their
 * change to changeToolkitWidget, which runs it on the GUI thread and then copies the state afresh;
 * a watcher installed as the widget's event filter triggers the same copy when the toolkit changes
 * the widget by itself. Mirroring starts with attachToolkitWidget, once the subclass has stored
 * its widget pointer, and ends with releaseToolkitWidget, called from the subclass destructor
 * while the virtual getWidget still answers. The lock is let go before work is handed to the GUI
 * thread, because the refresh there needs it.
 */
#include "ginteractor.h"

#include "gcolor.h"
#include "gcontainer.h"
#include "gfont.h"
#include "ginteractor_internal.h"
#include "gtextresources.h"
#include "gthread.h"
#include "gwindow.h"
#include "qtgui.h"
#include "require.h"
#include "stringlib.h"

#include <QEvent>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <limits>

// Serves the cleanup paths, which run inside destructors: an error from the hand-off is dropped,
// since one leaving a destructor would end the program. When there is no GUI thread to hand to,
// the function runs at once on the calling thread.
void runOnGuiQuietly(const std::function<void()>& func) {
    if (!GThread::qtGuiThreadExists()) {
        func();
        return;
    }
    try {
        GThread::runOnQtGuiThread(func);
    } catch (...) {
    }
}

namespace {

// Replaces whatever stands in the top eight bits with full alpha: 0x12345678 becomes 0xFF345678.
// The arithmetic is unsigned so that a negative argument is masked cleanly; -1 gives opaque white.
QColor opaque(int rgb) {
    return GColor::toQColorARGB(static_cast<int>(0xFF000000u | (static_cast<unsigned int>(rgb) & 0xFFFFFFu)));
}

// The toolkit's changes that a getter can see.
bool changesMirroredState(QEvent::Type type) {
    switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        // A new parent changes what x and y are relative to, and reparenting hides the widget.
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        // Posted when the contents ask for a new layout, which is when the size hint may have
        // changed.
        case QEvent::LayoutRequest:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Drops the fraction toward zero and clamps to the range of int: 2.9 gives 2, -2.9 gives -2, 1e12
// gives 2147483647. The clamps are needed because converting an out-of-range double to int is
// undefined in C++.
int toWholePixels(double value) {
    // NaN has to be tested first: it compares false with both limits and would otherwise reach the
    // cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// ---- _Internal_StateWatcher ----

_Internal_StateWatcher::_Internal_StateWatcher(GInteractor* owner, _Internal_QWidget* internalWidget,
                                               QWidget* widget)
    : QObject(widget), _owner(owner), _internalWidget(internalWidget) {
    // Being a child of the widget, the watcher is deleted along with it. This link lets the
    // mix-in's destructor reach the watcher before that happens; the owner's link is set by
    // attachToolkitWidget.
    if (_internalWidget != nullptr) {
        _internalWidget->_stateWatcher = this;
    }
    widget->installEventFilter(this);
}

// Runs whether the interactor deletes the watcher or the dying widget does, so neither side keeps
// a pointer to it.
_Internal_StateWatcher::~_Internal_StateWatcher() {
    detach();
}

// Each link is cleared only if it still points at this watcher, so another watcher's registration
// is left alone. Running it again is harmless, as both pointers are null by then; this happens
// when the mix-in's destructor detaches first and the watcher's own destructor follows.
void _Internal_StateWatcher::detach() {
    if (_owner != nullptr && _owner->_stateWatcher == this) {
        _owner->_stateWatcher = nullptr;
    }
    if (_internalWidget != nullptr && _internalWidget->_stateWatcher == this) {
        _internalWidget->_stateWatcher = nullptr;
    }
    _owner = nullptr;
    _internalWidget = nullptr;
}

bool _Internal_StateWatcher::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit's own handling of these (a layout placing its items) has run by now: the widget's layout
    // sees its widget's events before any event filter.
    if (_owner != nullptr && changesMirroredState(event->type())) {
        // Events arrive on the GUI thread, as the refresh requires. A setter's own change, such as
        // setGeometry, can come through here before changeToolkitWidget does its refresh; the
        // state is then simply copied twice.
        _owner->refreshToolkitState();
    }
    // The base answers false, so the event goes on to the widget; the watcher only observes.
    return QObject::eventFilter(watched, event);
}

// ---- _Internal_QWidget ----

_Internal_QWidget::_Internal_QWidget() = default;

_Internal_QWidget::~_Internal_QWidget() {
    // The toolkit widget is going away (its toolkit parent deletes it, or the process ends): its state may
    // no longer be read, although the watcher, a child of the widget, still lives for a moment.
    if (_stateWatcher != nullptr) {
        // In a class that derives from the toolkit widget first and the mix-in second, this
        // destructor runs before the widget's, which deletes the watcher as a child. Cutting the
        // links here stops events sent during that teardown from reading a half-destroyed widget.
        _stateWatcher->detach();
    }
}

void _Internal_QWidget::detach() {}

QSize _Internal_QWidget::getMinimumSize() const {
    return QSize(toWholePixels(_minimumSize.getWidth()), toWholePixels(_minimumSize.getHeight()));
}

bool _Internal_QWidget::hasMinimumSize() const {
    return _minimumSize.getWidth() >= 0 && _minimumSize.getHeight() >= 0;
}

QSize _Internal_QWidget::getPreferredSize() const {
    return QSize(toWholePixels(_preferredSize.getWidth()), toWholePixels(_preferredSize.getHeight()));
}

// Zero counts as recorded, so a preferred size of 0 by 0 does replace the toolkit's hint, while
// (120, -1) does not.
bool _Internal_QWidget::hasPreferredSize() const {
    return _preferredSize.getWidth() >= 0 && _preferredSize.getHeight() >= 0;
}

void _Internal_QWidget::setMinimumSize(double width, double height) {
    _minimumSize = GDimension(width, height);
}

void _Internal_QWidget::setMinimumSize(const QSize& size) {
    setMinimumSize(size.width(), size.height());
}

void _Internal_QWidget::setPreferredSize(double width, double height) {
    _preferredSize = GDimension(width, height);
}

void _Internal_QWidget::setPreferredSize(const QSize& size) {
    setPreferredSize(size.width(), size.height());
}

// With (120.7, 30) recorded the answer is 120 by 30; with the initial (-1, -1) it is the hint
// passed in.
QSize _Internal_QWidget::preferredSizeOr(const QSize& toolkitSizeHint) const {
    return hasPreferredSize() ? getPreferredSize() : toolkitSizeHint;
}

// ---- GInteractor: life ----

std::atomic<int> GInteractor::_interactorCount{0};

GInteractor::GInteractor() {
    // Qt must be up before the subclass constructor, which runs after this one, makes its toolkit
    // widget.
    QtGui::instance()->initializeQt();
    // The atomic increment gives each interactor a different id even when several threads
    // construct at once; the first id is 1.
    _id = ++_interactorCount;
}

GInteractor::~GInteractor() {
    if (_released) {
        return;
    }
    // A subclass that did not release its toolkit widget: the virtual operations are gone by now, but the
    // watcher must still stop mirroring into this object.
    clearEventListeners();
    // Uses forget instead of remove: giving an interactor up calls its setContainer with null,
    // which asks for getWidget, and that is pure virtual once the subclass part is destroyed.
    if (_container != nullptr) {
        _container->forget(this);
    }
    // The watcher is a child object of a widget on the GUI thread, so it is deleted there. Its
    // destructor clears the links; a null pointer makes this a no-op.
    runOnGuiQuietly([this]() { delete _stateWatcher; });
}

// Called from subclass constructors, where the virtual getWidget and getInternalWidget already
// reach the subclass being built. Its pointer must therefore be stored before this call, or the
// refresh finds no widget and copies nothing.
void GInteractor::attachToolkitWidget(QWidget* widget) {
    GThread::ensureThatThisIsTheQtGuiThread("GInteractor::attachToolkitWidget");
    require::nonNull(widget, "GInteractor::attachToolkitWidget", "widget");
    // A second call keeps the existing watcher and only refreshes.
    if (_stateWatcher == nullptr) {
        _stateWatcher = new _Internal_StateWatcher(this, getInternalWidget(), widget);
    }
    refreshToolkitState();
}

// The explicit refresh is needed because not every change sends an event the watcher looks for;
// recording a minimum size, for one, sends none. The change itself runs without the lock, so it
// may take the lock to write a subclass's own members.
void GInteractor::changeToolkitWidget(const std::function<void()>& change) {
    GThread::runOnQtGuiThread([this, &change]() {
        try {
            change();
        } catch (...) {
            // The change may have been partly applied before it failed, so the getters are brought
            // up to date before the error goes on to the caller.
            refreshToolkitState();
            throw;
        }
        refreshToolkitState();
    });
}

void GInteractor::releaseToolkitWidget(bool deleteIfOrphaned) {
    if (_released) {
        return;
    }
    // Set before any work, so that a repeated call returns at once and the base destructor has
    // nothing left to do.
    _released = true;
    // Nothing may reach this object afterwards: no listener of its own, no container, no toolkit
    // notification.
    clearEventListeners();
    // Must come before the orphan test below. Removal reaches setContainer with null, which takes
    // the widget off its toolkit parent, so a widget that sat in a container is parentless by then
    // and is deleted if deleteIfOrphaned is set.
    if (GContainer* container = getContainer()) {
        try {
            container->remove(this);
        } catch (...) {
            container->forget(this);  // at least no stale pointer
        }
    }
    _Internal_QWidget* internalWidget = getInternalWidget();
    QWidget* widget = getWidget();
    runOnGuiQuietly([this, internalWidget, widget, deleteIfOrphaned]() {
        // The owner's back pointer goes first, then the watcher, then perhaps the widget: events
        // sent while the widget is reparented or destroyed then find no way back to this object.
        if (internalWidget != nullptr) {
            internalWidget->detach();
        }
        delete _stateWatcher;  // its destructor cuts both links
        // A toolkit widget belongs to its toolkit parent; one without a parent (never placed, or taken out of
        // its container) would be unreachable once its interactor is gone.
        if (deleteIfOrphaned && widget != nullptr && widget->parent() == nullptr) {
            // Widgets inside it that other interactors still use are theirs: take them out first.
            for (_Internal_StateWatcher* other : widget->findChildren<_Internal_StateWatcher*>()) {
                // A watcher's parent is the widget it watches, so finding one among the
                // descendants marks a widget that another interactor mirrors. This interactor's
                // own watcher is already deleted and is not a descendant in the list. Without this
                // step, deleting the outer widget would delete those widgets under their
                // interactors.
                if (QWidget* otherWidget = qobject_cast<QWidget*>(other->parent())) {
                    otherWidget->setParent(nullptr);
                }
            }
            delete widget;
        }
    });
}

// When the test fails, the last copied values stay, so getters go on answering after the toolkit
// widget is gone.
void GInteractor::refreshToolkitState() {
    QWriteLocker locker(&_lock);
    // Without a watcher the toolkit widget is gone or going: nothing of it may be read any more.
    if (_stateWatcher != nullptr && getWidget() != nullptr) {
        captureToolkitState();
    }
}

// Runs with the write lock held, so neither this nor an override may call the getters that lock
// for reading: Qt's recursive lock lets a thread repeat the same kind of lock, not take a read
// lock inside a write lock.
void GInteractor::captureToolkitState() {
    const QWidget* widget = getWidget();
    _state.x = widget->x();
    _state.y = widget->y();
    _state.width = widget->width();
    _state.height = widget->height();
    // For toolkit classes that answer through preferredSizeOr this already is the recorded
    // preferred size, when there is one.
    _state.sizeHint = widget->sizeHint();
    // False while an ancestor is hidden, even if the widget itself was told to show. The Show
    // event that comes with the ancestor's showing brings the copy up to date.
    _state.visible = widget->isVisible();
    _state.enabled = widget->isEnabled();
    // The role is asked of the widget because it differs between widget kinds; changeBackground
    // writes to the same role, so a set colour is read back from where it was put.
    _state.background = GColor::convertQColorToRGB(widget->palette().color(widget->backgroundRole()));
    _state.foreground = GColor::convertQColorToRGB(widget->palette().color(widget->foregroundRole()));
    _state.font = GFont::toFontString(widget->font());
    // The sizes are copied with their fractions; the public getters truncate them.
    if (const _Internal_QWidget* internal = getInternalWidget()) {
        _state.minimumSize = internal->_minimumSize;
        _state.preferredSize = internal->_preferredSize;
        _state.hasPreferredSize = internal->hasPreferredSize();
    }
}

// ---- GInteractor: identity ----

int GInteractor::getID() const {
    return _id;
}

// The inner scope ends the read lock before the default name is built, since that goes through
// virtual calls a subclass may answer by taking the lock itself. A default name looks like
// "GButton_7".
std::string GInteractor::getName() const {
    {
        QReadLocker locker(&_lock);
        if (!_name.empty()) {
            return _name;
        }
    }
    return getDefaultInteractorName();
}

void GInteractor::setName(const std::string& name) {
    QWriteLocker locker(&_lock);
    _name = name;
}

std::string GInteractor::getDefaultInteractorName() const {
    return getType() + "_" + std::to_string(getID());
}

std::string GInteractor::getActionCommand() const {
    QReadLocker locker(&_lock);
    return _actionCommand;
}

void GInteractor::setActionCommand(const std::string& actionCommand) {
    QWriteLocker locker(&_lock);
    _actionCommand = actionCommand;
}

std::string GInteractor::getActionEventType() const {
    // Needs no lock: the member is private and keeps its initial value.
    return _actionEventType;
}

QWidget* GInteractor::getInternalParent(QWidget* parent) {
    return parent != nullptr ? parent : GWindow::getLastWindow();
}

// Only a hyphen directly after a modifier name is replaced, so a hyphen that is the key itself
// survives: "Ctrl-Shift-S" becomes "Ctrl+Shift+S", and "Ctrl--" becomes "Ctrl+-".
std::string GInteractor::normalizeAccelerator(const std::string& accelerator) {
    std::string result = stringReplace(accelerator, "Alt-", "Alt+");
    for (const char* modifier : {"Command", "Ctrl", "Meta", "Shift"}) {
        result = stringReplace(result, std::string(modifier) + "-", std::string(modifier) + "+");
    }
    return result;
}

// ---- GInteractor: listeners ----

void GInteractor::addActionListener() {}

void GInteractor::setActionListener(GEventListener func) {
    setEventListener(getActionEventType(), func);
}

void GInteractor::setActionListener(GEventListenerVoid func) {
    setEventListener(getActionEventType(), func);
}

// While the action event is "click", this does the same as removeClickListener, so it also affects
// a click listener registered through setClickListener or setMouseListener.
void GInteractor::removeActionListener() {
    removeEventListener(getActionEventType());
}

void GInteractor::setClickListener(GEventListener func) {
    setEventListener("click", func);
}

void GInteractor::setClickListener(GEventListenerVoid func) {
    setEventListener("click", func);
}

void GInteractor::removeClickListener() {
    removeEventListener("click");
}

void GInteractor::setDoubleClickListener(GEventListener func) {
    setEventListener("doubleclick", func);
}

void GInteractor::setDoubleClickListener(GEventListenerVoid func) {
    setEventListener("doubleclick", func);
}

void GInteractor::removeDoubleClickListener() {
    removeEventListener("doubleclick");
}

// One function is registered under three names, so a single keystroke can call it more than once;
// it has to look at the event's type to tell them apart.
void GInteractor::setKeyListener(GEventListener func) {
    setEventListeners({"keypress", "keyrelease", "keytype"}, func);
}

void GInteractor::setKeyListener(GEventListenerVoid func) {
    setEventListeners({"keypress", "keyrelease", "keytype"}, func);
}

void GInteractor::removeKeyListener() {
    removeEventListeners({"keypress", "keyrelease", "keytype"});
}

// "doubleclick" is not among the names and has its own setter. The two setters and
// removeMouseListener each spell out this list, so a name added to one must be added to the
// others, or removal would leave a listener behind.
void GInteractor::setMouseListener(GEventListener func) {
    setEventListeners({"click", "mousedrag", "mouseenter", "mouseexit", "mousemove", "mousepress",
                       "mouserelease", "mousewheeldown", "mousewheelup"},
                      func);
}

void GInteractor::setMouseListener(GEventListenerVoid func) {
    setEventListeners({"click", "mousedrag", "mouseenter", "mouseexit", "mousemove", "mousepress",
                       "mouserelease", "mousewheeldown", "mousewheelup"},
                      func);
}

void GInteractor::removeMouseListener() {
    removeEventListeners({"click", "mousedrag", "mouseenter", "mouseexit", "mousemove", "mousepress",
                          "mouserelease", "mousewheeldown", "mousewheelup"});
}

// Uses the mirrored visibility, so it can be asked on any thread. An interactor inside a hidden
// parent counts as hidden.
bool GInteractor::eventsEnabled() const {
    return GObservable::eventsEnabled() && getWidget() != nullptr && isVisible();
}

// ---- GInteractor: colours, font, state ----

int GInteractor::getBackgroundInt() const {
    QReadLocker locker(&_lock);
    return _state.background;
}

std::string GInteractor::getBackground() const {
    return GColor::convertRGBToColor(getBackgroundInt());
}

int GInteractor::getForegroundInt() const {
    QReadLocker locker(&_lock);
    return _state.foreground;
}

std::string GInteractor::getForeground() const {
    return GColor::convertRGBToColor(getForegroundInt());
}

int GInteractor::getColorInt() const {
    QReadLocker locker(&_lock);
    return _state.foreground;
}

std::string GInteractor::getColor() const {
    return GColor::convertRGBToColor(getColorInt());
}

void GInteractor::changeBackground(const QColor& color) {
    changeToolkitWidget([this, color]() {
        QWidget* widget = getWidget();
        // Works on a copy of the current palette, so roles that are not touched here keep their
        // colours.
        QPalette palette = widget->palette();
        const QBrush brush(color);
        palette.setBrush(QPalette::All, widget->backgroundRole(), brush);
        // The match is on the exact type text, so a subclass that answers another getType gets
        // only the background role changed.
        const std::string type = getType();
        if (type == "GChooser") {
            // The list and the button face; the disabled look stays the toolkit's.
            palette.setBrush(QPalette::All, QPalette::Base, brush);
            palette.setBrush(QPalette::Active, QPalette::Button, brush);
            palette.setBrush(QPalette::Inactive, QPalette::Button, brush);
        } else if (type == "GTextArea" || type == "GBrowserPane") {
            palette.setBrush(QPalette::All, QPalette::Base, brush);  // the text's own background
        }
        // Without it a child widget lets its parent show through instead of filling itself with
        // the background role's colour.
        widget->setAutoFillBackground(true);
        widget->setPalette(palette);
    });
}

void GInteractor::changeForeground(const QColor& color) {
    changeToolkitWidget([this, color]() {
        QWidget* widget = getWidget();
        QPalette palette = widget->palette();
        palette.setBrush(QPalette::All, widget->foregroundRole(), QBrush(color));
        widget->setPalette(palette);
    });
}

void GInteractor::setBackground(int rgb) {
    changeBackground(opaque(rgb));
}

void GInteractor::setBackground(const std::string& color) {
    // The int form forces full alpha, so text that carries its own alpha has to go to
    // changeBackground directly. Either way the text is converted on the caller's thread, before
    // the hand-off.
    if (!GColor::hasAlpha(color)) {
        setBackground(GColor::convertColorToRGB(color));
    } else {
        changeBackground(GColor::toQColorARGB(GColor::convertColorToARGB(color)));
    }
}

void GInteractor::setForeground(int rgb) {
    changeForeground(opaque(rgb));
}

void GInteractor::setForeground(const std::string& color) {
    // Same split as in setBackground: only colours without alpha may pass through the int form,
    // which makes them opaque.
    if (!GColor::hasAlpha(color)) {
        setForeground(GColor::convertColorToRGB(color));
    } else {
        changeForeground(GColor::toQColorARGB(GColor::convertColorToARGB(color)));
    }
}

void GInteractor::setColor(int rgb) {
    setForeground(rgb);
}

void GInteractor::setColor(const std::string& color) {
    setForeground(color);
}

std::string GInteractor::getFont() const {
    QReadLocker locker(&_lock);
    return _state.font;
}

void GInteractor::setFont(const QFont& font) {
    // The getter afterwards answers the font as the widget reports it, which Qt may have completed
    // from the parent's or the application's font.
    changeToolkitWidget([this, font]() { getWidget()->setFont(font); });
}

void GInteractor::setFont(const std::string& font) {
    setFont(GFont::toQFont(font));
}

void GInteractor::setTooltip(const std::string& tooltipText) {
    changeToolkitWidget([this, tooltipText]() {
        getWidget()->setToolTip(GTextResources::safeTooltip(QString::fromStdString(tooltipText)));
    });
}

bool GInteractor::isEnabled() const {
    QReadLocker locker(&_lock);
    return _state.enabled;
}

void GInteractor::setEnabled(bool value) {
    // Qt keeps a child disabled while its parent is, so isEnabled can still answer false after a
    // call with true.
    changeToolkitWidget([this, value]() { getWidget()->setEnabled(value); });
}

bool GInteractor::isVisible() const {
    QReadLocker locker(&_lock);
    return _state.visible;
}

void GInteractor::setVisible(bool visible) {
    // Hiding skips this test, which constructors and setContainer rely on: both hide an interactor
    // that has no container.
    if (visible && getContainer() == nullptr) {
        return;  // only a container (or a window region) shows an interactor
    }
    changeToolkitWidget([this, visible]() { getWidget()->setVisible(visible); });
}

void GInteractor::requestFocus() {
    changeToolkitWidget([this]() { getWidget()->setFocus(Qt::OtherFocusReason); });
}

std::string GInteractor::getIcon() const {
    QReadLocker locker(&_lock);
    return _icon;
}

void GInteractor::setIcon(const std::string& filename, bool /*retainIconSize*/) {
    QWriteLocker locker(&_lock);
    _icon = filename;
}

void GInteractor::setIcon(const QIcon& /*icon*/) {}

void GInteractor::setIcon(const QPixmap& /*icon*/) {}

std::string GInteractor::getAccelerator() const {
    return "";
}

void GInteractor::setAccelerator(const std::string& /*accelerator*/) {}

char GInteractor::getMnemonic() const {
    return '?';
}

void GInteractor::setMnemonic(char /*mnemonic*/) {}

// ---- GInteractor: container ----

GContainer* GInteractor::getContainer() const {
    QReadLocker locker(&_lock);
    return _container;
}

void GInteractor::setContainer(GContainer* container) {
    {
        // The lock covers only the pointer. Held any longer, it would block the GUI thread in its
        // refresh while this thread waits for that same GUI thread.
        QWriteLocker locker(&_lock);
        _container = container;
    }
    if (container != nullptr) {
        return;  // the container places the widget itself
    }
    QWidget* widget = getWidget();
    if (widget == nullptr) {
        return;
    }
    // Without a toolkit parent the widget no longer belongs to anyone in Qt; releaseToolkitWidget
    // later deletes it unless it was placed again or is only wrapped.
    changeToolkitWidget([widget]() { widget->setParent(nullptr); });
    setVisible(false);
}

// ---- GInteractor: locks ----

void GInteractor::lockForRead() {
    // Every lock call needs its own unlock on the same thread, repeated ones included. A thread
    // must not ask for the other kind of lock while it holds one: it would wait for itself.
    _lock.lockForRead();
}

void GInteractor::lockForReadConst() const {
    // The cast goes through the virtual non-const form, so a subclass that overrides lockForRead
    // is obeyed here too.
    const_cast<GInteractor*>(this)->lockForRead();
}

void GInteractor::lockForWrite() {
    _lock.lockForWrite();
}

void GInteractor::lockForWriteConst() const {
    const_cast<GInteractor*>(this)->lockForWrite();
}

void GInteractor::unlock() {
    _lock.unlock();
}

void GInteractor::unlockConst() const {
    const_cast<GInteractor*>(this)->unlock();
}

// ---- GInteractor: geometry ----

double GInteractor::getX() const {
    QReadLocker locker(&_lock);
    return _state.x;
}

double GInteractor::getY() const {
    QReadLocker locker(&_lock);
    return _state.y;
}

double GInteractor::getWidth() const {
    QReadLocker locker(&_lock);
    return _state.width;
}

double GInteractor::getHeight() const {
    QReadLocker locker(&_lock);
    return _state.height;
}

GPoint GInteractor::getLocation() const {
    return GPoint(getX(), getY());
}

GDimension GInteractor::getSize() const {
    return GDimension(getWidth(), getHeight());
}

GRectangle GInteractor::getBounds() const {
    return GRectangle(getX(), getY(), getWidth(), getHeight());
}

// The point is relative to the interactor's own top left corner, not to its parent. With a width
// of 100, x = 99.5 is inside and x = 100 is outside.
bool GInteractor::inBounds(double x, double y) const {
    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

bool GInteractor::inBounds(int x, int y) const {
    return x >= 0 && y >= 0 && x < toWholePixels(getWidth()) && y < toWholePixels(getHeight());
}

GDimension GInteractor::getMinimumSize() const {
    QReadLocker locker(&_lock);
    // A recorded 50.9 is answered as 50, and the unrecorded -1 stays -1.
    return GDimension(std::trunc(_state.minimumSize.getWidth()), std::trunc(_state.minimumSize.getHeight()));
}

double GInteractor::getMinimumWidth() const {
    return getMinimumSize().getWidth();
}

double GInteractor::getMinimumHeight() const {
    return getMinimumSize().getHeight();
}

GDimension GInteractor::getPreferredSize() const {
    QReadLocker locker(&_lock);
    // The flag tells a recorded size from an unset one: 120.7 by 30 recorded gives 120 by 30, and
    // nothing recorded gives the size hint from the latest refresh.
    if (_state.hasPreferredSize) {
        return GDimension(std::trunc(_state.preferredSize.getWidth()),
                          std::trunc(_state.preferredSize.getHeight()));
    }
    return GDimension(_state.sizeHint.width(), _state.sizeHint.height());
}

double GInteractor::getPreferredWidth() const {
    return getPreferredSize().getWidth();
}

double GInteractor::getPreferredHeight() const {
    return getPreferredSize().getHeight();
}

void GInteractor::setX(double x) {
    // The other coordinate comes from the mirror, so this does not wait for the GUI thread until
    // setLocation hands off.
    setLocation(x, getY());
}

void GInteractor::setY(double y) {
    setLocation(getX(), y);
}

void GInteractor::setLocation(double x, double y) {
    changeToolkitWidget([this, x, y]() {
        QWidget* widget = getWidget();
        // The current size is read inside the closure, on the GUI thread, so a resize that happens
        // before the closure runs is not undone.
        widget->setGeometry(toWholePixels(x), toWholePixels(y), widget->width(), widget->height());
    });
}

void GInteractor::setWidth(double width) {
    // A fixed width is both minimum and maximum, so layouts cannot change it until another call
    // sets new limits.
    changeToolkitWidget([this, width]() { getWidget()->setFixedWidth(toWholePixels(width)); });
}

void GInteractor::setHeight(double height) {
    require::nonNegative(height, "GInteractor::setHeight", "height");
    changeToolkitWidget([this, height]() { getWidget()->setFixedHeight(toWholePixels(height)); });
}

void GInteractor::setSize(double width, double height) {
    // Both parts are checked before the hand-off, so a bad height does not leave the width already
    // changed.
    require::nonNegative(width, "GInteractor::setSize", "width");
    require::nonNegative(height, "GInteractor::setSize", "height");
    changeToolkitWidget([this, width, height]() {
        QWidget* widget = getWidget();
        const int w = toWholePixels(width);
        const int h = toWholePixels(height);
        widget->setGeometry(widget->x(), widget->y(), w, h);
        // Decides the final size. If the widget was fixed at 50 by 50 earlier, setGeometry with 80
        // by 60 is still held to those limits; setFixedSize moves the limits and resizes to 80 by
        // 60.
        widget->setFixedSize(w, h);
        widget->setMinimumSize(w, h);
    });
}

void GInteractor::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GInteractor::setBounds(double x, double y, double width, double height) {
    changeToolkitWidget([this, x, y, width, height]() {
        QWidget* widget = getWidget();
        widget->setGeometry(toWholePixels(x), toWholePixels(y), toWholePixels(width), toWholePixels(height));
        // Keeps layouts from changing the size just given and lifts limits left by an earlier
        // fixed size; the position set above is not affected.
        widget->setFixedSize(toWholePixels(width), toWholePixels(height));
    });
}

void GInteractor::setBounds(const GRectangle& size) {
    setBounds(size.getX(), size.getY(), size.getWidth(), size.getHeight());
}

void GInteractor::setMinimumSize(double width, double height) {
    require::nonNegative(width, "GInteractor::setMinimumSize", "width");
    require::nonNegative(height, "GInteractor::setMinimumSize", "height");
    // Only the mix-in's record changes and no toolkit event follows, so it is the refresh in
    // changeToolkitWidget that brings the value to getMinimumSize.
    changeToolkitWidget([this, width, height]() { getInternalWidget()->setMinimumSize(width, height); });
}

void GInteractor::setMinimumSize(const GDimension& size) {
    setMinimumSize(size.getWidth(), size.getHeight());
}

void GInteractor::setPreferredSize(double width, double height) {
    require::nonNegative(width, "GInteractor::setPreferredSize", "width");
    require::nonNegative(height, "GInteractor::setPreferredSize", "height");
    changeToolkitWidget([this, width, height]() { getInternalWidget()->setPreferredSize(width, height); });
}

void GInteractor::setPreferredSize(const GDimension& size) {
    // Passing (-1, -1) clears the record, and getPreferredSize goes back to the toolkit's hint.
    changeToolkitWidget(
        [this, size]() { getInternalWidget()->setPreferredSize(size.getWidth(), size.getHeight()); });
}

void GInteractor::setPreferredWidth(double width) {
    // Records both parts, not just the width. With nothing recorded and a hint of 80 by 25, a
    // width of 200 records 200 by 25, and from then on the height stays 25 even if the hint
    // changes.
    setPreferredSize(width, getPreferredHeight());
}

void GInteractor::setPreferredHeight(double height) {
    // The width is taken over as getPreferredWidth answers it, so a recorded 120.7 becomes 120.
    setPreferredSize(getPreferredWidth(), height);
}
