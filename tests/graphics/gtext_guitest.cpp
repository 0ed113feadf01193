// Text shapes measured with the toolkit's font metrics: size and bounds follow the text and the font, the
// font text round-trips through toolkit fonts, and the text is drawn inside its bounds.
#include "gtext.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "errormessage.h"
#include "gcompound.h"
#include "gfont.h"
#include "guitest.h"

namespace {

struct Metrics {
    int ascent;
    int descent;
    int height;
    int advance;
};

// What the toolkit itself measures for the text in the font, independently of the shape.
Metrics measure(const std::string& font, const std::string& text) {
    const QFontMetrics metrics(GFont::toQFont(font));
    return Metrics{metrics.ascent(), metrics.descent(), metrics.height(),
                   metrics.horizontalAdvance(QString::fromStdString(text))};
}

}  // namespace

TEST(GText, StartsInTheDefaultFontSizedFromItsMetrics) {
    GText text("Hello", 10, 50);
    EXPECT_EQ(GText::DEFAULT_FONT, "Dialog-13");
    EXPECT_EQ(text.getFont(), "Dialog-13");
    EXPECT_EQ(text.getText(), "Hello");
    EXPECT_EQ(text.getLabel(), "Hello");
    EXPECT_EQ(text.getType(), "GText");
    const Metrics expected = measure("Dialog-13", "Hello");
    ASSERT_GT(expected.advance, 0) << "no font installed";
    EXPECT_EQ(text.getWidth(), expected.advance);
    EXPECT_EQ(text.getHeight(), expected.height);
    EXPECT_EQ(text.getFontAscent(), expected.ascent);
    EXPECT_EQ(text.getFontDescent(), expected.descent);
    EXPECT_EQ(text.getBounds(), GRectangle(10, 50 - expected.ascent, expected.advance, expected.height));
    const std::string form = text.toString();
    const std::string tail = ",font=Dialog-13,text=\"Hello\")";
    ASSERT_GE(form.size(), tail.size());
    EXPECT_EQ(form.substr(form.size() - tail.size()), tail);
    EXPECT_EQ(form.substr(0, 6), "GText(");
}

TEST(GText, MeasuresAgainAfterEveryTextOrFontChange) {
    GText text("i", 0, 0);
    const double narrow = text.getWidth();
    text.setText("WWWW");
    EXPECT_EQ(text.getWidth(), measure("Dialog-13", "WWWW").advance);
    EXPECT_GT(text.getWidth(), narrow);
    text.setLabel("WW");
    EXPECT_EQ(text.getText(), "WW");

    text.setFont("Monospaced-bold-30");
    const Metrics big = measure("Monospaced-bold-30", "WW");
    EXPECT_EQ(text.getFont(), "Monospaced-bold-30");
    EXPECT_EQ(text.getSize(), GDimension(big.advance, big.height));
    EXPECT_EQ(text.getFontAscent(), big.ascent);

    // A size set by hand lasts only until the next measuring.
    text.setSize(1, 2);
    EXPECT_EQ(text.getSize(), GDimension(1, 2));
    text.setText("WW");
    EXPECT_EQ(text.getSize(), GDimension(big.advance, big.height));
    text.rotate(10);
    EXPECT_EQ(messageOf([&] { text.setWidth(3); }), "GObject::setSize: Object has been transformed");
}

TEST(GText, TakesToolkitFontsAsFontTextSoTheirSizeCanBeChanged) {
    GText text("Label", 0, 20);
    const double before = text.getHeight();
    // How a font helper grows a text shape: read its font text, change the toolkit font, set it back.
    const QFont larger = GFont::changeFontSize(GFont::toQFont(text.getFont()), 10);
    text.setFont(larger);
    EXPECT_EQ(text.getFont(), GFont::toFontString(larger));
    EXPECT_GT(text.getHeight(), before);

    // The rest of what a label mirrors into its text shape.
    text.setForeground(0xFF0000);
    EXPECT_EQ(text.getColor(), "red");
    text.setColor("blue");
    text.setBounds(GRectangle(1, 2, 3, 4));
    EXPECT_EQ(text.getLocation(), GPoint(1, 2));
    text.setX(7);
    text.setY(8);
    text.setLocation(text.getX() + 1, text.getY());
    EXPECT_EQ(text.getLocation(), GPoint(8, 8));
    text.setVisible(false);
    EXPECT_FALSE(text.isVisible());
}

TEST(GText, DrawsOnItsBaselineWithinItsBounds) {
    GObject::setAntiAliasing(false);
    GText text("HH", 20, 40);
    text.setColor("black");
    const QImage image = guitest::onGui([&] {
        QImage target(100, 80, QImage::Format_ARGB32);
        target.fill(0xFFFFFFFF);
        QPainter painter(&target);
        text.draw(&painter);
        return target;
    });
    GObject::setAntiAliasing(true);
    const GRectangle bounds = text.getBounds();
    int inside = 0;
    int outside = 0;
    int belowBaseline = 0;
    for (int y = 0; y < image.height(); y++) {
        for (int x = 0; x < image.width(); x++) {
            if (image.pixel(x, y) == 0xFFFFFFFF) {
                continue;
            }
            (bounds.contains(x, y) ? inside : outside)++;
            belowBaseline += y >= 40 ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Capitals stand on the baseline and have no descender.
    EXPECT_EQ(belowBaseline, 0);
}

TEST(GText, AnEmptyTextHasNoWidthButALineHeight) {
    GText text;
    EXPECT_EQ(text.getLocation(), GPoint(0, 0));
    EXPECT_EQ(text.getWidth(), 0);
    EXPECT_EQ(text.getHeight(), measure(GText::DEFAULT_FONT, "").height);
}
