#pragma once
// How the library writes colours: colour texts (a name such as "light gray", "#RRGGBB" or "#AARRGGBB", or the
// empty text) and colour integers (0xRRGGBB, or 0xAARRGGBB with alpha), and their conversions to the
// toolkit's colour type. A class of static operations only.

#include <string>

#include <QColor>

#include "map.h"

class GColor {
public:
    // Colour text to an integer: -1 for the empty text, the number of a "#" text (ARGB for eight digits), the
    // RGB value of a name. Raises the illegal-colour or undefined-colour error for anything else.
    static int convertColorToRGB(const std::string& colorName);
    static int convertColorToARGB(const std::string& colorName);

    // 0xRRGGBB (top byte ignored) as its name when it has one, else "#" and six upper-case hexadecimal
    // digits.
    static std::string convertRGBToColor(int rgb);
    static std::string convertRGBToColor(int r, int g, int b);  // each channel 0 to 255

    // "#" and eight upper-case hexadecimal digits, alpha first; never a name.
    static std::string convertARGBToColor(int a, int r, int g, int b);  // each channel 0 to 255
    static std::string convertARGBToColor(int argb);

    static std::string convertQColorToColor(const QColor& color);  // alpha dropped
    static int convertQColorToRGB(const QColor& color);            // alpha dropped

    // Packing without range checks or masking: a channel outside a byte spills into its neighbour.
    static int convertRGBToRGB(int r, int g, int b);
    static int convertARGBToARGB(int a, int r, int g, int b);

    static void splitRGB(int rgb, int& r, int& g, int& b);
    static void splitARGB(int argb, int& a, int& r, int& g, int& b);

    // Adds the opaque alpha byte to 1 to 0xFFFFFF; every other value is returned unchanged.
    static int fixAlpha(int argb);
    // True for a "#" text of eight digits (nine characters).
    static bool hasAlpha(const std::string& color);

    static double getLuminance(int rgb);
    static double getLuminance(const std::string& color);

    // An eight-digit text keeps its alpha; every other colour text is made fully opaque.
    static QColor toQColor(const std::string& color);
    static QColor toQColorARGB(int argb);

    // The text without white space and underscores, lower-cased: the form in which names are looked up.
    static std::string canonicalColorName(const std::string& str);

    // Name to RGB value, and "#rrggbb" (lower case) to name. Filled once, on first use, by whichever thread
    // asks first; read-only afterwards.
    static const Map<std::string, int>& colorTable();
    static const Map<std::string, std::string>& colorNameTable();

private:
    GColor() = default;  // static operations only
};
