// Scroll bars: the size they ask for from their range, the range checks, and the "change" a new value fires.
#include "gscrollbar.h"

#include "errormessage.h"
#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <climits>

// Builds scroll bars over known ranges and checks the size they request, the ranges they refuse
// and the events they send. The length requested is max - min + 1 pixels, limited to the toolkit's
// largest widget size. A refused call raises an error naming the operation and leaves the bar as
// it was. For events, the bar is shown in a host with a recorder attached, and each change is
// taken from the recorder before the next one is made.
TEST(GScrollBar, AsksForOnePixelPerValueAlongItsLength) {
    GScrollBar horizontal(GScrollBar::HORIZONTAL, 0, 10, 0, 99);
    EXPECT_EQ(horizontal.getType(), "QGScrollBar");
    EXPECT_EQ(horizontal.getOrientation(), GScrollBar::HORIZONTAL);
    // The thickness depends on the toolkit's style, so it is read once here and later compared
    // with itself instead of a fixed number.
    const double thickness = horizontal.getPreferredHeight();
    EXPECT_EQ(horizontal.getPreferredWidth(), 100);
    horizontal.setMax(199);
    EXPECT_EQ(horizontal.getPreferredSize(), GDimension(200, thickness));
    // The extent is stored but does not lengthen the bar: the width remains 199 - 0 + 1 = 200.
    horizontal.setExtent(50);
    EXPECT_EQ(horizontal.getExtent(), 50);
    EXPECT_EQ(horizontal.getPreferredWidth(), 200);
    horizontal.setMin(100);
    // The lower bound counts too: 199 - 100 + 1 = 100.
    EXPECT_EQ(horizontal.getPreferredWidth(), 100);

    GScrollBar vertical(GScrollBar::VERTICAL, 5, 10, 0, 49);
    EXPECT_EQ(vertical.getOrientation(), GScrollBar::VERTICAL);
    EXPECT_EQ(vertical.getPreferredHeight(), 50);
    // The toolkit widget must give the same hint, since that is what a layout reads.
    EXPECT_EQ(guitest::onGui([&] { return vertical.getWidget()->sizeHint().height(); }), 50);
}

TEST(GScrollBar, TheWholeIntRangeAsksForTheLargestWidgetTheToolkitAllows) {
    GScrollBar bar(GScrollBar::HORIZONTAL, 0, 10, INT_MIN, INT_MAX);
    // The range holds 2^32 values, more than an int can express. The length has to be computed in
    // a wider type and limited before it becomes a pixel count.
    EXPECT_EQ(bar.getPreferredWidth(), QWIDGETSIZE_MAX);
}

TEST(GScrollBar, ARefusedBarRaisesAndLeavesNoToolkitWidgetBehind) {
    WidgetHost host;
    const int childrenBefore = host.childCount();
    // The arguments are value, extent, min and max. The value 0 is outside the range as well, but
    // the bounds are checked first, so the message is about them.
    EXPECT_EQ(messageOf([&] { GScrollBar bar(GScrollBar::VERTICAL, 0, 10, 5, 1, host.widget()); }),
              "GScrollBar::setState: min (5) cannot be greater than max (1)");
    EXPECT_EQ(messageOf([&] { GScrollBar bar(GScrollBar::VERTICAL, 20, 10, 0, 10, host.widget()); }),
              "GScrollBar::setState: value must be between 0 and 10 inclusive but was 20");
    // A toolkit widget made before the refusal would show up as one more child of the host.
    EXPECT_EQ(host.childCount(), childrenBefore);
}

TEST(GScrollBar, RangedOperationsRefuseValuesOutsideTheirBounds) {
    // An extent of 10 is accepted although the range from 5 to 10 is shorter.
    GScrollBar bar(GScrollBar::VERTICAL, 7, 10, 5, 10);
    EXPECT_EQ(messageOf([&] { bar.setMax(3); }), "GScrollBar::setMax: max (3) cannot be less than min (5)");
    EXPECT_EQ(messageOf([&] { bar.setMin(20); }),
              "GScrollBar::setMin: min (20) cannot be greater than max (10)");
    EXPECT_EQ(messageOf([&] { bar.setValue(4); }),
              "GScrollBar::setValue: value must be between 5 and 10 inclusive but was 4");
    EXPECT_EQ(messageOf([&] { bar.setState(0, 1, 2, 1); }),
              "GScrollBar::setState: min (2) cannot be greater than max (1)");
    EXPECT_EQ(bar.getValue(), 7);
    EXPECT_EQ(bar.getMin(), 5);
    EXPECT_EQ(bar.getMax(), 10);
    EXPECT_EQ(bar.getExtent(), 10);
}

TEST(GScrollBar, ANewValueFiresOneChange) {
    WidgetHost host;
    GScrollBar bar(GScrollBar::VERTICAL, 0, 10, 0, 100, host.widget());
    EventRecorder heard(bar, {"change"});
    host.show(bar);
    // Writing the value the bar already has is no change, so nothing fires.
    bar.setValue(0);
    EXPECT_TRUE(heard.take().empty());
    bar.setActionCommand("scroll");
    bar.setValue(30);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("scroll")});
    // Value, extent and maximum all change in this one call, and still a single event comes out.
    bar.setState(3, 20, 0, 50);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("scroll")});
    EXPECT_EQ(bar.getExtent(), 20);
    guitest::onGui([&] {
        // Acts as a user's step on the bar, changing the toolkit widget directly. The value goes
        // from 3 to 4 and reaches both the getter and the listener.
        static_cast<QScrollBar*>(bar.getWidget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    });
    EXPECT_EQ(bar.getValue(), 4);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("scroll")});
}
