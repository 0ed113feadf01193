/*
 * Checks the conversions between colour text, packed integers, separate channels and QColor. Text
 * is read as a hexadecimal number if it begins with "#" and is otherwise looked up as a name in
 * canonical form. Packed values hold alpha in the top byte, then red, green and blue, so values
 * with a high alpha are negative as int and are written here as unsigned and cast. The way back to
 * text prefers names for RGB values but spells ARGB values out in digits. Unreadable text and
 * channels outside a byte raise errors, while the empty text yields -1.
 */
#include "gcolor.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives the message raised for a text that cannot be converted.
std::string errorOf(const std::string& colorText) {
    return messageOf([&colorText] { GColor::convertColorToRGB(colorText); });
}

}  // namespace

TEST(GColorNames, EveryNameConvertsInAnyCaseWithBlanksAndUnderscores) {
    struct Case {
        const char* text;
        int rgb;
    };
    const Case cases[] = {
        {"black", 0x000000},
        {"blue", 0x0000FF},
        {"brown", 0x926239},
        {"cyan", 0x00FFFF},
        {"darkgray", 0x595959},
        {"gray", 0x999999},
        {"green", 0x00FF00},
        {"lightgray", 0xBFBFBF},
        {"magenta", 0xFF00FF},
        {"orange", 0xFFC800},
        {"pink", 0xFFAFAF},
        {"purple", 0xFF00FF},
        {"red", 0xFF0000},
        {"white", 0xFFFFFF},
        {"yellow", 0xFFFF00},
        {"LightGray", 0xBFBFBF},
        {"light gray", 0xBFBFBF},
        {"LIGHT_GRAY", 0xBFBFBF},
        {"l i g h t_gray", 0xBFBFBF},
        {"red ", 0xFF0000},
        {"\tDark_Gray\n", 0x595959},
        {"_RED_", 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GColor::convertColorToRGB(c.text), c.rgb);
        // A name leaves the top byte at 0, so the ARGB conversion gives the same number as the RGB
        // one and does not add an opaque alpha.
        EXPECT_EQ(GColor::convertColorToARGB(c.text), c.rgb);
    }
    // The first fifteen rows above are the names in the table; the rest are other spellings of
    // them. A name added to the table needs a row there and a new count here.
    EXPECT_EQ(GColor::colorTable().size(), 15);
}

