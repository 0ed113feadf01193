// Check boxes: their state, the "change" events every change of it fires, keys and double clicks.
#include "gcheckbox.h"
#include "gcheckbox_internal.h"

#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <memory>

TEST(GCheckBox, StartsInItsGivenStateWithoutAnEvent) {
    WidgetHost host;
    GCheckBox box("a", true, host.widget());
    // The recorder is attached before the box is shown, so an event fired by showing it would be
    // heard as well.
    EventRecorder heard(box, {"change"});
    host.show(box);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(box.isSelected());
    EXPECT_EQ(box.getText(), "a");
    EXPECT_EQ(box.getType(), "GCheckBox");
    EXPECT_EQ(box.getActionEventType(), "change");
    // The object name belongs to the toolkit widget, so it is read on the GUI thread. It ends in
    // the box's ID: a box with ID 7 is named "_Internal_QCheckBox_7".
    EXPECT_EQ(guitest::onGui([&] { return box.getWidget()->objectName().toStdString(); }),
              "_Internal_QCheckBox_" + std::to_string(box.getID()));
    EXPECT_TRUE(heard.take().empty());
}

TEST(GCheckBox, EveryChangeOfItsStateFiresOneChangeEvent) {
    WidgetHost host;
    GCheckBox box("a", false, host.widget());
    EventRecorder heard(box, {"change"});
    host.show(box);

    box.setChecked(true);
    // take() also empties the recorder, so the next check sees just what happened since this line.
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("a")});
    box.setSelected(true);  // no change
    EXPECT_TRUE(heard.take().empty());
    // The state goes from true to false and back. Two events must come although the end state
    // equals the start.
    box.toggle();
    box.toggle();
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>(2, changeEvent("a")));
    EXPECT_TRUE(box.isChecked());

    // Command and label get different texts, so the event shows which of the two it carries: the
    // command.
    box.setActionCommand("agree");
    box.setText("I agree");
    box.setChecked(false);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("agree")});
    EXPECT_EQ(box.getText(), "I agree");
}

TEST(GCheckBox, ActionCommandIsTheTextUntilAnotherIsStored) {
    GCheckBox box("text");
    EXPECT_EQ(box.getActionCommand(), "text");
    box.setActionCommand("x");
    EXPECT_EQ(box.getActionCommand(), "x");
    // Storing an empty command takes the stored one away, and the label answers again.
    box.setActionCommand("");
    EXPECT_EQ(box.getActionCommand(), "text");
}

TEST(GCheckBox, TheUsersClickReachesTheGettersBeforeTheListenerRuns) {
    WidgetHost host;
    GCheckBox box("a", false, host.widget());
    host.show(box);
    bool seenInListener = false;
    box.setActionListener([&] { seenInListener = box.isChecked(); });
    // click() goes through the toolkit's own handling of a click instead of setChecked(), so the
    // box must learn the new state from the widget.
    guitest::onGui([&] { static_cast<QCheckBox*>(box.getWidget())->click(); });
    EXPECT_TRUE(seenInListener);
    EXPECT_TRUE(box.isChecked());
}

TEST(GCheckBox, SpaceTogglesItUnlessAKeyListenerIgnoresTheKey) {
    WidgetHost host;
    GCheckBox box("a", false, host.widget());
    EventRecorder heard(box, {"change"});
    host.show(box);

    pressKey(box, Qt::Key_Space, " ");  // nobody takes key events: the toolkit handles the key
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("a")});

    int keysHeard = 0;
    // Ignoring the event keeps the key from the check box. The counter proves that the press did
    // arrive, so the unchanged state is not due to a lost key.
    box.setEventListener("keypress", [&keysHeard](GEvent event) {
        keysHeard++;
        event.ignore();
    });
    pressKey(box, Qt::Key_Space, " ");
    EXPECT_EQ(keysHeard, 1);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(heard.take().empty());
}

TEST(GCheckBox, ADoubleClickFiresWithItsButtonAndPosition) {
    WidgetHost host;
    GCheckBox box("a", false, host.widget());
    EventRecorder heard(box, {"doubleclick"});
    host.show(box);
    int x = -1;
    int y = -1;
    int button = -1;
    box.setDoubleClickListener([&](GEvent event) {
        x = static_cast<int>(event.getX());
        y = static_cast<int>(event.getY());
        button = event.getButton();
    });
    int emitted = 0;
    guitest::onGui([&] {
        // The cast goes to the internal class because doubleClicked is its signal, not one of
        // QCheckBox.
        QObject::connect(static_cast<_Internal_QCheckBox*>(box.getWidget()),
                         &_Internal_QCheckBox::doubleClicked, [&emitted] { emitted++; });
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers before it returns and leaves the event with the caller, so the event
        // can live on the stack and the counters are final when onGui is done.
        QCoreApplication::sendEvent(box.getWidget(), &click);
    });
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(button, 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(GCheckBox, ItsWidgetFiresNothingOnceTheBoxIsGone) {
    WidgetHost host;
    auto box = std::make_unique<GCheckBox>("a", false, host.widget());
    host.show(*box);
    // The pointer is fetched while the box can still be asked for it. The widget outlives the box
    // because the host's widget is its parent.
    QCheckBox* widget = static_cast<QCheckBox*>(box->getWidget());
    box.reset();
    guitest::onGui([&] { widget->click(); });  // reaches no destroyed object
    // The click still checks the widget, which shows that it is alive and working and merely cut
    // off from the box.
    EXPECT_TRUE(guitest::onGui([&] { return widget->isChecked(); }));
    EXPECT_EQ(guitest::onGui([&] { return widget->parentWidget(); }), host.widget());
}
