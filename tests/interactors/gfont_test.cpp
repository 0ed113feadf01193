/*
 * Checks the conversion between font strings such as "Serif-bold-20" and QFont objects, along with
 * style hints, derived fonts and resizing. Each test runs in a fixture that first makes sure a Qt
 * application object exists. Most tests feed a table of strings or fonts to GFont and compare
 * family, point size, weight and slant through expectFont. Reading is looser than writing: several
 * spellings are accepted, while the writer produces one fixed form.
 */
#include "gfont.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <climits>
#include <string>

namespace {

// Fonts need the toolkit's application object; the test process makes one of its own on the offscreen
// platform unless one exists already. It is kept to the end of the process: destroying it leaves the
// offscreen platform's screen objects behind, which the leak checker would count against the test.
class GFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() != nullptr) {
            return;
        }
        // The platform is read when QGuiApplication is constructed, so the variable must be set
        // before that. A platform already chosen in the environment is respected.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication keeps using argc and argv for as long as it lives, so they are static
        // like the pointer to it. Static initialization also means a repeated suite setup cannot
        // build a second one.
        static int argc = 1;
        static char name[] = "gfont_test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
};

// Weights use the scale on which QFont::Normal is 50 and QFont::Bold is 75.
struct Expected {
    const char* family;
    int size;
    int weight;
    bool italic;
};

void expectFont(const QFont& font, const Expected& want) {
    EXPECT_EQ(font.family().toStdString(), want.family);
    EXPECT_EQ(font.pointSize(), want.size);
    EXPECT_EQ(font.weight(), want.weight);
    // Any style other than normal counts as italic, so an oblique font passes too.
    EXPECT_EQ(font.style() != QFont::StyleNormal, want.italic);
}

// Family and size stay fixed, so only weight and slant can affect a result.
QFont fontWithWeight(int weight, bool italic = false) {
    QFont font("Dialog", 13);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

}  // namespace

TEST_F(GFontTest, ReadsFamilySizeAndStyleWordsOnItsOwn) {
    struct Case {
        const char* text;
        Expected want;
    };
    // The family comes first, then up to two parts that may hold style and size in either order. A
    // "*" or absent part leaves the default: SansSerif, 12, normal. In "X-bold-italic-20" the
    // style words use up both places, so 20 is not read and the size stays 12.
    const Case cases[] = {
        {"Dialog-13", {"Dialog", 13, 50, false}},
        {"Monospaced-*-*", {"Monospaced", 12, 50, false}},
        {"*", {"SansSerif", 12, 50, false}},
        {"*-20", {"SansSerif", 20, 50, false}},
        {"Serif-BOLD", {"Serif", 12, 75, false}},
        {"Serif-bold-20", {"Serif", 20, 75, false}},  // size in the third position
        {"Serif-20-Italic", {"Serif", 20, 50, true}},
        {"X-bold-italic-20", {"X", 12, 75, true}},  // a fourth part is ignored
        {"X-BoldItalic", {"X", 12, 75, true}},      // one part may set both
        {"X-semibold", {"X", 12, 75, false}},       // a part that merely contains the word
        {"  Courier New - 14 ", {"Courier New", 14, 50, false}},
        {"X-plain-99999999999", {"X", 12, 50, false}},  // neither a size nor a style: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectFont(GFont::toQFont(c.text), c.want);
    }
    EXPECT_EQ(GFont::toQFont("Monospaced-*-*").styleHint(), QFont::Monospace);
    EXPECT_EQ(GFont::toQFont("*").styleHint(), QFont::SansSerif);
    EXPECT_EQ(GFont::toQFont("Dialog-13").styleHint(), QFont::AnyStyle);
    // A size of 0 or less is the toolkit's to replace; it never reaches the font as such.
    EXPECT_GT(GFont::toQFont("X-0").pointSize(), 0);
    EXPECT_GT(GFont::toQFont("X--5").pointSize(), 0);
}

