// Spacers: a fixed size in whole pixels, and refused sizes that make nothing.
#include "gspacer.h"

#include "errormessage.h"
#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

// Builds spacers and reads the result from the toolkit widget: the size is cut to whole pixels,
// limited to the toolkit's maximum and set as both minimum and maximum. Sizes below zero raise an
// error before a widget is made.
TEST(GSpacer, IsFixedAtItsSizeWithTheFractionDropped) {
    GSpacer spacer(10.9, 0);
    EXPECT_EQ(spacer.getType(), "GSpacer");
    const QSize minimum = guitest::onGui([&] { return spacer.getWidget()->minimumSize(); });
    const QSize maximum = guitest::onGui([&] { return spacer.getWidget()->maximumSize(); });
    // The 10.9 becomes 10, not a rounded 11. Equal minimum and maximum are what stop a layout from
    // resizing the spacer.
    EXPECT_EQ(minimum, QSize(10, 0));
    EXPECT_EQ(maximum, QSize(10, 0));
    EXPECT_EQ(guitest::onGui([&] { return spacer.getWidget()->objectName().toStdString(); }),
              "_Internal_QSpacer_" + std::to_string(spacer.getID()));

    // 1e12 does not fit an int, so the limit has to be applied before the conversion to pixels.
    GSpacer huge(1e12, 3);
    EXPECT_EQ(guitest::onGui([&] { return huge.getWidget()->maximumSize(); }), QSize(QWIDGETSIZE_MAX, 3));
}

TEST(GSpacer, ANegativeSizeRaisesAndMakesNoToolkitWidget) {
    WidgetHost host;
    const int childrenBefore = host.childCount();
    struct Case {
        double width;
        double height;
        const char* valueName;
    };
    // With both sizes negative the width is reported, as it is checked first. The -0.5 is refused
    // although cutting it would give 0, so the check works on the uncut number.
    const Case cases[] = {{-1, 0, "width"}, {-1, -1, "width"}, {0, -0.5, "height"}};
    for (const Case& c : cases) {
        const std::string message = messageOf([&] { GSpacer spacer(c.width, c.height, host.widget()); });
        // Searching backwards from position 0 finds the text only at the very start, which makes
        // this a test of the prefix. The rest of the message is left open.
        EXPECT_EQ(
            message.rfind(std::string("GSpacer::constructor: ") + c.valueName + " must be non-negative", 0),
            0u)
            << message;
    }
    EXPECT_EQ(host.childCount(), childrenBefore);
}
