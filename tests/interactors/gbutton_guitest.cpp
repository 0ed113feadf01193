// Buttons: text and action command, the text's place beside or under the picture, pictures from icons,
// pixmaps and files, the shortcut, and the click and double-click events. Test bodies run on the program
// thread; toolkit state is read on the GUI thread.
#include "gbutton.h"

#include "clicktesting.h"
#include "gcontainer.h"
#include "guitest.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The cast gives null when the widget is no QToolButton or was never created. The helpers below
// dereference the result unchecked, so a null here ends the run with a crash instead of a failed
// expectation.
QToolButton* toolButton(const GButton& button) {
    return qobject_cast<QToolButton*>(button.getWidget());
}

Qt::ToolButtonStyle toolkitStyle(const GButton& button) {
    return guitest::onGui([&] { return toolButton(button)->toolButtonStyle(); });
}

QSize toolkitIconSize(const GButton& button) {
    return guitest::onGui([&] { return toolButton(button)->iconSize(); });
}

// Asks the toolkit and not getIcon(), which returns the recorded name even when nothing could be
// loaded from it.
bool hasToolkitIcon(const GButton& button) {
    return guitest::onGui([&] { return !toolButton(button)->icon().isNull(); });
}

std::string folderPath(const QTemporaryDir& folder) {
    return folder.path().toStdString();
}

// The point is in the button's own coordinates, so it can be sent as a click position and compared
// with an event's x and y. Take it after the button has its final size: a 60 by 30 button gives
// (29, 14), and a later resize would leave that point off the middle.
QPoint middleOf(const GButton& button) {
    return guitest::onGui([&] { return button.getWidget()->rect().center(); });
}

}  // namespace

TEST(GButton, StartsHiddenWithItsTextAsActionCommandAndTheTextUnderThePicture) {
    GButton button("OK", "");
    EXPECT_EQ(button.getType(), "GButton");
    EXPECT_EQ(button.getText(), "OK");
    EXPECT_EQ(button.getActionCommand(), "OK");
    EXPECT_EQ(button.getIcon(), "");
    EXPECT_EQ(button.getTextPosition(), GInteractor::TEXT_UNDER_ICON);
    EXPECT_FALSE(button.isVisible());
    EXPECT_FALSE(hasToolkitIcon(button));
    ASSERT_NE(toolButton(button), nullptr);
    EXPECT_EQ(guitest::onGui([&] { return toolButton(button)->text().toStdString(); }), "OK");
    // The object name is built from the button's ID, which keeps it unique among buttons. It says
    // QPushButton although the widget is a QToolButton; code that looks a widget up by name
    // depends on this exact spelling.
    EXPECT_EQ(guitest::onGui([&] { return button.getWidget()->objectName().toStdString(); }),
              "_Internal_QPushButton_" + std::to_string(button.getID()));
    // The two getters must give two views of one object. QWidget and _Internal_QWidget are
    // separate bases of it, so getting from one to the other takes a run-time cast; comparing raw
    // addresses could fail even for the same object.
    EXPECT_EQ(button.getInternalWidget(), dynamic_cast<_Internal_QWidget*>(button.getWidget()));
}

TEST(GButton, SetTextReplacesTheActionCommandUntilTheNextSetActionCommand) {
    GButton button("OK");
    button.setActionCommand("go");
    EXPECT_EQ(button.getActionCommand(), "go");
    button.setText("Stop");
    EXPECT_EQ(button.getText(), "Stop");
    EXPECT_EQ(button.getActionCommand(), "Stop");
    button.setActionCommand("go");
    EXPECT_EQ(button.getActionCommand(), "go");
    // The same text again still takes the action command back.
    button.setText("Stop");
    EXPECT_EQ(button.getActionCommand(), "Stop");
    // An empty action command falls back to the text.
    button.setActionCommand("");
    EXPECT_EQ(button.getActionCommand(), "Stop");
}