TEST(GColorHexText, IsReadAsOneHexadecimalNumberAtFaceValue) {
    struct Case {
        const char* text;
        unsigned value;
    };
    const Case cases[] = {
        {"#ff0000", 0x00FF0000u},    // six digits: the top byte stays 0
        {"#FFFF0000", 0xFFFF0000u},  // eight digits: alpha in the top byte
        {"#80123456", 0x80123456u},
        {"#fff", 0xFFFu},         // three digits are a three-digit number, not a short form
        {"#ff0000 ", 0xFF0000u},  // white space around the number is skipped
        {"# ff0000", 0xFF0000u},
        {"#000000", 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cast keeps the bits: 0xFFFF0000 becomes the int -65536.
        EXPECT_EQ(GColor::convertColorToRGB(c.text), static_cast<int>(c.value));
    }
    // The empty text is no error. Its -1 has all bits set, the same value that "#ffffffff" gives,
    // so the number alone does not tell the two apart.
    EXPECT_EQ(GColor::convertColorToRGB(""), -1);
}

TEST(GColorErrors, QuoteTheCallersTextAndTellIllegalFromUndefined) {
    // The word after the function name tells the cases apart: "Illegal" for text after "#" that is
    // not a number, "Undefined" for a name that is not in the table.
    const std::string illegal = "GColor::convertColorToRGB: Illegal color - ";
    const std::string undefined = "GColor::convertColorToRGB: Undefined color - ";
    const char* illegalTexts[] = {
        "#",      "#ffgg00", "#ff 0000", "#1ffffffff", "#xyz",
        "#ff@",  // the caller's own "@" after the number is not the end of the text
        "#ff@00",
    };
    for (const char* text : illegalTexts) {
        EXPECT_EQ(errorOf(text), illegal + "\"" + text + "\"");
    }
    // A blank before "#" makes the text a name; names are quoted as written, not in canonical form.
    EXPECT_EQ(errorOf(" #ff0000"), undefined + "\" #ff0000\"");
    // The lookup uses the canonical form "redd", but the message must show the spelling the caller
    // passed.
    EXPECT_EQ(errorOf("Red D"), undefined + "\"Red D\"");
    // These functions convert their text too and must let the error through. Its type is checked
    // here, not its wording.
    EXPECT_THROW(GColor::getLuminance("notacolor"), ErrorException);
    EXPECT_THROW(GColor::toQColor("#nothex"), ErrorException);
}

TEST(GColorToText, UsesNamesWhereKnownElseUpperCaseHexAndIgnoresTheTopByte) {
    struct Case {
        unsigned rgb;
        const char* text;
    };
    const Case cases[] = {
        {0xFF00FF, "purple"},  // shared with magenta: the later name in the table wins
        {0x0000FF, "blue"},    {0x7F0000FF, "blue"},  {0xFF000000, "black"}, {0x123456, "#123456"},
        {0xABCDEF, "#ABCDEF"}, {0x00000A, "#00000A"}, {0xFFFFFF, "white"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GColor::convertRGBToColor(static_cast<int>(c.rgb)), c.text);
    }
    // Each name must survive the way to a number and back. The exception is "magenta", which
    // shares 0xFF00FF with "purple" and comes back under that name.
    for (const std::string& name : GColor::colorTable().keys()) {
        SCOPED_TRACE(name);
        std::string back = GColor::convertRGBToColor(GColor::convertColorToRGB(name));
        EXPECT_EQ(back, name == "magenta" ? "purple" : name);
    }
    EXPECT_EQ(GColor::convertRGBToColor(255, 255, 255), "white");
    EXPECT_EQ(GColor::convertRGBToColor(0x12, 0x34, 0x56), "#123456");
    // With alpha in play no name is used: 0xFF000000 is "black" as RGB, but "#FF000000" here.
    EXPECT_EQ(GColor::convertARGBToColor(static_cast<int>(0xFF000000u)), "#FF000000");
    EXPECT_EQ(GColor::convertARGBToColor(0x80, 0xAB, 0xCD, 0xEF), "#80ABCDEF");
    // All eight digits are written, leading zero included, so even a small alpha such as 01
    // survives the round trip.
    EXPECT_EQ(GColor::convertColorToARGB(GColor::convertARGBToColor(0x01020304)), 0x01020304);
}

TEST(GColorToText, RejectsChannelsOutsideAByte) {
    const std::string rgbMessage = "GColor::convertRGBToColor: invalid RGB value (must be 0-255)";
    const std::string argbMessage = "GColor::convertARGBToColor: invalid ARGB value (must be 0-255)";
    // Each row has one channel just outside the range, 256 or -1, so a check that misses one side
    // or one channel shows up.
    const int bad[][3] = {{256, 0, 0}, {-1, 0, 0}, {0, 256, 0}, {0, 0, -1}};
    for (const auto& c : bad) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]));
        EXPECT_EQ(messageOf([&c] { GColor::convertRGBToColor(c[0], c[1], c[2]); }), rgbMessage);
        // A valid alpha of 255 goes in front, so the error must come from the colour channels. A
        // bad alpha is tried after the loop.
        EXPECT_EQ(messageOf([&c] { GColor::convertARGBToColor(255, c[0], c[1], c[2]); }), argbMessage);
    }
    EXPECT_THROW(GColor::convertARGBToColor(256, 0, 0, 0), ErrorException);
    EXPECT_THROW(GColor::convertARGBToColor(-1, 0, 0, 0), ErrorException);
}

TEST(GColorIntegers, PackSplitAndFixAlpha) {
    EXPECT_EQ(GColor::convertRGBToRGB(0x12, 0x34, 0x56), 0x123456);
    // Packing does not check its channels, unlike convertRGBToColor: 256 shifted up by 16 bits is
    // 0x1000000, and no error is raised.
    EXPECT_EQ(GColor::convertRGBToRGB(256, 0, 0), 0x1000000);  // spills into the next channel
    EXPECT_EQ(GColor::convertARGBToARGB(0xFF, 0x12, 0x34, 0x56), static_cast<int>(0xFF123456u));

    int a, r, g, b;
    // The channels come back through the reference arguments. The packed value is negative, and
    // its alpha must still come out as 0xFE and not as a negative number.
    GColor::splitARGB(static_cast<int>(0xFE123456u), a, r, g, b);
    EXPECT_EQ((std::vector<int>{a, r, g, b}), (std::vector<int>{0xFE, 0x12, 0x34, 0x56}));
    GColor::splitRGB(-1, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));

    struct Case {
        unsigned in, out;
    };
    // A top byte of 0 is taken as "no alpha given" and becomes 0xFF, so 1 turns into 0xFF000001.
    // The value 0 is the exception and stays 0, and a top byte that is not 0 is kept, even one as
    // low as 1.
    const Case alphas[] = {{0, 0},
                           {1, 0xFF000001u},
                           {0xFFFFFF, 0xFFFFFFFFu},
                           {0x1000000, 0x1000000},
                           {0x12345678, 0x12345678},
                           {0x80FF0000u, 0x80FF0000u}};  // negative: unchanged
    for (const Case& c : alphas) {
        EXPECT_EQ(GColor::fixAlpha(static_cast<int>(c.in)), static_cast<int>(c.out)) << std::hex << c.in;
    }
}

