/*
 * Joins a library-side button to a toolkit tool button. The text, position and shortcut setters
 * compare the new value with a stored copy, pass the change to changeToolkitWidget and store what
 * the widget then reports, under the lock, so the getters read the copy and not the widget. Clicks
 * travel the other way: the toolkit's signal reaches _Internal_QPushButton, which turns it into an
 * event of its owner when such events are accepted. The widget must exist before a text or picture
 * is set, and the owner lets go of it on destruction.
 */
#include "gbutton.h"
#include "gbutton_internal.h"

#include "filesystemlayer.h"
#include "gevent.h"
#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QIcon>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QReadLocker>
#include <QWriteLocker>

namespace {

Qt::ToolButtonStyle toToolButtonStyle(GInteractor::TextPosition position) {
    switch (position) {
        case GInteractor::TEXT_BESIDE_ICON:
            return Qt::ToolButtonTextBesideIcon;
        case GInteractor::TEXT_UNDER_ICON:
            return Qt::ToolButtonTextUnderIcon;
        default:
            return Qt::ToolButtonTextOnly;
    }
}

// Styles without a position of their own end in the default, so a widget set to show only its icon
// would also be reported as TEXT_ONLY.
GInteractor::TextPosition toTextPosition(Qt::ToolButtonStyle style) {
    switch (style) {
        case Qt::ToolButtonTextBesideIcon:
            return GInteractor::TEXT_BESIDE_ICON;
        case Qt::ToolButtonTextUnderIcon:
            return GInteractor::TEXT_UNDER_ICON;
        default:
            return GInteractor::TEXT_ONLY;
    }
}

}  // namespace

// ---- _Internal_QPushButton ----

_Internal_QPushButton::_Internal_QPushButton(GButton* button, QWidget* parent)
    : QToolButton(parent), _gbutton(button) {
    require::nonNull(button, "_Internal_QPushButton::constructor");
    setObjectName(QString::fromStdString("_Internal_QPushButton_" + std::to_string(button->getID())));
    // Matches the initial value of GButton's _textPosition, which is not read back from the widget
    // until a position or a picture is set.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolButton::clicked, this, &_Internal_QPushButton::handleClick);
}

void _Internal_QPushButton::detach() {
    _gbutton = nullptr;
}

QSize _Internal_QPushButton::sizeHint() const {
    return preferredSizeOr(QToolButton::sizeHint());
}

// Runs for mouse clicks and for the shortcut alike, since the toolkit emits clicked for both.
// After detach the owner is null and the click ends here.
void _Internal_QPushButton::handleClick() {
    if (_gbutton != nullptr && _gbutton->isAcceptingEvent("click")) {
        widgetevents::fireOwnerEvent(_gbutton, ACTION_EVENT, ACTION_PERFORMED, "click");
    }
}

void _Internal_QPushButton::mouseDoubleClickEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QPushButton::mouseDoubleClickEvent", "event");
    // The plain widget's handling turns the double click into a second press, so the toolkit's press and
    // release still make it an ordinary click as well.
    QWidget::mouseDoubleClickEvent(event);
    // Without a taker for "doubleclick" neither the signal nor the event goes out, but the press
    // above has already been handled.
    if (_gbutton == nullptr || !_gbutton->isAcceptingEvent("doubleclick")) {
        return;
    }
    emit doubleClicked();
    // The owner is asked again: a slot of the signal may have let go of the button.
    widgetevents::fireDoubleClick(_gbutton, event);
}

// ---- GButton ----

GButton::GButton(const std::string& text, const std::string& iconFileName, QWidget* parent)
    : GButton(text, parent, [this, &iconFileName]() {
          if (!iconFileName.empty()) {
              setIcon(iconFileName, true);
          }
      }) {}

GButton::GButton(const std::string& text, const QIcon& icon, QWidget* parent)
    : GButton(text, parent, [this, &icon]() { setIcon(icon); }) {}

GButton::GButton(const std::string& text, const QPixmap& icon, QWidget* parent)
    : GButton(text, parent, [this, &icon]() { setIcon(icon); }) {}

// The picture step comes in as a function so that it runs after the widget exists and before the
// button is hidden. The icon references it captures stay valid because it is called before
// construction ends.
GButton::GButton(const std::string& text, QWidget* parent, const std::function<void()>& setPicture) {
    GThread::runOnQtGuiThread([this, parent]() {
        _iqpushbutton = new _Internal_QPushButton(this, getInternalParent(parent));
        attachToolkitWidget(_iqpushbutton);
    });
    setText(text);
    setPicture();
    setVisible(false);
}

GButton::~GButton() {
    // Must come while this object is still whole: the toolkit side holds a plain pointer to it and
    // calls it on clicks.
    releaseToolkitWidget();
    _iqpushbutton = nullptr;
}

std::string GButton::getType() const {
    return "GButton";
}

