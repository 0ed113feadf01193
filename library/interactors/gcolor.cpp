#include "gcolor.h"

#include "asciichars.h"
#include "errorexception.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace {

// Alphabetical, as the name table relies on: magenta and purple share a value and the later name wins.
const struct {
    const char* name;
    int rgb;
} kNamedColors[] = {
    {"black", 0x000000},    {"blue", 0x0000FF},   {"brown", 0x926239},  {"cyan", 0x00FFFF},
    {"darkgray", 0x595959}, {"gray", 0x999999},   {"green", 0x00FF00},  {"lightgray", 0xBFBFBF},
    {"magenta", 0xFF00FF},  {"orange", 0xFFC800}, {"pink", 0xFFAFAF},   {"purple", 0xFF00FF},
    {"red", 0xFF0000},      {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

bool isByte(int channel) {
    return channel >= 0 && channel <= 255;
}

// "#" and two hexadecimal digits per channel.
std::string hexText(const int* channels, int count, bool upperCase) {
    std::string text = "#";
    char digits[3];
    for (int i = 0; i < count; i++) {
        std::snprintf(digits, sizeof digits, upperCase ? "%02X" : "%02x", static_cast<unsigned>(channels[i]));
        text += digits;
    }
    return text;
}

std::string rgbText(int rgb, bool upperCase) {
    int channels[3];
    GColor::splitRGB(rgb, channels[0], channels[1], channels[2]);
    return hexText(channels, 3, upperCase);
}

[[noreturn]] void colorError(const char* what, const std::string& colorName) {
    error(std::string("GColor::convertColorToRGB: ") + what + " color - \"" + colorName + "\"");
}

}  // namespace

int GColor::convertColorToRGB(const std::string& colorName) {
    if (colorName.empty()) {
        return -1;
    }
    if (colorName[0] == '#') {
        // Stream extraction skips white space around the number and accepts what the stream accepts; the
        // sentinel shows that the number ran to the end of the text. The classic locale keeps a program's own
        // global locale (digit grouping) out of the parse.
        std::istringstream input(colorName.substr(1) + "@");
        input.imbue(std::locale::classic());
        unsigned int value = 0;
        char next = '\0';
        input >> std::hex >> value >> next;
        // The sentinel must also be the last character: an "@" of the caller's own must not end the text
        // early.
        if (!input || next != '@' || input.peek() != std::char_traits<char>::eof()) {
            colorError("Illegal", colorName);
        }
        return static_cast<int>(value);
    }
    const Map<std::string, int>& table = colorTable();
    std::string name = canonicalColorName(colorName);
    if (!table.containsKey(name)) {
        colorError("Undefined", colorName);
    }
    return table.get(name);
}

int GColor::convertColorToARGB(const std::string& colorName) {
    return convertColorToRGB(colorName);
}

std::string GColor::convertRGBToColor(int rgb) {
    const Map<std::string, std::string>& names = colorNameTable();
    std::string key = rgbText(rgb, false);
    if (names.containsKey(key)) {
        return names.get(key);
    }
    return rgbText(rgb, true);
}

std::string GColor::convertRGBToColor(int r, int g, int b) {
    if (!isByte(r) || !isByte(g) || !isByte(b)) {
        error("GColor::convertRGBToColor: invalid RGB value (must be 0-255)");
    }
    return convertRGBToColor(convertRGBToRGB(r, g, b));
}

std::string GColor::convertARGBToColor(int a, int r, int g, int b) {
    if (!isByte(a) || !isByte(r) || !isByte(g) || !isByte(b)) {
        error("GColor::convertARGBToColor: invalid ARGB value (must be 0-255)");
    }
    const int channels[4] = {a, r, g, b};
    return hexText(channels, 4, true);
}

std::string GColor::convertARGBToColor(int argb) {
    int a, r, g, b;
    splitARGB(argb, a, r, g, b);
    return convertARGBToColor(a, r, g, b);
}

std::string GColor::convertQColorToColor(const QColor& color) {
    return convertRGBToColor(color.red(), color.green(), color.blue());
}

int GColor::convertQColorToRGB(const QColor& color) {
    return convertRGBToRGB(color.red(), color.green(), color.blue());
}

// Unsigned arithmetic: shifting a negative or a large channel is then defined, and the bits land where the
// caller's packing puts them.
int GColor::convertRGBToRGB(int r, int g, int b) {
    return static_cast<int>(static_cast<unsigned>(r) << 16 | static_cast<unsigned>(g) << 8 |
                            static_cast<unsigned>(b));
}

int GColor::convertARGBToARGB(int a, int r, int g, int b) {
    return static_cast<int>(static_cast<unsigned>(a) << 24 | static_cast<unsigned>(convertRGBToRGB(r, g, b)));
}

void GColor::splitRGB(int rgb, int& r, int& g, int& b) {
    unsigned bits = static_cast<unsigned>(rgb);
    r = static_cast<int>(bits >> 16 & 0xFF);
    g = static_cast<int>(bits >> 8 & 0xFF);
    b = static_cast<int>(bits & 0xFF);
}

void GColor::splitARGB(int argb, int& a, int& r, int& g, int& b) {
    a = static_cast<int>(static_cast<unsigned>(argb) >> 24 & 0xFF);
    splitRGB(argb, r, g, b);
}

int GColor::fixAlpha(int argb) {
    if (argb > 0 && argb <= 0xFFFFFF) {
        return static_cast<int>(static_cast<unsigned>(argb) | 0xFF000000u);
    }
    return argb;
}

bool GColor::hasAlpha(const std::string& color) {
    return color.length() == 9 && color[0] == '#';
}

double GColor::getLuminance(int rgb) {
    int r, g, b;
    splitRGB(rgb, r, g, b);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double GColor::getLuminance(const std::string& color) {
    return getLuminance(convertColorToRGB(color));
}

QColor GColor::toQColor(const std::string& color) {
    if (hasAlpha(color)) {
        return toQColorARGB(convertColorToARGB(color));
    }
    return toQColorARGB(static_cast<int>(static_cast<unsigned>(convertColorToRGB(color)) | 0xFF000000u));
}

QColor GColor::toQColorARGB(int argb) {
    int a, r, g, b;
    splitARGB(argb, a, r, g, b);
    return QColor(r, g, b, a);
}

std::string GColor::canonicalColorName(const std::string& str) {
    std::string canonical;
    canonical.reserve(str.length());
    for (char c : str) {
        if (!veltramlib::ascii::isSpace(c) && c != '_') {
            canonical += veltramlib::ascii::toLower(c);
        }
    }
    return canonical;
}

// Each table is built by the initialiser of a function-local static, which the language runs exactly once
// and makes every other first caller wait for; the tables are also ready for a caller that runs during
// another file's static initialisation.
const Map<std::string, int>& GColor::colorTable() {
    static const Map<std::string, int> table = [] {
        Map<std::string, int> colors;
        for (const auto& entry : kNamedColors) {
            colors.put(entry.name, entry.rgb);
        }
        return colors;
    }();
    return table;
}

const Map<std::string, std::string>& GColor::colorNameTable() {
    static const Map<std::string, std::string> table = [] {
        Map<std::string, std::string> names;
        const Map<std::string, int>& colors = colorTable();
        for (const std::string& name : colors.keys()) {
            names.put(rgbText(colors.get(name), false), name);
        }
        return names;
    }();
    return table;
}