TEST(GButton, TextPositionMapsToTheToolButtonStyleAndIgnoresUnknownValues) {
    GButton button("OK");
    struct Case {
        GInteractor::TextPosition position;
        Qt::ToolButtonStyle style;
    };
    // The order matters: a new button starts with the text under the picture, so each row asks for
    // a position other than the current one, and a setter that did nothing would fail at the first
    // row.
    const Case cases[] = {{GInteractor::TEXT_BESIDE_ICON, Qt::ToolButtonTextBesideIcon},
                          {GInteractor::TEXT_ONLY, Qt::ToolButtonTextOnly},
                          {GInteractor::TEXT_UNDER_ICON, Qt::ToolButtonTextUnderIcon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        button.setTextPosition(c.position);
        EXPECT_EQ(button.getTextPosition(), c.position);
        EXPECT_EQ(toolkitStyle(button), c.style);
    }
    // Moves away from the position the loop ended on, which is also the initial one. If the
    // unknown value 5 were mapped to that default instead of being ignored, the next expectations
    // would notice.
    button.setTextPosition(GInteractor::TEXT_BESIDE_ICON);
    button.setTextPosition(static_cast<GInteractor::TextPosition>(5));
    EXPECT_EQ(button.getTextPosition(), GInteractor::TEXT_BESIDE_ICON);
    EXPECT_EQ(toolkitStyle(button), Qt::ToolButtonTextBesideIcon);
    // The older form puts the text under the picture whatever it is given.
    button.setTextPosition(SWING_LEFT, SWING_CENTER);
    // The text was beside the picture just before, so this result comes from the two-argument call
    // and is not left over.
    EXPECT_EQ(button.getTextPosition(), GInteractor::TEXT_UNDER_ICON);
}

// Every picture form shows the picture and puts the text back under it; the pixmap's own size becomes the
// icon size except for a file loaded without retaining its size.
TEST(GButton, EachPictureFormShowsThePictureWithTheTextUnderIt) {
    // The folder and its contents are deleted when this object goes out of scope, so it has to
    // outlive each load from the file below.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folderPath(folder) + "/icon.png";
    // Width and height differ so that swapping them would show up in the icon size.
    ASSERT_TRUE(clicktesting::writePicture(file, 24, 12));
    struct Case {
        const char* form;
        // A common signature lets each row pick another setIcon overload while the loop body stays
        // the same.
        std::function<void(GButton&)> apply;
        bool iconSizeFromPicture;
    };
    // Pixmaps are built inside onGui because the toolkit expects them to be made on the GUI
    // thread; the finished value is then handed to the setter from the program thread.
    const Case cases[] = {
        {"icon", [](GButton& b) { b.setIcon(guitest::onGui([] { return QIcon(QPixmap(24, 12)); })); }, true},
        {"pixmap", [](GButton& b) { b.setIcon(guitest::onGui([] { return QPixmap(24, 12); })); }, true},
        {"file", [&](GButton& b) { b.setIcon(file, true); }, true},
        {"file, size not retained", [&](GButton& b) { b.setIcon(file, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        GButton button("OK");
        // Read before the picture is set, since this is the size the last row must still have
        // afterwards.
        const QSize defaultIconSize = toolkitIconSize(button);
        // Were the default already 24 by 12, the rows that take over the picture's size could not
        // be told from the one that does not.
        ASSERT_NE(defaultIconSize, QSize(24, 12));
        // Starts from another position, so that finding the text under the picture later proves
        // the picture call moved it.
        button.setTextPosition(GInteractor::TEXT_BESIDE_ICON);
        c.apply(button);
        EXPECT_TRUE(hasToolkitIcon(button));
        EXPECT_EQ(button.getTextPosition(), GInteractor::TEXT_UNDER_ICON);
        EXPECT_EQ(toolkitStyle(button), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(toolkitIconSize(button), c.iconSizeFromPicture ? QSize(24, 12) : defaultIconSize);
        EXPECT_EQ(button.getText(), "OK");
    }
}

TEST(GButton, ConstructorsTakeTheirPictureInAnyForm) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folderPath(folder) + "/icon.png";
    ASSERT_TRUE(clicktesting::writePicture(file, 20, 10));
    GButton fromFile("A", file);
    EXPECT_EQ(fromFile.getIcon(), file);
    EXPECT_EQ(toolkitIconSize(fromFile), QSize(20, 10));
    GButton fromPixmap("B", guitest::onGui([] { return QPixmap(20, 10); }));
    EXPECT_EQ(toolkitIconSize(fromPixmap), QSize(20, 10));
    GButton fromIcon("C", guitest::onGui([] { return QIcon(QPixmap(20, 10)); }));
    for (const GButton* button : {&fromFile, &fromPixmap, &fromIcon}) {
        EXPECT_TRUE(hasToolkitIcon(*button));
        EXPECT_EQ(button->getTextPosition(), GInteractor::TEXT_UNDER_ICON);
        // No action command was given, so each button answers with its own text: "A", "B" and "C".
        EXPECT_EQ(button->getActionCommand(), button->getText());
        EXPECT_FALSE(button->isVisible());
    }
}

// A name that is no regular file is recorded but loads nothing: a missing file, a folder, or a named pipe,
// which a picture loader would wait on forever.
TEST(GButton, IconNamesThatAreNoRegularFileAreRecordedButShowNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string picture = folderPath(folder) + "/icon.png";
    ASSERT_TRUE(clicktesting::writePicture(picture, 24, 12));
    const std::string pipe = folderPath(folder) + "/pipe.png";
    // The pipe has no writer, so opening it for reading in the ordinary way would block and hang
    // the test. Its .png ending means the name alone does not give it away.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name :
         {folderPath(folder) + "/missing.png", folderPath(folder), pipe, std::string()}) {
        SCOPED_TRACE(name);
        // Begins with a loaded picture, so that a refused name can be seen to leave it in place
        // and not clear it.
        GButton button("OK", picture);
        // A successful load would move the text back under the picture. Finding it still beside
        // shows that the refused name stopped the whole update, apart from the recorded name.
        button.setTextPosition(GInteractor::TEXT_BESIDE_ICON);
        button.setIcon(name, true);
        EXPECT_EQ(button.getIcon(), name);
        EXPECT_TRUE(hasToolkitIcon(button));  // the earlier picture stays
        EXPECT_EQ(toolkitIconSize(button), QSize(24, 12));
        EXPECT_EQ(button.getTextPosition(), GInteractor::TEXT_BESIDE_ICON);
    }
}

TEST(GButton, AcceleratorTakesHyphenOrPlusAndAnswersThePortableText) {
    struct Case {
        const char* given;
        const char* portable;
    };
    const Case cases[] = {
        {"Ctrl-S", "Ctrl+S"}, {"Ctrl+Shift-X", "Ctrl+Shift+X"}, {"Alt-F4", "Alt+F4"}, {"", ""}};
    GButton button("Save");
    EXPECT_EQ(button.getAccelerator(), "");
    // One button serves all rows, so each shortcut must replace the one before, and the last,
    // empty row must clear Alt+F4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        button.setAccelerator(c.given);
        EXPECT_EQ(button.getAccelerator(), c.portable);
        // The toolkit's own shortcut is checked as well as the getter. Portable text is the same
        // on each platform, while native text may use other key names or symbols.
        EXPECT_EQ(
            guitest::onGui([&] {
                return toolButton(button)->shortcut().toString(QKeySequence::PortableText).toStdString();
            }),
            c.portable);
    }
}

TEST(GButton, ClickFiresOneActionEventWithTheActionCommandOnTheGuiThread) {
    GContainer window;
    testwindows::showAsWindow(window);
    GButton button("OK");
    window.add(button);
    clicktesting::EventRecorder recorder;
    button.setActionListener(recorder.listener());
    // Set after the listener is attached: the events must carry "confirm" and not the "OK" that
    // applied when the listener was registered.
    button.setActionCommand("confirm");
    const QPoint middle = middleOf(button);
    // The two clicks go out as separate calls and must give one event each, so the listener also
    // has to survive its first call.
    guitest::onGui([&] { clicktesting::click(button.getWidget(), middle); });
    guitest::onGui([&] { clicktesting::click(button.getWidget(), middle); });
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& event : events) {
        EXPECT_EQ(event.eventClass, ACTION_EVENT);
        EXPECT_EQ(event.type, ACTION_PERFORMED);
        EXPECT_EQ(event.name, "click");
        EXPECT_EQ(event.actionCommand, "confirm");
        // Listeners run on the GUI thread and not on the program thread that registered them, so
        // data shared between the two needs a lock.
        EXPECT_TRUE(event.onGuiThread);
    }
    // A right-button press and release is no click of a push button.
    guitest::onGui([&] { clicktesting::click(button.getWidget(), middle, Qt::RightButton); });
    EXPECT_EQ(recorder.events().size(), 2u);
}

TEST(GButton, HiddenOrDestroyedButtonsFireNothing) {
    testwindows::Host host;
    clicktesting::EventRecorder recorder;
    auto button = std::make_unique<GButton>("OK", "", host.widget());
    button->setActionListener(recorder.listener());
    // A QPointer becomes null when its widget is deleted, which lets the test check below that the
    // widget outlived the button object.
    QPointer<QWidget> widget = button->getWidget();
    // No container lays this button out, so it gets a size by hand that covers the click point (5,
    // 5).
    guitest::onGui([&] { widget->resize(60, 30); });
    guitest::onGui([&] { clicktesting::click(widget, QPoint(5, 5)); });  // hidden: dropped
    EXPECT_TRUE(recorder.events().empty());
    guitest::onGui([&] { widget->show(); });  // as a container places it
    guitest::onGui([&] { clicktesting::click(widget, QPoint(5, 5)); });
    // The same click now counts, so the earlier silence was due to the button being hidden and not
    // to a missed position.
    EXPECT_EQ(recorder.events().size(), 1u);
    button.reset();
    // The toolkit button stays with its toolkit parent but no longer reaches the library.
    ASSERT_FALSE(widget.isNull());
    guitest::onGui([&] { clicktesting::click(widget, QPoint(5, 5)); });
    EXPECT_EQ(recorder.events().size(), 1u);
}

TEST(GButton, DoubleClickFiresDoubleClickAtTheSecondPressBesidesTheTwoClicks) {
    GContainer window;
    testwindows::showAsWindow(window);
    GButton button("OK");
    window.add(button);
    clicktesting::SignalCounter doubleClicked(button.getWidget(), SIGNAL(doubleClicked()));
    // A signal named as text is looked up at run time, so a misspelt one still compiles. Without
    // this check the count of 0 below would pass for a counter that was never connected.
    ASSERT_TRUE(doubleClicked.connected());
    clicktesting::EventRecorder recorder;
    button.setClickListener(recorder.listener());
    const QPoint middle = middleOf(button);

    // Without a "doubleclick" listener (and no mouse class in the event mask) nothing of it is built.
    guitest::onGui([&] { clicktesting::doubleClick(button.getWidget(), middle); });
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"click", "click"}));
    EXPECT_EQ(doubleClicked.count(), 0);

    // One fresh recorder takes both kinds of event, which keeps their order relative to each other
    // and starts from an empty list.
    clicktesting::EventRecorder both;
    button.setClickListener(both.listener());
    button.setDoubleClickListener(both.listener());
    guitest::onGui([&] { clicktesting::doubleClick(button.getWidget(), middle); });
    // The first press and release give "click", the second press gives "doubleclick", and the
    // second release gives the last "click". A program listening to both therefore handles two
    // clicks around each double click.
    EXPECT_EQ(both.names(), (std::vector<std::string>{"click", "doubleclick", "click"}));
    // The counter runs through the whole test, so 1 means the earlier double click, made without a
    // listener, added nothing.
    EXPECT_EQ(doubleClicked.count(), 1);
    const auto events = both.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].eventClass, MOUSE_EVENT);
    EXPECT_EQ(events[1].type, MOUSE_DOUBLE_CLICKED);
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(events[1].x, middle.x());
    EXPECT_EQ(events[1].y, middle.y());
    EXPECT_EQ(events[1].actionCommand, "OK");
}
