#include "gtext.h"

#include "gfont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// The toolkit measures fonts only once its application exists; before that (plain programs that never
// start it) the metrics of a text are taken as zero rather than crashing in the font database.
bool toolkitCanMeasure() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

const std::string GText::DEFAULT_FONT = "Dialog-13";

GText::GText(const std::string& text, double x, double y) : GObject(x, y, 0, 0), _text(text) {
    _font = DEFAULT_FONT;
    updateSize();
}

GText::~GText() {
    detachFromParent();
}

void GText::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    painter->drawText(veltramlib::toPixel(getX()), veltramlib::toPixel(getY()),
                      QString::fromStdString(_text));
}

GRectangle GText::getBounds() const {
    const int ascent = getFontAscent();
    ShapeGuard guard(shapeLock());
    return GRectangle(getX(), getY() - ascent, getWidth(), getHeight());
}

std::string GText::getType() const {
    return "GText";
}

void GText::setFont(const QFont& font) {
    setFont(GFont::toFontString(font));
}

void GText::setFont(const std::string& font) {
    {
        ShapeGuard guard(shapeLock());
        _font = font;
    }
    updateSize();
    repaint();
}

std::string GText::getFont() const {
    return guarded(_font);
}

int GText::getFontAscent() const {
    if (!toolkitCanMeasure()) {
        return 0;
    }
    return QFontMetrics(GFont::toQFont(getFont())).ascent();
}

int GText::getFontDescent() const {
    if (!toolkitCanMeasure()) {
        return 0;
    }
    return QFontMetrics(GFont::toQFont(getFont())).descent();
}

std::string GText::getLabel() const {
    return guarded(_text);
}

std::string GText::getText() const {
    return getLabel();
}

void GText::setLabel(const std::string& text) {
    {
        ShapeGuard guard(shapeLock());
        _text = text;
    }
    updateSize();
    repaint();
}

void GText::setText(const std::string& text) {
    setLabel(text);
}

void GText::updateSize() {
    std::string text;
    std::string font;
    {
        ShapeGuard guard(shapeLock());
        text = _text;
        font = _font;
    }
    double width = 0;
    double height = 0;
    // Measured outside the lock: the font database can be slow, and a paint must not wait for it.
    if (toolkitCanMeasure()) {
        const QFontMetrics metrics(GFont::toQFont(font));
        width = metrics.horizontalAdvance(QString::fromStdString(text));
        height = metrics.height();
    }
    ShapeGuard guard(shapeLock());
    _width = width;
    _height = height;
}

std::string GText::toStringExtra() const {
    return "text=\"" + getLabel() + "\"";
}