TEST_F(GFontTest, TextWithoutPartsGivesTheToolkitDefaultEvenOnABase) {
    // Differs from the default in family, size, weight and slant, so any property carried over
    // from the base would show.
    const QFont base("Base", 20, QFont::Bold, true);
    for (const char* text : {"", "   ", "\t\n"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(GFont::toQFont(text), QFont());
        EXPECT_EQ(GFont::toQFont(base, text), QFont());
    }
}

TEST_F(GFontTest, ReadsOnTopOfABaseFontWithoutClearingItsStyle) {
    const QFont boldItalic20("Base", 20, QFont::Bold, true);
    const QFont plain10("Base", 10, QFont::Normal, false);
    struct Case {
        // Held by reference, so the base fonts must outlive the table.
        const QFont& base;
        const char* text;
        Expected want;
    };
    // Here "*" or a missing part keeps the base value, and style words only add: "plain" leaves
    // bold and italic on. "*-italic-bold" gets both from two separate parts, while in
    // "Serif-16-Bold-italic" the italic is a fourth part and is dropped.
    const Case cases[] = {
        {boldItalic20, "*", {"Base", 20, 75, true}},
        {boldItalic20, "*-14", {"Base", 14, 75, true}},
        {boldItalic20, "Other-plain", {"Other", 20, 75, true}},
        {plain10, "*-bolditalic", {"Base", 10, 75, false}},  // a bold part is not tested for italic here
        {plain10, "*-italic-bold", {"Base", 10, 75, true}},
        {plain10, "Serif-16-Bold-italic", {"Serif", 16, 75, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectFont(GFont::toQFont(c.base, c.text), c.want);
    }
    EXPECT_EQ(GFont::toQFont(plain10, "Serif").styleHint(), QFont::Serif);
    EXPECT_EQ(GFont::toQFont(fontWithWeight(57), "*").weight(), 50);  // 57 or below is not bold
    // The base weight is not copied through: 63 counts as bold and comes out as 75.
    EXPECT_EQ(GFont::toQFont(fontWithWeight(63), "*").weight(), 75);
}

TEST_F(GFontTest, WritesOnlyTheBoldWeightsAndAnySlant) {
    struct Case {
        int weight;
        bool italic;
        const char* text;
    };
    // Bold is not a simple threshold: 63, 75, 81 and 87 are written as bold, but 99 is not. A font
    // with neither style gets no style part at all.
    const Case cases[] = {
        {50, false, "Dialog-13"},       {75, true, "Dialog-bolditalic-13"}, {63, false, "Dialog-bold-13"},
        {81, false, "Dialog-bold-13"},  {87, true, "Dialog-bolditalic-13"}, {99, false, "Dialog-13"},
        {57, true, "Dialog-italic-13"}, {25, false, "Dialog-13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GFont::toFontString(fontWithWeight(c.weight, c.italic)), c.text);
    }
    QFont oblique("Dialog", 13);
    oblique.setStyle(QFont::StyleOblique);
    EXPECT_EQ(GFont::toFontString(oblique), "Dialog-italic-13");
    // A font sized in pixels reports a point size of -1, so the text is the separator followed by
    // "-1".
    QFont pixels("Dialog");
    pixels.setPixelSize(20);
    EXPECT_EQ(GFont::toFontString(pixels), "Dialog--1");

    // Strings already in the writer's form, family-style-size with lowercase style words, must
    // survive reading and writing unchanged.
    for (const char* text :
         {"Dialog-13", "Serif-bold-20", "Monospaced-italic-9", "Courier New-bolditalic-11"}) {
        EXPECT_EQ(GFont::toFontString(GFont::toQFont(text)), text);
    }
}

TEST_F(GFontTest, ChoosesTheStyleHintFromTheFamily) {
    struct Case {
        const char* family;
        QFont::StyleHint hint;
    };
    // Surrounding spaces and case do not matter. Specific names must win over the words inside
    // them: "sans-serif" is not Serif, and "comic sans ms" is Fantasy rather than SansSerif.
    // "Ubuntu Mono" is recognized, but "Mono" alone is not.
    const Case cases[] = {
        {"Arial", QFont::SansSerif},
        {"sans-serif", QFont::SansSerif},
        {" Helvetica ", QFont::SansSerif},
        {"Times New Roman", QFont::Serif},
        {"times", QFont::Serif},
        {"Courier New", QFont::Monospace},
        {"CONSOLAS", QFont::Monospace},
        {"Ubuntu Mono", QFont::Monospace},
        {"monospace", QFont::Monospace},
        {"Mono", QFont::AnyStyle},
        {"comic sans ms", QFont::Fantasy},
        {"Cursive", QFont::Cursive},
        {"System", QFont::System},
        {"Dialog", QFont::AnyStyle},
        {"", QFont::AnyStyle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFont::getStyleHint(c.family), c.hint) << c.family;
    }
}

TEST_F(GFontTest, DerivesAndResizesKeepingTheSlant) {
    const QFont italic("Serif", 20, QFont::Normal, true);
    // Weight and size are replaced, and the family too when one is passed, but the slant comes
    // from the source font or string.
    expectFont(GFont::deriveQFont(italic, QFont::Bold, 9), {"Serif", 9, 75, true});
    expectFont(GFont::deriveQFont(italic, "Sans", QFont::Normal, 11), {"Sans", 11, 50, true});
    expectFont(GFont::deriveQFont("Dialog-italic-13", QFont::Bold, 15), {"Dialog", 15, 75, true});
    expectFont(GFont::deriveQFont("Dialog-13", "Serif", QFont::Bold, 15), {"Serif", 15, 75, false});

    const QFont boldItalic12("Serif", 12, QFont::Bold, true);
    expectFont(GFont::changeFontSize(boldItalic12, 2), {"Serif", 14, 75, true});
    // The change is added to the current size with a floor of 1: 12 - 11 = 1, and 12 - 100 = -88
    // also becomes 1.
    expectFont(GFont::changeFontSize(boldItalic12, -11), {"Serif", 1, 75, true});
    expectFont(GFont::changeFontSize(boldItalic12, -100), {"Serif", 1, 75, true});
    EXPECT_EQ(GFont::changeFontSize(boldItalic12, INT_MIN).pointSize(), 1);  // no overflow at the limits
    // 12 + INT_MAX does not fit in an int; a wrapped sum would be negative and end up at the floor
    // instead of above 12.
    EXPECT_GT(GFont::changeFontSize(boldItalic12, INT_MAX).pointSize(), 12);
}
