// Labels: text, pictures and the warning for both, the mirror text shape that follows the label, and the
// click and double-click events. Test bodies run on the program thread; toolkit state is read on the GUI
// thread.
#include "glabel.h"

#include "clicktesting.h"
#include "errormessage.h"
#include "gcolor.h"
#include "gcontainer.h"
#include "gtext.h"
#include "guitest.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Each test checks a label from up to three sides: its own getters, the toolkit label reached
// through this cast, and the mirror text shape. Setters are called on the program thread, and the
// helpers read the toolkit's state on the GUI thread. Pictures are judged by their size and by
// what is written to standard error, and mouse events by recorders that keep names, buttons and
// positions in order.
QLabel* toolkitLabel(const GLabel& label) {
    return qobject_cast<QLabel*>(label.getWidget());
}

// This can differ from getText: while a picture is shown the toolkit label's text is empty, though
// the label still remembers its caption.
std::string toolkitText(const GLabel& label) {
    return guitest::onGui([&] { return toolkitLabel(label)->text().toStdString(); });
}

// The size of the picture the toolkit label shows; 0 by 0 when it shows none.
QSize toolkitPictureSize(const GLabel& label) {
    return guitest::onGui([&] { return toolkitLabel(label)->pixmap(Qt::ReturnByValue).size(); });
}

// What the call writes to the standard error stream.
std::string standardErrorOf(const std::function<void()>& call) {
    std::ostringstream captured;
    // The stream's buffer is shared by the whole process, so a warning written on the GUI thread
    // is caught as well, as long as the call waits for it.
    std::streambuf* original = std::cerr.rdbuf(captured.rdbuf());
    call();
    // Put back before the local stream goes away, or later error output would go to a destroyed
    // buffer.
    std::cerr.rdbuf(original);
    return captured.str();
}

// The mirror outlives its label (a canvas may still draw it); a test ends its use.
struct MirrorOwner {
    std::unique_ptr<GText> mirror;
    // Call this once the mirror exists; before that getGText answers null and there is nothing to
    // own.
    void take(GLabel& label) { mirror.reset(label.getGText()); }
};

// Compared as the whole output, newline included, so a warning printed twice fails too.
const std::string kBothWarning = "Warning: a GLabel cannot currently have both text and icon.\n";

}  // namespace

TEST(GLabel, StartsHiddenWithItsTextNoMirrorAndNoActionCommand) {
    GLabel label("Name:");
    EXPECT_EQ(label.getType(), "GLabel");
    EXPECT_EQ(label.getText(), "Name:");
    EXPECT_EQ(label.getLabel(), "Name:");
    EXPECT_EQ(toolkitText(label), "Name:");
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(label.hasGText());
    EXPECT_EQ(label.getGText(), nullptr);
    EXPECT_EQ(guitest::onGui([&] { return label.getWidget()->objectName().toStdString(); }),
              "_Internal_QLabel_" + std::to_string(label.getID()));

    // setLabel and setText change the same text, and neither fills in the action command.
    label.setLabel("Address:");
    EXPECT_EQ(label.getText(), "Address:");
    EXPECT_EQ(toolkitText(label), "Address:");
    EXPECT_EQ(label.getActionCommand(), "");
    // The label accepts the call but keeps its text beside the icon.
    label.setTextPosition(GInteractor::TEXT_UNDER_ICON);
    EXPECT_EQ(label.getTextPosition(), GInteractor::TEXT_BESIDE_ICON);

    EXPECT_FALSE(label.isWordWrap());
    label.setWordWrap(true);
    EXPECT_TRUE(label.isWordWrap());
    EXPECT_TRUE(guitest::onGui([&] { return toolkitLabel(label)->wordWrap(); }));
}

TEST(GLabel, SettingTheTextKeepsAHiddenLabelHidden) {
    GContainer window;
    testwindows::showAsWindow(window);
    GLabel label("one");
    window.add(label);
    EXPECT_TRUE(label.isVisible());
    window.remove(label);
    // Removal has hidden the label, and a new text must not bring it back, neither in its own flag
    // nor in the toolkit.
    label.setText("two");
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(guitest::onGui([&] { return label.getWidget()->isVisible(); }));
}

