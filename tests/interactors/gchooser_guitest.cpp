// Choosers: items by index and by text, the index checks, and the "change" every change of the selected
// index fires.
#include "gchooser.h"

#include "errormessage.h"
#include "guitest.h"
#include "widgettesthost.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

TEST(GChooser, ConstructorsSkipEmptyItemsAndSelectTheFirst) {
    std::vector<std::unique_ptr<GChooser>> choosers;
    // The empty text in the middle takes no index: "blue" is third in the list but becomes item 1,
    // and the count is 2.
    choosers.push_back(std::make_unique<GChooser>(std::initializer_list<std::string>{"red", "", "blue"}));
    choosers.push_back(std::make_unique<GChooser>(Vector<std::string>{"red", "", "blue"}));
    for (const std::unique_ptr<GChooser>& chooser : choosers) {
        EXPECT_EQ(chooser->getItemCount(), 2);
        EXPECT_EQ(chooser->size(), 2);
        EXPECT_EQ(chooser->getItem(0), "red");
        EXPECT_EQ(chooser->getItem(1), "blue");
        EXPECT_EQ(chooser->getSelectedIndex(), 0);
        EXPECT_EQ(chooser->getSelectedItem(), "red");
        EXPECT_FALSE(chooser->isEditable());
    }
}

TEST(GChooser, AnEmptyChooserSelectsNothingAndRefusesEveryIndex) {
    GChooser chooser;
    EXPECT_EQ(chooser.getType(), "GChooser");
    EXPECT_TRUE(chooser.isEmpty());
    EXPECT_EQ(chooser.getSelectedIndex(), -1);
    EXPECT_EQ(chooser.getSelectedItem(), "");
    // The upper bound in the message is the item count minus one, so with no items it reads
    // "between 0 and -1".
    EXPECT_EQ(messageOf([&] { chooser.getItem(0); }),
              "GChooser::getItem: index must be between 0 and -1 inclusive but was 0");
    EXPECT_EQ(messageOf([&] { chooser.addItem(""); }), "GChooser::addItem: item must not be empty");
    EXPECT_TRUE(chooser.isEmpty());
}

TEST(GChooser, IndexesOutsideTheItemsRaiseAndChangeNothing) {
    GChooser chooser({"a", "b"});
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { chooser.getItem(2); }, "GChooser::getItem: index must be between 0 and 1 inclusive but was 2"},
        {[&] { chooser.setItem(-1, "z"); },
         "GChooser::setItem: index must be between 0 and 1 inclusive but was -1"},
        {[&] { chooser.setSelectedIndex(5); },
         "GChooser::setSelectedIndex: index must be between 0 and 1 inclusive but was 5"},
    };
    for (const Case& c : cases) {
        // All calls run on one chooser, and its selection and items are compared after the loop,
        // so a call that changed something before raising would show there.
        EXPECT_EQ(messageOf(c.call), c.message);
    }
    EXPECT_EQ(chooser.getSelectedIndex(), 0);
    EXPECT_EQ(chooser.getItem(0), "a");
    EXPECT_EQ(chooser.getItem(1), "b");
}

TEST(GChooser, ItemsAreFoundByTextFirstMatchFirst) {
    // "dup" stands at index 1 and index 3. The search stops at 1, so the second one can be
    // selected by index but not by text.
    GChooser chooser({"x", "dup", "y", "dup"});
    chooser.setSelectedItem("dup");
    EXPECT_EQ(chooser.getSelectedIndex(), 1);
    chooser.setSelectedItem("Dup");  // byte for byte: no match, no change, no error
    EXPECT_EQ(chooser.getSelectedIndex(), 1);
    chooser.setSelectedItem("y");
    EXPECT_EQ(chooser.getSelectedItem(), "y");
}

