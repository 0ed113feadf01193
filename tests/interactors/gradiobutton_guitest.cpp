// Radio buttons: named groups in which at most one button is checked, the "change" a click fires, and
// groups that stay sound when their buttons go away.
#include "gradiobutton.h"

#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QRadioButton>

#include <memory>

namespace {

// Goes through the toolkit's click(), which acts as a user's press would and so sends the clicked
// signal. Setting the check from the program takes another path, which the second test covers. The
// call has to run on the GUI thread.
void click(GRadioButton& button) {
    guitest::onGui([&] { static_cast<QRadioButton*>(button.getWidget())->click(); });
}

}  // namespace

TEST(GRadioButton, AClickChecksItUnchecksItsGroupAndFiresFromItAlone) {
    // Groups are process-wide: each case has names of its own, the empty one among them.
    for (const std::string group : {"click-group", ""}) {
        SCOPED_TRACE("group \"" + group + "\"");
        // Declared before the buttons, so it is destroyed after them, and made anew for each group
        // name.
        WidgetHost host;
        GRadioButton first("first", group, true, host.widget());
        GRadioButton second("second", group, false, host.widget());
        // This button starts checked in a group of another name. It must stay checked when
        // "second" is clicked, which shows that exclusion stops at the group's border.
        GRadioButton elsewhere("elsewhere", group + "-other", true, host.widget());
        EventRecorder heardFirst(first, {"change"});
        EventRecorder heardSecond(second, {"change"});
        for (GRadioButton* button : {&first, &second, &elsewhere}) {
            host.show(*button);
        }

        click(second);
        EXPECT_TRUE(second.isChecked());
        EXPECT_FALSE(first.isChecked());
        EXPECT_TRUE(elsewhere.isChecked());
        // No action command was stored, so the event carries the button's text. Taking the events
        // also empties the recorder.
        EXPECT_EQ(heardSecond.take(), std::vector<HeardEvent>{changeEvent("second")});
        // The first button lost its check as a side effect, and that loss fires nothing.
        EXPECT_TRUE(heardFirst.take().empty());
    }
}

TEST(GRadioButton, TheProgramsChangesMoveTheCheckButFireNothing) {
    WidgetHost host;
    GRadioButton first("first", "program-group", true, host.widget());
    GRadioButton second("second", "program-group", false, host.widget());
    EventRecorder heardFirst(first, {"change"});
    EventRecorder heardSecond(second, {"change"});
    host.show(first);
    host.show(second);

    // Checking one button from the program unchecks the other through the group, just as a click
    // does, but neither recorder may hear of it.
    second.setChecked(true);
    EXPECT_TRUE(second.isSelected());
    EXPECT_FALSE(first.isSelected());
    second.toggle();  // the group keeps its checked button checked
    EXPECT_TRUE(second.isChecked());
    first.setSelected(true);
    EXPECT_FALSE(second.isChecked());
    EXPECT_TRUE(heardFirst.take().empty());
    EXPECT_TRUE(heardSecond.take().empty());

    // The name alone identifies a group: asking twice gives the same object, and a name that is
    // merely longer gives another one.
    EXPECT_EQ(GRadioButton::getButtonGroup("program-group"), GRadioButton::getButtonGroup("program-group"));
    EXPECT_NE(GRadioButton::getButtonGroup("program-group"), GRadioButton::getButtonGroup("program-group2"));
}

TEST(GRadioButton, ActionCommandIsTheTextUntilAnotherIsStored) {
    GRadioButton button("text", "command-group");
    EXPECT_EQ(button.getType(), "GRadioButton");
    EXPECT_EQ(button.getActionCommand(), "text");
    button.setActionCommand("x");
    EXPECT_EQ(button.getActionCommand(), "x");
    // An empty command counts as none stored, so the answer falls back to the text and no empty
    // command can be reported.
    button.setActionCommand("");
    EXPECT_EQ(button.getActionCommand(), "text");
}

TEST(GRadioButton, ADestroyedButtonLeavesItsGroup) {
    WidgetHost host;
    // Held by a pointer so that the test can destroy the button while its host and its neighbour
    // live on.
    auto gone = std::make_unique<GRadioButton>("gone", "leaving-group", true, host.widget());
    GRadioButton stays("stays", "leaving-group", false, host.widget());
    host.show(*gone);
    host.show(stays);
    // Fetched while the button object still exists. The host owns the placed widget, so this
    // pointer stays usable after the reset below.
    QRadioButton* goneWidget = static_cast<QRadioButton*>(gone->getWidget());
    QButtonGroup* group = GRadioButton::getButtonGroup("leaving-group");

    gone.reset();
    // Only "stays" is left in the group. The departed button was the checked one, so the group has
    // no checked button now and must not name the leftover widget.
    EXPECT_EQ(guitest::onGui([&] { return group->buttons().size(); }), 1);
    EXPECT_EQ(guitest::onGui([&] { return group->checkedButton(); }), nullptr);

    stays.setChecked(true);
    guitest::onGui([&] { goneWidget->click(); });  // the leftover widget takes the check from nobody
    EXPECT_TRUE(stays.isChecked());
    // The group's own record is compared as well, because the button's state alone would not show
    // a stale entry.
    EXPECT_EQ(guitest::onGui([&] { return group->checkedButton(); }), stays.getWidget());
}

TEST(GRadioButton, AnUnplacedButtonThatIsDestroyedLeavesNoWidgetInItsGroup) {
    // The group is process-wide and outlives the button, so it can still be asked after the inner
    // scope ends.
    QButtonGroup* group = GRadioButton::getButtonGroup("orphan-group");
    {
        GRadioButton orphan("orphan", "orphan-group");
        EXPECT_EQ(guitest::onGui([&] { return group->buttons().size(); }), 1);
    }
    // No host owned this widget, unlike the placed one in the test before, yet the group must not
    // keep a pointer to it.
    EXPECT_EQ(guitest::onGui([&] { return group->buttons().size(); }), 0);
}