TEST(GColorHelpers, AlphaLuminanceAndCanonicalNames) {
    EXPECT_TRUE(GColor::hasAlpha("#ffff0000"));
    EXPECT_FALSE(GColor::hasAlpha("#ff0000"));
    EXPECT_FALSE(GColor::hasAlpha("lightgray"));  // nine characters, but no "#"
    EXPECT_FALSE(GColor::hasAlpha(" #ff0000"));

    EXPECT_DOUBLE_EQ(GColor::getLuminance("red"), 54.213);
    // EXPECT_EQ asks for the exact double, while EXPECT_DOUBLE_EQ above allows a tiny difference.
    // Adding the weighted channels in another order could change the last bits and fail here.
    EXPECT_EQ(GColor::getLuminance("white"), 254.99999999999997);  // the sum in this order, not rounded
    EXPECT_EQ(GColor::getLuminance(0), 0.0);
    EXPECT_EQ(GColor::getLuminance(static_cast<int>(0xFF000000u)), 0.0);  // alpha plays no part

    EXPECT_EQ(GColor::canonicalColorName(" Light_Gray\t"), "lightgray");
    // The two bytes are an upper-case accented letter. They keep their values while the ASCII
    // letters around them are lowered.
    EXPECT_EQ(GColor::canonicalColorName("Gr\xC3\x89Y"), "gr\xC3\x89y");  // bytes of UTF-8 left alone
}

TEST(GColorToolkit, ConvertsWithAndWithoutAlpha) {
    QColor white = GColor::toQColor("");  // the empty text is -1: opaque white
    EXPECT_EQ(white.rgba(), 0xFFFFFFFFu);

    QColor translucent = GColor::toQColor("#80ff0000");
    EXPECT_EQ(translucent.alpha(), 0x80);
    EXPECT_EQ(translucent.red(), 0xFF);
    EXPECT_EQ(translucent.rgba64().red(), 0xFFFF);  // 8-bit channels are held as c * 257

    EXPECT_EQ(GColor::toQColor("#ff0000").rgba(), 0xFFFF0000u);  // six digits: made opaque
    EXPECT_EQ(GColor::toQColor("light gray").rgba(), 0xFFBFBFBFu);
    // The ARGB variant takes the top byte as it is, so an alpha of 1 stays nearly transparent.
    EXPECT_EQ(GColor::toQColorARGB(0x01020304).rgba(), 0x01020304u);

    QColor halfBlue(0, 0, 255, 128);
    // The alpha of 128 is dropped, which is why the name of the opaque colour is found below.
    EXPECT_EQ(GColor::convertQColorToRGB(halfBlue), 0x0000FF);
    EXPECT_EQ(GColor::convertQColorToColor(halfBlue), "blue");
    EXPECT_EQ(GColor::convertQColorToColor(QColor(1, 2, 3)), "#010203");
}

// Run in a process of its own (each test is), so the threads below are the tables' first users.
TEST(GColorTables, AreFilledOnceWhenManyThreadsAskFirstTogether) {
    // A starting gate: each thread counts itself in and waits for the others, so that the first
    // lookups fall as close together as possible. The number must equal the number of threads, as
    // with a larger one the loop would wait forever.
    std::atomic<int> waiting{8};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; i++) {
        threads.emplace_back([&, i] {
            waiting--;
            while (waiting > 0) {
                std::this_thread::yield();
            }
            // Even threads ask for a name by number first, odd threads for a number by name, so
            // both tables meet their first users at once.
            if (i % 2 == 0) {
                // A mismatch adds 1. The counter is atomic because the threads share it, and it is
                // checked after they have all been joined.
                wrong += GColor::convertRGBToColor(0xFF00FF) != "purple";
                wrong += GColor::convertColorToRGB("Light Gray") != 0xBFBFBF;
            } else {
                wrong += GColor::convertColorToRGB("yellow") != 0xFFFF00;
                wrong += GColor::convertRGBToColor(0x926239) != "brown";
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(GColor::colorTable().size(), 15);
    EXPECT_EQ(GColor::colorNameTable().size(), 14);  // magenta and purple share one key
}