// Placing or sizing the label makes the mirror; keeping colours, fonts, text, bounds or visibility in step
// does not.
TEST(GLabel, OnlyPlacingOrSizingMakesTheMirror) {
    struct Case {
        const char* call;
        std::function<void(GLabel&)> apply;
        bool makesMirror;
    };
    // setBounds moves and sizes the label yet makes no mirror, unlike setLocation and setSize. It
    // only updates a mirror that already exists, as the next test shows.
    const Case cases[] = {
        {"setLocation", [](GLabel& l) { l.setLocation(10, 20); }, true},
        {"setX", [](GLabel& l) { l.setX(10); }, true},
        {"setY", [](GLabel& l) { l.setY(20); }, true},
        {"setSize", [](GLabel& l) { l.setSize(80, 30); }, true},
        {"setSize(GDimension)", [](GLabel& l) { l.setSize(GDimension(80, 30)); }, true},
        {"setWidth", [](GLabel& l) { l.setWidth(80); }, true},
        {"setHeight", [](GLabel& l) { l.setHeight(30); }, true},
        {"setBounds", [](GLabel& l) { l.setBounds(1, 2, 80, 30); }, false},
        {"setBounds(GRectangle)", [](GLabel& l) { l.setBounds(GRectangle(1, 2, 80, 30)); }, false},
        {"setColor", [](GLabel& l) { l.setColor("red"); }, false},
        {"setForeground", [](GLabel& l) { l.setForeground(0x00ff00); }, false},
        {"setFont", [](GLabel& l) { l.setFont("Serif-20"); }, false},
        {"setText", [](GLabel& l) { l.setText("other"); }, false},
        {"setVisible", [](GLabel& l) { l.setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Declared before the label so that it is destroyed after it: the label goes first, while
        // its mirror is still alive.
        MirrorOwner owner;
        GLabel label("hello");
        c.apply(label);
        owner.take(label);
        EXPECT_EQ(label.hasGText(), c.makesMirror);
        if (c.makesMirror) {
            EXPECT_EQ(owner.mirror->getText(), label.getText());
        }
    }
}

TEST(GLabel, MirrorStartsWithTheLabelsColourAndFontAndFollowsTheLabel) {
    MirrorOwner owner;
    GLabel label("hello");
    // Colour and font are set while there is no mirror yet, so the mirror can only have them by
    // copying them from the label when setLocation makes it.
    label.setColor("blue");
    label.setFont("Serif-bold-20");
    label.setLocation(10, 20);
    owner.take(label);
    GText* mirror = label.getGText();
    // Everything below goes through this pointer, so the test stops here if there is no mirror.
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->getText(), "hello");
    EXPECT_EQ(mirror->getLocation(), GPoint(10, 20));
    // Colours are compared as RGB numbers, so it does not matter whether the mirror holds a name
    // or a hex text.
    EXPECT_EQ(GColor::convertColorToRGB(mirror->getColor()), 0x0000ff);
    EXPECT_EQ(mirror->getFont(), label.getFont());
    EXPECT_EQ(mirror->getFont(), "Serif-bold-20");

    // The same mirror from then on, keeping what it was given.
    label.setSize(120, 40);
    EXPECT_EQ(label.getGText(), mirror);
    EXPECT_EQ(mirror->getLocation(), GPoint(10, 20));
    EXPECT_EQ(mirror->getSize(), GDimension(120, 40));

    label.setText("changed");
    EXPECT_EQ(mirror->getText(), "changed");
    EXPECT_EQ(label.getActionCommand(), "");
    label.setFont("Monospaced-italic-14");
    EXPECT_EQ(mirror->getFont(), "Monospaced-italic-14");
    EXPECT_EQ(mirror->getFont(), label.getFont());
    label.setColor(0xff0000);
    EXPECT_EQ(GColor::convertColorToRGB(mirror->getColor()), 0xff0000);
    label.setForeground("#00ff00");
    EXPECT_EQ(GColor::convertColorToRGB(mirror->getColor()), 0x00ff00);
    label.setBounds(5, 6, 70, 30);
    EXPECT_EQ(mirror->getLocation(), GPoint(5, 6));
    label.setVisible(false);
    EXPECT_FALSE(mirror->isVisible());
    // The mirror keeps its own visible flag and follows the request, not the outcome: it is shown
    // although the label has no container and stays hidden.
    label.setVisible(true);
    EXPECT_TRUE(mirror->isVisible());
    EXPECT_FALSE(label.isVisible());  // the label itself is in no container
}

TEST(GLabel, ARefusedSizeChangesNeitherTheMirrorNorTheLabel) {
    MirrorOwner owner;
    GLabel label("hello");
    label.setSize(50, 20);
    owner.take(label);
    GText* mirror = label.getGText();
    // The size is refused before either side changes, so the mirror and the label both stay at 50
    // by 20.
    EXPECT_NE(messageOf([&] { label.setSize(-1, 5); }).find("GInteractor::setSize"), std::string::npos);
    EXPECT_EQ(mirror->getSize(), GDimension(50, 20));
    EXPECT_EQ(label.getSize(), GDimension(50, 20));

    // A transformed mirror refuses a size; the label then keeps its own.
    mirror->rotate(45);
    // The refusal comes from the mirror this time, since 90 by 30 is a valid size for the label.
    // The label must not have changed by then, or the two would disagree.
    EXPECT_NE(messageOf([&] { label.setSize(90, 30); }).find("GObject::setSize: Object has been transformed"),
              std::string::npos);
    EXPECT_EQ(label.getSize(), GDimension(50, 20));
}

// A picture takes the text's place in the toolkit label; a label with a text says so on standard error.
TEST(GLabel, EachPictureFormShowsThePictureAndWarnsWhenThereIsAText) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/icon.png";
    // The sides differ, so a picture with width and height swapped would be noticed.
    ASSERT_TRUE(clicktesting::writePicture(file, 24, 12));
    struct Case {
        const char* form;
        std::function<void(GLabel&)> apply;
        QSize shown;
    };
    const Case cases[] = {
        {"file", [&](GLabel& l) { l.setIcon(file, true); }, QSize(24, 12)},
        {"file, size not retained", [&](GLabel& l) { l.setIcon(file, false); }, QSize(24, 12)},
        {"pixmap", [](GLabel& l) { l.setIcon(guitest::onGui([] { return QPixmap(24, 12); })); },
         QSize(24, 12)},
        {"icon with its own size",
         [](GLabel& l) { l.setIcon(guitest::onGui([] { return QIcon(QPixmap(24, 12)); })); }, QSize(24, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        GLabel withText("caption");
        EXPECT_EQ(standardErrorOf([&] { c.apply(withText); }), kBothWarning);
        EXPECT_EQ(toolkitPictureSize(withText), c.shown);
        EXPECT_EQ(toolkitText(withText), "");
        // The caption survives under the picture, so the label still knows its text while the
        // toolkit shows none.
        EXPECT_EQ(withText.getText(), "caption");

        // With no text there is no conflict, so the same calls stay silent.
        GLabel pictureOnly("");
        EXPECT_EQ(standardErrorOf([&] { c.apply(pictureOnly); }), "");
        EXPECT_EQ(toolkitPictureSize(pictureOnly), c.shown);
    }
    // The constructor takes a picture the same way, and setText brings the text back.
    std::unique_ptr<GLabel> label;
    EXPECT_EQ(standardErrorOf([&] { label = std::make_unique<GLabel>("caption", file); }), kBothWarning);
    EXPECT_EQ(label->getIcon(), file);
    EXPECT_EQ(toolkitPictureSize(*label), QSize(24, 12));
    // The text is the same as before, so setText must not skip an equal value: the toolkit label
    // has lost the caption to the picture and needs it back.
    label->setText("caption");
    EXPECT_EQ(toolkitText(*label), "caption");
    EXPECT_EQ(toolkitPictureSize(*label), QSize(0, 0));
}

TEST(GLabel, IconNamesThatAreNoRegularFileAreRecordedButChangeNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    // Opening a named pipe for reading can block until someone writes to it, so the kind of file
    // has to be checked before it is opened. The directory in the list below exists too, but is no
    // picture file.
    const std::string pipe = base + "/pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {base + "/missing.png", base, pipe, std::string()}) {
        SCOPED_TRACE(name);
        GLabel label("caption");
        EXPECT_EQ(standardErrorOf([&] { label.setIcon(name, true); }), "");
        // The name is kept even though nothing could be loaded, so getIcon alone does not tell
        // whether a picture is shown.
        EXPECT_EQ(label.getIcon(), name);
        EXPECT_EQ(toolkitText(label), "caption");
        EXPECT_EQ(toolkitPictureSize(label), QSize(0, 0));
    }
}

TEST(GLabel, LeftPressFiresClickWithButtonAndPositionAndOtherButtonsDoNot) {
    GContainer window;
    testwindows::showAsWindow(window);
    GLabel label("press me");
    window.add(label);
    clicktesting::SignalCounter clicked(label.getWidget(), SIGNAL(clicked()));
    // A signal given by its text is looked up only at run time. With a misspelt one the count
    // would stay 0, and the right-button check below would pass for the wrong reason.
    ASSERT_TRUE(clicked.connected());
    clicktesting::EventRecorder recorder;
    label.setClickListener(recorder.listener());
    label.setActionCommand("pressed");

    // The right button comes first, while nothing has been recorded, so any event in the list
    // would have to come from it.
    guitest::onGui([&] { clicktesting::click(label.getWidget(), QPoint(3, 4), Qt::RightButton); });
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(clicked.count(), 0);

    guitest::onGui([&] { clicktesting::click(label.getWidget(), QPoint(3, 4)); });
    EXPECT_EQ(clicked.count(), 1);
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventClass, ACTION_EVENT);
    EXPECT_EQ(events[0].type, ACTION_PERFORMED);
    EXPECT_EQ(events[0].name, "click");
    EXPECT_EQ(events[0].actionCommand, "pressed");
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[0].x, 3);
    EXPECT_EQ(events[0].y, 4);
    // Listeners run on the GUI thread, although this test registered its listener from the program
    // thread.
    EXPECT_TRUE(events[0].onGuiThread);
}

