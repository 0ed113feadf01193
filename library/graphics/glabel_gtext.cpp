// The label's mirror: the text shape that repeats a label's text, colour, font, place, size and visibility
// so that a window can draw the label on its canvas. These members of GLabel live beside the shapes, so
// that the label's own folder needs no graphics header. Each one changes the mirror first, on the calling
// thread, and then the label itself: a refusal of the mirror (a transformed shape cannot be resized) leaves
// the label as it was.
#include "glabel.h"

#include "gtext.h"
#include "require.h"

#include <QReadLocker>
#include <QWriteLocker>

GText* GLabel::getGText() const {
    QReadLocker locker(lock());
    return _gtext;
}

bool GLabel::hasGText() const {
    return getGText() != nullptr;
}

void GLabel::ensureGText() {
    if (hasGText()) {
        return;
    }
    // Made outside the lock: measuring the text may take a while, and the label's getters must not wait.
    auto* mirror = new GText(getText(), 0, 0);
    mirror->setColor(getColor());
    mirror->setFont(getFont());
    QWriteLocker locker(lock());
    if (_gtext == nullptr) {
        _gtext = mirror;
    } else {
        delete mirror;  // another thread made one first; nobody has seen this one
    }
}

void GLabel::setText(const std::string& text) {
    if (GText* mirror = getGText()) {
        mirror->setText(text);
    }
    // Handed on even when the text is the same: a picture may have taken its place in the toolkit label.
    changeToolkitText(text);
}

void GLabel::setBounds(double x, double y, double width, double height) {
    if (GText* mirror = getGText()) {
        mirror->setBounds(x, y, width, height);
    }
    GInteractor::setBounds(x, y, width, height);
}

void GLabel::setBounds(const GRectangle& bounds) {
    if (GText* mirror = getGText()) {
        mirror->setBounds(bounds);
    }
    GInteractor::setBounds(bounds);
}

void GLabel::setColor(int rgb) {
    if (GText* mirror = getGText()) {
        mirror->setColor(rgb);
    }
    GInteractor::setColor(rgb);
}

void GLabel::setColor(const std::string& color) {
    if (GText* mirror = getGText()) {
        mirror->setColor(color);
    }
    GInteractor::setColor(color);
}

void GLabel::setFont(const QFont& font) {
    if (GText* mirror = getGText()) {
        mirror->setFont(font);
    }
    GInteractor::setFont(font);
}

void GLabel::setFont(const std::string& font) {
    if (GText* mirror = getGText()) {
        mirror->setFont(font);
    }
    GInteractor::setFont(font);
}

void GLabel::setForeground(int rgb) {
    if (GText* mirror = getGText()) {
        mirror->setForeground(rgb);
    }
    GInteractor::setForeground(rgb);
}

void GLabel::setForeground(const std::string& color) {
    if (GText* mirror = getGText()) {
        mirror->setForeground(color);
    }
    GInteractor::setForeground(color);
}

void GLabel::setVisible(bool visible) {
    if (GText* mirror = getGText()) {
        mirror->setVisible(visible);
    }
    GInteractor::setVisible(visible);
}

void GLabel::setHeight(double height) {
    // The label's own check first: a refused height changes neither the mirror nor the label.
    require::nonNegative(height, "GInteractor::setHeight", "height");
    ensureGText();
    getGText()->setHeight(height);
    GInteractor::setHeight(height);
}

void GLabel::setLocation(double x, double y) {
    ensureGText();
    getGText()->setLocation(x, y);
    GInteractor::setLocation(x, y);
}

void GLabel::setSize(double width, double height) {
    require::nonNegative(width, "GInteractor::setSize", "width");
    require::nonNegative(height, "GInteractor::setSize", "height");
    ensureGText();
    getGText()->setSize(width, height);
    GInteractor::setSize(width, height);
}

void GLabel::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GLabel::setWidth(double width) {
    ensureGText();
    getGText()->setWidth(width);
    GInteractor::setWidth(width);
}

void GLabel::setX(double x) {
    ensureGText();
    getGText()->setX(x);
    GInteractor::setX(x);
}

void GLabel::setY(double y) {
    ensureGText();
    getGText()->setY(y);
    GInteractor::setY(y);
}
