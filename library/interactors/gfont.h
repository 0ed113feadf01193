#pragma once
// How the library writes fonts: a font text is a family followed by up to two hyphen-separated parts, each a
// point size or a style word containing "bold" or "italic" ("Dialog-13", "Monospaced-bold-14", "*-italic").
// Converts font texts to toolkit fonts and back. A class of static operations only.

#include <string>

#include <QFont>

class GInteractor;
class GText;

class GFont {
public:
    // The font that the text describes: family "*" is "SansSerif", 12 points unless a part gives a size. The
    // toolkit's default font when the text has no parts. Never fails.
    static QFont toQFont(const std::string& fontString);
    // The font that the text describes on top of base: "*" keeps base's family, and size, bold and italic
    // start from base (a part can add bold or italic, never take them away). The toolkit's default font, not
    // base, when the text has no parts.
    static QFont toQFont(const QFont& base, const std::string& fontString);

    // Family, "-bold" for the bold weights, "italic" for a slanted style, then "-" and the point size.
    static std::string toFontString(const QFont& font);

    // The toolkit's hint for choosing a substitute when the family is not installed.
    static QFont::StyleHint getStyleHint(const std::string& fontFamily);

    // A new font with the given weight (QFont::Weight values) and point size, italic when font is slanted.
    static QFont deriveQFont(const QFont& font, int weight, int size);
    static QFont deriveQFont(const QFont& font, const std::string& fontFamily, int weight, int size);
    static QFont deriveQFont(const std::string& fontString, int weight, int size);
    static QFont deriveQFont(const std::string& fontString, const std::string& fontFamily, int weight,
                             int size);

    // Same family, weight and slant; point size changed by delta, never below 1.
    static QFont changeFontSize(const QFont& font, int delta);

    // Changes the font of a widget or a text shape in place: read its font text, derive, set it back. A
    // null pointer raises. The text-shape form is built with the shapes, in the graphics folder.
    static void changeFontSize(GInteractor* interactor, int delta);
    static void changeFontSize(GText* label, int delta);
    // Bold, same family and slant, at the toolkit's default size (the old size is not kept).
    static void boldFont(GInteractor* interactor);
    // Italic, same family, size and weight.
    static void italicFont(GInteractor* interactor);

private:
    GFont() = default;  // static operations only
};