TEST(GLabel, DoubleClickFiresClickForBothPressesAndThenDoubleClick) {
    GContainer window;
    testwindows::showAsWindow(window);
    GLabel label("twice");
    window.add(label);
    clicktesting::SignalCounter doubleClicked(label.getWidget(), SIGNAL(doubleClicked()));
    clicktesting::EventRecorder recorder;
    label.setClickListener(recorder.listener());
    label.setDoubleClickListener(recorder.listener());

    guitest::onGui([&] { clicktesting::doubleClick(label.getWidget(), QPoint(2, 3)); });
    // The second press counts as a click of its own, so a listener on both events hears three in
    // all, with the double click last.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"click", "click", "doubleclick"}));
    EXPECT_EQ(doubleClicked.count(), 1);
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 3u);
    // A double click is a mouse event, while the single click above is an action event, so a
    // listener telling them apart by class sees two kinds.
    EXPECT_EQ(events[2].eventClass, MOUSE_EVENT);
    EXPECT_EQ(events[2].type, MOUSE_DOUBLE_CLICKED);
    EXPECT_EQ(events[2].x, 2);
    EXPECT_EQ(events[2].y, 3);

    // Any button counts for a double click, though only the left one presses.
    clicktesting::EventRecorder right;
    // The new recorder takes the place of the old one for both events, so it starts empty. The
    // right button fires no click for either press and leaves only the double click, with button
    // number 2.
    label.setClickListener(right.listener());
    label.setDoubleClickListener(right.listener());
    guitest::onGui([&] { clicktesting::doubleClick(label.getWidget(), QPoint(2, 3), Qt::RightButton); });
    EXPECT_EQ(right.names(), (std::vector<std::string>{"doubleclick"}));
    EXPECT_EQ(right.events()[0].button, 2);
}
