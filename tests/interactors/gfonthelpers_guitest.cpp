// The font helpers that change a widget's or a text shape's font in place: bold, italic, larger and
// smaller, read back as font text. The widget is a label, whose font change goes through the hand-off to the
// GUI thread.
#include "gfont.h"

#include "errormessage.h"
#include "glabel.h"
#include "gtext.h"
#include "guitest.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <string>

namespace {

// Tables of cases drive each loop: set a starting font, apply one GFont helper, then compare the
// font text that results. A label is read back both through its own getter and from the toolkit
// widget, and a text shape is also measured. The null cases have no font to compare, so they check
// the words of the raised message instead.
struct FontCase {
    const char* change;
    std::function<void(GInteractor*)> apply;
    const char* before;
    const char* after;
};

// A new font's size when none is given is the toolkit's default of 12 points.
const FontCase kWidgetCases[] = {
    {"bold", [](GInteractor* w) { GFont::boldFont(w); }, "Dialog-20", "Dialog-bold-12"},
    {"bold", [](GInteractor* w) { GFont::boldFont(w); }, "Serif-italic-14", "Serif-bolditalic-12"},
    {"bold", [](GInteractor* w) { GFont::boldFont(w); }, "Dialog-bold-13", "Dialog-bold-12"},
    {"italic", [](GInteractor* w) { GFont::italicFont(w); }, "Dialog-20", "Dialog-italic-20"},
    {"italic", [](GInteractor* w) { GFont::italicFont(w); }, "Monospaced-bold-16",
     "Monospaced-bolditalic-16"},
    {"larger", [](GInteractor* w) { GFont::changeFontSize(w, 2); }, "Dialog-13", "Dialog-15"},
    {"larger", [](GInteractor* w) { GFont::changeFontSize(w, 4); }, "Serif-bolditalic-10",
     "Serif-bolditalic-14"},
    {"smaller", [](GInteractor* w) { GFont::changeFontSize(w, -3); }, "Dialog-bold-13", "Dialog-bold-10"},
    {"smaller", [](GInteractor* w) { GFont::changeFontSize(w, -100); }, "Dialog-13", "Dialog-1"},
};

}  // namespace

// Bold keeps the family and the italics but not the size, so Dialog-20 becomes Dialog-bold-12,
// while italic leaves the 20 alone. A size change adds to the point size and stops at 1: 13 - 100
// gives 1, not -87.
TEST(GFontHelpers, ChangeAWidgetsFontInPlace) {
    for (const FontCase& c : kWidgetCases) {
        SCOPED_TRACE(std::string(c.change) + " " + c.before);
        GLabel label("text");
        label.setFont(c.before);
        // If the starting font does not read back as given, the comparisons below mean nothing, so
        // the test stops here.
        ASSERT_EQ(label.getFont(), c.before);
        c.apply(&label);
        EXPECT_EQ(label.getFont(), c.after);
        // The toolkit's own font is the second witness: a label that merely remembered the new
        // text would pass the line above and fail here.
        EXPECT_EQ(guitest::onGui([&] { return GFont::toFontString(label.getWidget()->font()); }), c.after);
    }
}

TEST(GFontHelpers, ChangeATextShapesSizeInPlace) {
    struct Case {
        int delta;
        const char* before;
        const char* after;
    };
    const Case cases[] = {{2, "Dialog-13", "Dialog-15"},
                          {-3, "Serif-bolditalic-13", "Serif-bolditalic-10"},
                          {-100, "Dialog-13", "Dialog-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GText text("hello", 0, 20);
        text.setFont(c.before);
        // No delta in the table is zero, so the height must strictly grow or shrink against this
        // value.
        const double heightBefore = text.getHeight();
        GFont::changeFontSize(&text, c.delta);
        EXPECT_EQ(text.getFont(), c.after);
        // The shape measures itself again in its new font.
        if (c.delta > 0) {
            EXPECT_GT(text.getHeight(), heightBefore);
        } else {
            EXPECT_LT(text.getHeight(), heightBefore);
        }
    }
}

TEST(GFontHelpers, NullTargetsRaiseNamingTheOperationAndTheValue) {
    struct Case {
        std::function<void()> call;
        const char* operation;
        const char* value;
    };
    // changeFontSize takes either an interactor or a text shape, so a bare nullptr would be
    // ambiguous and the casts pick the overload. The two differ in the value they name,
    // "interactor" or "label".
    const Case cases[] = {
        {[] { GFont::boldFont(nullptr); }, "GFont::boldFont", "interactor"},
        {[] { GFont::italicFont(nullptr); }, "GFont::italicFont", "interactor"},
        {[] { GFont::changeFontSize(static_cast<GInteractor*>(nullptr), 1); }, "GFont::changeFontSize",
         "interactor"},
        {[] { GFont::changeFontSize(static_cast<GText*>(nullptr), 1); }, "GFont::changeFontSize", "label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string message = messageOf(c.call);
        EXPECT_NE(message.find(c.operation), std::string::npos) << message;
        EXPECT_NE(message.find(c.value), std::string::npos) << message;
    }
}