_Internal_QWidget* GButton::getInternalWidget() const {
    return _iqpushbutton;
}

QWidget* GButton::getWidget() const {
    return _iqpushbutton;
}

std::string GButton::getText() const {
    QReadLocker locker(lock());
    return _text;
}

void GButton::setText(const std::string& text) {
    if (text != getText()) {
        changeToolkitWidget([this, &text]() {
            _iqpushbutton->setText(QString::fromStdString(text));
            QWriteLocker locker(lock());
            // Stored from the widget, not from the argument, so the copy is the text as the
            // toolkit holds it; bytes that are not valid UTF-8, for example, come back replaced.
            _text = _iqpushbutton->text().toStdString();
        });
    }
    // Even for an unchanged text: it replaces an action command set in between.
    setActionCommand(text);
}

// An empty command counts as none. After setText("Save") the command is "Save"; clearing the
// command later makes the text answer instead.
std::string GButton::getActionCommand() const {
    const std::string actionCommand = GInteractor::getActionCommand();
    return actionCommand.empty() ? getText() : actionCommand;
}

GInteractor::TextPosition GButton::getTextPosition() const {
    QReadLocker locker(lock());
    return _textPosition;
}

void GButton::setTextPosition(TextPosition position) {
    if (position != TEXT_BESIDE_ICON && position != TEXT_UNDER_ICON && position != TEXT_ONLY) {
        return;
    }
    if (position == getTextPosition()) {
        return;
    }
    changeToolkitWidget([this, position]() {
        _iqpushbutton->setToolButtonStyle(toToolButtonStyle(position));
        recordTextPosition();
    });
}

void GButton::setTextPosition(SwingConstants /*horizontal*/, SwingConstants /*vertical*/) {
    setTextPosition(TEXT_UNDER_ICON);
}

// Takes the write lock itself, so callers must not hold it already.
void GButton::recordTextPosition() {
    QWriteLocker locker(lock());
    _textPosition = toTextPosition(_iqpushbutton->toolButtonStyle());
}

std::string GButton::getAccelerator() const {
    QReadLocker locker(lock());
    return _accelerator;
}

void GButton::setAccelerator(const std::string& accelerator) {
    const std::string normalized = normalizeAccelerator(accelerator);
    if (normalized == getAccelerator()) {
        return;
    }
    changeToolkitWidget([this, &normalized]() {
        _iqpushbutton->setShortcut(
            QKeySequence(QString::fromStdString(normalized), QKeySequence::NativeText));
        QWriteLocker locker(lock());
        // Text the toolkit cannot read yields an empty sequence, so "" is stored. The portable
        // form is kept because the native one differs between platforms.
        _accelerator = _iqpushbutton->shortcut().toString(QKeySequence::PortableText).toStdString();
    });
}

void GButton::setIcon(const QIcon& icon) {
    GInteractor::setIcon(icon);
    changeToolkitWidget([this, &icon]() {
        _iqpushbutton->setIcon(icon);
        _iqpushbutton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Takes the first size the icon lists: 16x16 if it lists 16x16 and then 32x32. A null icon
        // lists none, and the icon size stays as it was.
        const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
        if (!sizes.isEmpty()) {
            _iqpushbutton->setIconSize(sizes.first());
        }
        _iqpushbutton->updateGeometry();
        _iqpushbutton->update();
        // The copy has to follow the style set above. If it still said TEXT_ONLY, a later
        // setTextPosition(TEXT_ONLY) would be skipped as unchanged and the text would stay under
        // the picture.
        recordTextPosition();
    });
}

void GButton::setIcon(const QPixmap& icon) {
    GInteractor::setIcon(icon);
    changeToolkitWidget([this, &icon]() {
        _iqpushbutton->setIcon(QIcon(icon));
        _iqpushbutton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        _iqpushbutton->setIconSize(icon.size());
        _iqpushbutton->updateGeometry();
        _iqpushbutton->update();
        recordTextPosition();
    });
}

void GButton::setIcon(const std::string& filename, bool retainIconSize) {
    GInteractor::setIcon(filename, retainIconSize);
    // Only a regular file: a device or a pipe under a picture's name would block or never end.
    if (filename.empty() || !platform::filelib_isFile(filename)) {
        return;
    }
    changeToolkitWidget([this, &filename, retainIconSize]() {
        const QPixmap pixmap(QString::fromStdString(filename));
        _iqpushbutton->setIcon(QIcon(pixmap));
        _iqpushbutton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // When false, the widget keeps its icon size and the picture adapts to it: at 16x16 a
        // 64x64 picture is drawn shrunk, while a smaller one is not enlarged.
        if (retainIconSize) {
            _iqpushbutton->setIconSize(pixmap.size());
            _iqpushbutton->updateGeometry();
            _iqpushbutton->update();
        }
        recordTextPosition();
    });
}
