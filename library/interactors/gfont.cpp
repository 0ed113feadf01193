#include "gfont.h"

#include "ginteractor.h"
#include "require.h"
#include "stringlib.h"
#include "vector.h"

#include <algorithm>
#include <limits>

namespace {

const int kDefaultPointSize = 12;
const int kBaseBoldThreshold = 57;  // a base font heavier than this counts as bold

struct FontParts {
    std::string family;
    int size;
    bool bold;
    bool italic;
};

// Reads the family and the next two parts of a font text that has at least one part. With exclusiveTests a
// part is a size, else a bold word, else an italic word (the rule on top of a base font); without, every part
// is tested for all three, so "bolditalic" sets both.
FontParts readParts(const Vector<std::string>& parts, const std::string& starFamily, FontParts font,
                    bool exclusiveTests) {
    font.family = trim(parts[0]);
    if (font.family == "*") {
        font.family = starFamily;
    }
    // Only the second and third parts count; any further part is ignored.
    for (int i = 1; i < parts.size() && i <= 2; i++) {
        std::string part = toLowerCase(trim(parts[i]));
        bool isSize = stringIsInteger(part, 10);
        if (isSize) {
            font.size = stringToInteger(part, 10);
        }
        bool isBold = !(exclusiveTests && isSize) && stringContains(part, "bold");
        if (isBold) {
            font.bold = true;
        }
        if (!(exclusiveTests && (isSize || isBold)) && stringContains(part, "italic")) {
            font.italic = true;
        }
    }
    return font;
}

// The constructor rather than setPointSize: a size of 0 or less then quietly keeps the toolkit's default.
QFont makeFont(const FontParts& parts) {
    QFont font(QString::fromStdString(parts.family), parts.size, parts.bold ? QFont::Bold : QFont::Normal,
               parts.italic);
    font.setStyleHint(GFont::getStyleHint(parts.family));
    return font;
}

Vector<std::string> splitFontString(const std::string& fontString) {
    return stringSplit(trim(fontString), "-", -1);
}

bool isSlanted(const QFont& font) {
    return font.style() != QFont::StyleNormal;
}

}  // namespace

QFont GFont::toQFont(const std::string& fontString) {
    Vector<std::string> parts = splitFontString(fontString);
    if (parts.isEmpty()) {
        return QFont();
    }
    return makeFont(readParts(parts, "SansSerif", {"", kDefaultPointSize, false, false}, false));
}

QFont GFont::toQFont(const QFont& base, const std::string& fontString) {
    Vector<std::string> parts = splitFontString(fontString);
    if (parts.isEmpty()) {
        return QFont();
    }
    FontParts start = {"", base.pointSize(), base.weight() > kBaseBoldThreshold, isSlanted(base)};
    return makeFont(readParts(parts, base.family().toStdString(), start, true));
}

std::string GFont::toFontString(const QFont& font) {
    std::string text = font.family().toStdString();
    int weight = font.weight();
    bool bold = weight == QFont::DemiBold || weight == QFont::Bold || weight == QFont::ExtraBold ||
                weight == QFont::Black;
    if (bold) {
        text += "-bold";
    }
    if (isSlanted(font)) {
        text += bold ? "italic" : "-italic";
    }
    return text + "-" + std::to_string(font.pointSize());
}

QFont::StyleHint GFont::getStyleHint(const std::string& fontFamily) {
    std::string family = toLowerCase(trim(fontFamily));
    if (family == "arial" || family == "helvetica" || family == "sansserif" || family == "sans-serif") {
        return QFont::SansSerif;
    }
    if (family == "serif" || family == "times" || family == "times roman" || family == "times new roman") {
        return QFont::Serif;
    }
    if (family == "courier" || family == "courier new" || family == "consolas" || family == "monospace" ||
        family == "monospaced" || endsWith(family, " mono")) {
        return QFont::Monospace;
    }
    if (family == "comic sans" || family == "comic sans ms" || family == "fantasy") {
        return QFont::Fantasy;
    }
    if (family == "cursive") {
        return QFont::Cursive;
    }
    if (family == "system") {
        return QFont::System;
    }
    return QFont::AnyStyle;
}

QFont GFont::deriveQFont(const QFont& font, int weight, int size) {
    return QFont(font.family(), size, weight, isSlanted(font));
}

QFont GFont::deriveQFont(const QFont& font, const std::string& fontFamily, int weight, int size) {
    return QFont(QString::fromStdString(fontFamily), size, weight, isSlanted(font));
}

QFont GFont::deriveQFont(const std::string& fontString, int weight, int size) {
    return deriveQFont(toQFont(fontString), weight, size);
}

QFont GFont::deriveQFont(const std::string& fontString, const std::string& fontFamily, int weight, int size) {
    return deriveQFont(toQFont(fontString), fontFamily, weight, size);
}

QFont GFont::changeFontSize(const QFont& font, int delta) {
    // Wide arithmetic: a delta near the int limits must not overflow.
    long long size = static_cast<long long>(font.pointSize()) + delta;
    size = std::max(1LL, std::min(size, static_cast<long long>(std::numeric_limits<int>::max())));
    return QFont(font.family(), static_cast<int>(size), font.weight(), isSlanted(font));
}

void GFont::changeFontSize(GInteractor* interactor, int delta) {
    require::nonNull(interactor, "GFont::changeFontSize", "interactor");
    interactor->setFont(changeFontSize(toQFont(interactor->getFont()), delta));
}

void GFont::boldFont(GInteractor* interactor) {
    require::nonNull(interactor, "GFont::boldFont", "interactor");
    // Size -1: the toolkit's default size.
    interactor->setFont(deriveQFont(toQFont(interactor->getFont()), QFont::Bold, -1));
}

void GFont::italicFont(GInteractor* interactor) {
    require::nonNull(interactor, "GFont::italicFont", "interactor");
    const QFont font = toQFont(interactor->getFont());
    interactor->setFont(QFont(font.family(), font.pointSize(), font.weight(), true));
}