TEST(GChooser, ChangesOfTheSelectedIndexFireWithTheNewSelection) {
    WidgetHost host;
    // The chooser starts empty so that the recorder is in place before the first item. Items given
    // to the constructor would be selected before anything could listen.
    GChooser chooser(host.widget());
    EventRecorder heard(chooser, {"change"});
    host.show(chooser);

    // The index moves from -1 to 0, which counts as a change like any other.
    chooser.addItem("a");  // the first item becomes the selection
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("a")});
    chooser.addItem("b");
    // The empty text is skipped here too, giving a, b, c and d. The selection stays at 0, so
    // adding them is silent.
    chooser.addItems({"c", "", "d"});
    EXPECT_TRUE(heard.take().empty());
    EXPECT_EQ(chooser.getItemCount(), 4);

    chooser.setSelectedIndex(0);  // already selected
    EXPECT_TRUE(heard.take().empty());
    chooser.setSelectedIndex(2);
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("c")});
    chooser.setItem(2, "z");  // the selected text changes, the index does not
    EXPECT_EQ(chooser.getSelectedItem(), "z");
    EXPECT_TRUE(heard.take().empty());

    chooser.setActionCommand("colour");
    chooser.setSelectedItem("b");
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("colour")});
    // Without a command the event carries the selected text again. After clearItems nothing is
    // selected, so the next event carries an empty text.
    chooser.setActionCommand("");

    // The index moves from 1 to -1 in one step: one event for the whole clearing, not one for each
    // item. Clearing again leaves it at -1 and is silent.
    chooser.clearItems();
    EXPECT_EQ(heard.take(), std::vector<HeardEvent>{changeEvent("")});
    EXPECT_EQ(chooser.getItemCount(), 0);
    EXPECT_EQ(chooser.getSelectedIndex(), -1);
    chooser.clearItems();
    EXPECT_TRUE(heard.take().empty());
}

TEST(GChooser, AListenerReadsTheItemsAsTheToolkitHoldsThemAtTheChange) {
    WidgetHost host;
    GChooser chooser(host.widget());
    host.show(chooser);
    int countInListener = -1;
    std::string itemInListener;
    chooser.setActionListener([&] {
        countInListener = chooser.getItemCount();
        // getItem() raises on an empty chooser, where the selected index is -1, so the listener
        // asks isEmpty() first.
        itemInListener = chooser.isEmpty() ? "" : chooser.getItem(chooser.getSelectedIndex());
    });
    // A change fired after both items were in would make the listener count 2.
    chooser.addItems({"first", "second"});  // the change comes with the first item, before the second
    EXPECT_EQ(countInListener, 1);
    EXPECT_EQ(itemInListener, "first");
}

TEST(GChooser, AnEditableChooserAnswersWithWhatTheUserTyped) {
    WidgetHost host;
    GChooser chooser({"a", "b"}, host.widget());
    host.show(chooser);
    // This must come before the typing below: a combo box has no line edit until it is editable,
    // and lineEdit() returns null.
    chooser.setEditable(true);
    EXPECT_TRUE(chooser.isEditable());
    // Typed text that matches no item leaves the index at 0, so the selected text and the item at
    // the selected index can differ.
    guitest::onGui([&] { static_cast<QComboBox*>(chooser.getWidget())->lineEdit()->setText("typed"); });
    EXPECT_EQ(chooser.getSelectedItem(), "typed");
    EXPECT_EQ(chooser.getSelectedIndex(), 0);
}

TEST(GChooser, KeysReachAKeyListenerFirst) {
    WidgetHost host;
    GChooser chooser({"a", "b", "c"}, host.widget());
    // One recorder hears both event types, so its list also shows their order: the key press comes
    // before the change from "a" to "b" that it causes.
    EventRecorder heard(chooser, {"change", "keypress"});
    host.show(chooser);
    pressKey(chooser, Qt::Key_Down);  // the listener leaves the key accepted: the toolkit moves on too
    EXPECT_EQ(heard.take(),
              (std::vector<HeardEvent>{{KEY_EVENT, KEY_PRESSED, "keypress", ""}, changeEvent("b")}));
}
