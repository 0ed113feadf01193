// The label and its toolkit side. What the label does with its mirror text shape is in the graphics
// folder (glabel_gtext.cpp), beside the shapes, so that this folder needs no graphics header.
#include "glabel.h"
#include "glabel_internal.h"

#include "filesystemlayer.h"
#include "gevent.h"
#include "glayout.h"
#include "gtextresources.h"
#include "gthread.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QReadLocker>
#include <QWriteLocker>

#include <iostream>

// ---- _Internal_QLabel ----

_Internal_QLabel::_Internal_QLabel(GLabel* label, QWidget* parent) : QLabel(parent), _glabel(label) {
    require::nonNull(label, "_Internal_QLabel::constructor");
    setObjectName(QString::fromStdString("_Internal_QLabel_" + std::to_string(label->getID())));
}

void _Internal_QLabel::detach() {
    _glabel = nullptr;
}

QSize _Internal_QLabel::sizeHint() const {
    return preferredSizeOr(QLabel::sizeHint());
}

void _Internal_QLabel::mousePressEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QLabel::mousePressEvent", "event");
    // The plain widget's handling: the toolkit label's own would start selecting text.
    QWidget::mousePressEvent(event);
    if (_glabel == nullptr || event->button() != Qt::LeftButton) {
        return;
    }
    emit clicked();
    // A slot of the signal may have let go of the label.
    if (_glabel == nullptr || !_glabel->isAcceptingEvent("click")) {
        return;
    }
    GEvent click = widgetevents::ownerMouseEvent(_glabel, ACTION_EVENT, ACTION_PERFORMED, "click", event);
    _glabel->fireEvent(click);
}

void _Internal_QLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    require::nonNull(event, "_Internal_QLabel::mouseDoubleClickEvent", "event");
    // The plain widget's handling hands the double click to mousePressEvent, so the second press is a
    // click as well.
    QWidget::mouseDoubleClickEvent(event);
    if (_glabel == nullptr) {
        return;
    }
    emit doubleClicked();
    widgetevents::fireDoubleClick(_glabel, event);
}

// ---- GLabel ----

GLabel::GLabel(const std::string& text, const std::string& iconFileName, QWidget* parent)
    : GLabel(text, parent, [this, &iconFileName]() {
          if (!iconFileName.empty()) {
              setIcon(iconFileName, true);
          }
      }) {}

GLabel::GLabel(const std::string& text, const QIcon& icon, QWidget* parent)
    : GLabel(text, parent, [this, &icon]() { setIcon(icon); }) {}

GLabel::GLabel(const std::string& text, const QPixmap& icon, QWidget* parent)
    : GLabel(text, parent, [this, &icon]() { setIcon(icon); }) {}

GLabel::GLabel(const std::string& text, QWidget* parent, const std::function<void()>& setPicture) {
    GThread::runOnQtGuiThread([this, parent]() {
        _iqlabel = new _Internal_QLabel(this, getInternalParent(parent));
        attachToolkitWidget(_iqlabel);
    });
    setText(text);
    setPicture();
    setVisible(false);
}

GLabel::~GLabel() {
    releaseToolkitWidget();
    _iqlabel = nullptr;
}

std::string GLabel::getType() const {
    return "GLabel";
}

_Internal_QWidget* GLabel::getInternalWidget() const {
    return _iqlabel;
}

QWidget* GLabel::getWidget() const {
    return _iqlabel;
}

std::string GLabel::getLabel() const {
    return getText();
}

std::string GLabel::getText() const {
    QReadLocker locker(lock());
    return _text;
}

void GLabel::setLabel(const std::string& text) {
    setText(text);
}

void GLabel::changeToolkitText(const std::string& text) {
    changeToolkitWidget([this, &text]() {
        _iqlabel->setText(QString::fromStdString(text));
        // Before the label lays its text out, which loads the images that rich text names.
        GTextResources::routeLabel(_iqlabel);
        GLayout::forceUpdate(_iqlabel);
        QWriteLocker locker(lock());
        _text = _iqlabel->text().toStdString();
    });
}

GInteractor::TextPosition GLabel::getTextPosition() const {
    return TEXT_BESIDE_ICON;
}

void GLabel::setTextPosition(TextPosition /*position*/) {}

bool GLabel::isWordWrap() const {
    QReadLocker locker(lock());
    return _wordWrap;
}

void GLabel::setWordWrap(bool wrap) {
    if (wrap == isWordWrap()) {
        return;
    }
    changeToolkitWidget([this, wrap]() {
        _iqlabel->setWordWrap(wrap);
        QWriteLocker locker(lock());
        _wordWrap = _iqlabel->wordWrap();
    });
}

void GLabel::warnIfTextIsHidden() const {
    if (!getText().empty()) {
        std::cerr << "Warning: a GLabel cannot currently have both text and icon." << std::endl;
    }
}

void GLabel::setIcon(const QIcon& icon) {
    GInteractor::setIcon(icon);
    changeToolkitWidget([this, &icon]() {
        const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
        const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
        _iqlabel->setPixmap(icon.pixmap(size, QIcon::Normal, QIcon::Off));
        _iqlabel->updateGeometry();
        _iqlabel->update();
        warnIfTextIsHidden();
    });
}

void GLabel::setIcon(const QPixmap& icon) {
    GInteractor::setIcon(icon);
    changeToolkitWidget([this, &icon]() {
        _iqlabel->setPixmap(icon);
        _iqlabel->updateGeometry();
        _iqlabel->update();
        warnIfTextIsHidden();
    });
}

void GLabel::setIcon(const std::string& filename, bool retainIconSize) {
    GInteractor::setIcon(filename, retainIconSize);
    // Only a regular file: a device or a pipe under a picture's name would block or never end.
    if (filename.empty() || !platform::filelib_isFile(filename)) {
        return;
    }
    changeToolkitWidget([this, &filename, retainIconSize]() {
        _iqlabel->setPixmap(QPixmap(QString::fromStdString(filename)));
        if (retainIconSize) {
            _iqlabel->updateGeometry();
            _iqlabel->update();
        }
        warnIfTextIsHidden();
    });
}
