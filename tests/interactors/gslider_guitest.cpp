// Sliders: the range checks of every ranged operation, ticks, the "change" a new value fires, and keys.
#include "gslider.h"

#include "errormessage.h"
#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <functional>

// Exercises sliders through refused ranges, accepted ones, tick settings, events and keys. Each
// ranged operation checks its arguments before it writes, so an error leaves both slider and host
// unchanged. An accepted call may still move the value when a bound passes it, and such a move
// fires "change" like a direct write. Tests that listen show the slider in a host first and empty
// the recorder after each step.
TEST(GSlider, ARefusedSliderRaisesAndMakesNoToolkitWidget) {
    WidgetHost host;
    const int childrenBefore = host.childCount();
    // The arguments are min, max and value. The error names the constructor itself, not a setter
    // it might use.
    EXPECT_EQ(messageOf([&] { GSlider slider(10, 5, 7, host.widget()); }),
              "GSlider::constructor: min (10) cannot be greater than max (5)");
    // Bounds are inclusive, so 11 is the first value refused above a maximum of 10.
    EXPECT_EQ(messageOf([&] { GSlider slider(GSlider::VERTICAL, 0, 10, 11, host.widget()); }),
              "GSlider::constructor: value must be between 0 and 10 inclusive but was 11");
    EXPECT_EQ(host.childCount(), childrenBefore);
}

TEST(GSlider, RangedOperationsRefuseValuesOutsideTheirBoundsAndChangeNothing) {
    GSlider slider(0, 10, 5);
    struct Case {
        // A std::function lets lambdas of different types share one array. They capture the slider
        // by reference and run when the loop reaches them.
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { slider.setMax(-1); }, "GSlider::setMax: max (-1) cannot be less than min (0)"},
        {[&] { slider.setMin(11); }, "GSlider::setMin: min (11) cannot be greater than max (10)"},
        {[&] { slider.setRange(3, 2); }, "GSlider::setRange: min (3) cannot be greater than max (2)"},
        {[&] { slider.setState(4, 1, 2); }, "GSlider::setState: min (4) cannot be greater than max (1)"},
        {[&] { slider.setState(0, 5, 6); },
         "GSlider::setState: value must be between 0 and 5 inclusive but was 6"},
        {[&] { slider.setValue(11); },
         "GSlider::setValue: value must be between 0 and 10 inclusive but was 11"},
        {[&] { slider.setValue(-1); },
         "GSlider::setValue: value must be between 0 and 10 inclusive but was -1"},
    };
    // The cases run on the same slider one after another. The later messages still quote 0 and 10,
    // which would fail if an earlier refused call had altered a bound.
    for (const Case& c : cases) {
        EXPECT_EQ(messageOf(c.call), c.message);
    }
    EXPECT_EQ(slider.getMin(), 0);
    EXPECT_EQ(slider.getMax(), 10);
    EXPECT_EQ(slider.getValue(), 5);

    // The value 5 lies below the new minimum and is pushed up to 10.
    slider.setMin(10);  // equal bounds are a range
    EXPECT_EQ(slider.getValue(), 10);
    // The old range is the single value 10, so the new bounds have to be in force before -5 is
    // written. Otherwise the toolkit would pull the value back into the old range.
    slider.setState(-5, 5, -5);
    EXPECT_EQ(slider.getMin(), -5);
    EXPECT_EQ(slider.getValue(), -5);
}

TEST(GSlider, ANewValueFiresOneChangeAndABoundThatMovesTheValueFiresToo) {
    WidgetHost host;
    GSlider slider(0, 100, 50, host.widget());
    EventRecorder heard(slider, {"change"});
    host.show(slider);
    slider.setActionCommand("volume");

    slider.setValue(50);
    EXPECT_TRUE(heard.take().empty());
    slider.setValue(70);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("volume")});
    // The value 70 no longer fits and becomes 60, which the listener hears once although the
    // program changed only a bound.
    slider.setMax(60);  // the value moves into the new range
    EXPECT_EQ(slider.getValue(), 60);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("volume")});
    slider.setMin(10);  // the value is inside: no change
    EXPECT_TRUE(heard.take().empty());
}

TEST(GSlider, TicksOrientationAndTheFixedAnswers) {
    GSlider horizontal(0, 10, 0);
    EXPECT_EQ(horizontal.getType(), "GSlider");
    EXPECT_EQ(horizontal.getOrientation(), GSlider::HORIZONTAL);
    GSlider vertical(GSlider::VERTICAL, 0, 10, 0);
    EXPECT_EQ(vertical.getOrientation(), GSlider::VERTICAL);
    EXPECT_EQ(guitest::onGui([&] { return static_cast<QSlider*>(vertical.getWidget())->orientation(); }),
              Qt::Vertical);

    // There is one spacing behind both names, and the last write wins: minor 5 is read back as
    // major 5, then major 2 is read back as minor 2.
    horizontal.setMinorTickSpacing(5);
    EXPECT_EQ(horizontal.getMajorTickSpacing(), 5);
    horizontal.setMajorTickSpacing(2);
    EXPECT_EQ(horizontal.getMinorTickSpacing(), 2);

    // These two settings are accepted without an error but have no effect: labels stay off and
    // snapping stays on. Callers can learn that only from the getters.
    horizontal.setPaintLabels(true);
    EXPECT_FALSE(horizontal.getPaintLabels());
    horizontal.setSnapToTicks(false);
    EXPECT_TRUE(horizontal.getSnapToTicks());

    EXPECT_FALSE(horizontal.getPaintTicks());
    horizontal.setPaintTicks(true);
    EXPECT_TRUE(horizontal.getPaintTicks());
    // The toolkit's tick position is checked as well, since painting ticks means putting them on
    // both sides of the groove.
    EXPECT_EQ(guitest::onGui([&] { return static_cast<QSlider*>(horizontal.getWidget())->tickPosition(); }),
              QSlider::TicksBothSides);
    horizontal.setPaintTicks(false);
    EXPECT_FALSE(horizontal.getPaintTicks());
}

TEST(GSlider, ArrowKeysMoveItUnlessAKeyListenerIgnoresThem) {
    WidgetHost host;
    GSlider slider(0, 10, 5, host.widget());
    EventRecorder heard(slider, {"change"});
    host.show(slider);

    // One press of the right arrow is one step, from 5 to 6, and the key path fires the same event
    // as a write.
    pressKey(slider, Qt::Key_Right);
    EXPECT_EQ(slider.getValue(), 6);
    EXPECT_EQ(heard.take().size(), 1u);

    // The listener is asked before the slider handles the key. Ignoring the event there keeps the
    // slider from acting on it, so neither value nor event follows.
    slider.setKeyListener([](GEvent event) { event.ignore(); });
    pressKey(slider, Qt::Key_Right);
    EXPECT_EQ(slider.getValue(), 6);
    EXPECT_TRUE(heard.take().empty());
}
