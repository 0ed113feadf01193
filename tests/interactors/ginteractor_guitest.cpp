// The interactor base, through a minimal widget written by the widget rules. Test bodies run on the program
// thread, so every library call below goes through the hand-off to the GUI thread.
#include "ginteractor.h"

#include "errormessage.h"
#include "gfont.h"
#include "gwindow.h"
#include "guitest.h"
#include "testinteractor.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using testwindows::Host;

// The tests compare two views of one interactor: what its getters answer, and what the toolkit
// widget holds when read on the GUI thread through helpers like this one. Between them they cover
// identity, visibility, events, geometry, colours and lifetime. A test either sets through the
// interactor and reads the widget, or changes the widget directly and reads the interactor.
QRect toolkitGeometry(const GInteractor& interactor) {
    return guitest::onGui([&] { return interactor.getWidget()->geometry(); });
}

// A palette keeps separate colours for active, inactive and disabled widgets, so the caller has to
// say which group it means.
QColor toolkitColor(const GInteractor& interactor, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return guitest::onGui([&] { return interactor.getWidget()->palette().color(group, role); });
}

}  // namespace

// Only the step between two interactors made back to back is checked, since the absolute ids
// depend on how many were made before this test.
TEST(GInteractorIdentity, IdsCountUpByOneAndNamesDefaultToTypeAndId) {
    TestInteractor first;
    TestInteractor second;
    EXPECT_EQ(second.getID(), first.getID() + 1);
    EXPECT_EQ(first.getName(), "TestInteractor_" + std::to_string(first.getID()));
    EXPECT_EQ(guitest::onGui([&] { return first.getWidget()->objectName().toStdString(); }),
              "_Internal_QTestWidget_" + std::to_string(first.getID()));
    first.setName("okButton");
    EXPECT_EQ(first.getName(), "okButton");
    // An empty name does not stick: getName goes back to the default built from the type and the
    // id.
    first.setName("");
    EXPECT_EQ(first.getName(), first.getDefaultInteractorName());
}

// Four threads make 25 interactors each, so 100 ids are expected; one id handed out twice would
// leave the set with 99 or fewer.
TEST(GInteractorIdentity, IdsStayDistinctWhenMadeOnSeveralThreadsAtOnce) {
    const int threads = 4;
    const int perThread = 25;
    std::vector<std::vector<int>> ids(threads);
    std::vector<std::thread> makers;
    for (int t = 0; t < threads; t++) {
        makers.emplace_back([t, &ids]() {
            for (int i = 0; i < perThread; i++) {
                TestInteractor interactor;
                // Each thread appends only to its own inner list, and the outer vector has its
                // full size before the threads start, so the lists need no lock.
                ids[t].push_back(interactor.getID());
            }
        });
    }
    // All writers must have ended before the lists are read. This wait holds up the program thread
    // only, so the GUI thread can go on serving the makers.
    for (std::thread& maker : makers) {
        maker.join();
    }
    std::set<int> distinct;
    for (const std::vector<int>& list : ids) {
        distinct.insert(list.begin(), list.end());
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(threads * perThread));
}

TEST(GInteractorIdentity, ActionCommandIconAndTheBaseDefaults) {
    TestInteractor interactor;
    EXPECT_EQ(interactor.getActionEventType(), "click");
    EXPECT_EQ(interactor.getActionCommand(), "");
    interactor.setActionCommand("save");
    EXPECT_EQ(interactor.getActionCommand(), "save");
    EXPECT_EQ(interactor.getAccelerator(), "");
    // The base takes an accelerator without keeping it, so the getter still answers with an empty
    // text.
    interactor.setAccelerator("Ctrl+S");
    EXPECT_EQ(interactor.getAccelerator(), "");
    EXPECT_EQ(interactor.getMnemonic(), '?');
    interactor.setIcon("f.png", true);
    EXPECT_EQ(interactor.getIcon(), "f.png");
}

TEST(GInteractorIdentity, NormalizeAcceleratorTurnsOnlyModifierHyphensIntoPlus) {
    struct Case {
        const char* text;
        const char* want;
    };
    // A hyphen becomes a plus only straight after a modifier name. In "Alt-F4-x" the first hyphen
    // follows Alt and changes, while the second follows F4 and stays. In "Ctrl--" the second
    // hyphen is the key itself, giving "Ctrl+-".
    const Case cases[] = {
        {"Ctrl-Shift-S", "Ctrl+Shift+S"},     {"Alt-F4-x", "Alt+F4-x"}, {"Ctrl--", "Ctrl+-"},
        {"Meta-Command-Q", "Meta+Command+Q"}, {"F-1", "F-1"},           {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GInteractor::normalizeAccelerator(c.text), c.want);
    }
}

// A toolkit widget without a parent would open as a window of its own when shown, so the request
// to show it has no effect here, and no error is raised.
TEST(GInteractorVisibility, StartsHiddenAndCannotBeShownOutsideAContainer) {
    TestInteractor interactor;
    EXPECT_FALSE(interactor.isVisible());
    interactor.setVisible(true);
    EXPECT_FALSE(interactor.isVisible());
    EXPECT_FALSE(guitest::onGui([&] { return interactor.getWidget()->isVisible(); }));
}

TEST(GInteractorVisibility, LeavingItsContainerTakesTheWidgetOutOfItsWindowAndHidesIt) {
    Host host;
    TestInteractor interactor(host.widget());
    guitest::onGui([&] { interactor.getWidget()->show(); });  // as a container would place it
    EXPECT_TRUE(interactor.isVisible());
    interactor.setContainer(nullptr);
    EXPECT_FALSE(interactor.isVisible());
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->parentWidget(); }), nullptr);
}

TEST(GInteractorEvents, EventsOfAHiddenWidgetAreDropped) {
    Host host;
    TestInteractor interactor(host.widget());
    interactor.setActionCommand("go");
    std::vector<std::string> heard;
    // The listener fills the list on the GUI thread and the test reads it on the program thread.
    // Each onGui call returns only after its work is done, so the two do not overlap.
    interactor.setActionListener([&heard](GEvent event) { heard.push_back(event.getActionCommand()); });

    guitest::onGui([&] { interactor.testWidget()->notifyClicked(); });  // hidden: dropped
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(interactor.eventsEnabled());

    guitest::onGui([&] { interactor.getWidget()->show(); });
    guitest::onGui([&] { interactor.testWidget()->notifyClicked(); });
    EXPECT_EQ(heard, std::vector<std::string>{"go"});

    // Hiding through the interactor closes the gate again: the third click is dropped and the
    // count stays at the one event heard while visible.
    interactor.setVisible(false);
    guitest::onGui([&] { interactor.testWidget()->notifyClicked(); });
    EXPECT_EQ(heard.size(), 1u);
}

TEST(GInteractorEvents, ListenerShortcutsRegisterEveryNameOfTheirKind) {
    TestInteractor interactor;
    interactor.setClickListener([] {});
    interactor.setMouseListener([](GEvent) {});
    for (const char* name : {"click", "mousedrag", "mouseenter", "mouseexit", "mousemove", "mousepress",
                             "mouserelease", "mousewheeldown", "mousewheelup"}) {
        EXPECT_TRUE(interactor.hasEventListener(name)) << name;
    }
    // "click" belongs to the mouse names as well, so removing the mouse listener also takes away
    // the click listener that was set on its own above.
    interactor.removeMouseListener();
    EXPECT_FALSE(interactor.hasEventListener("click"));
    interactor.setKeyListener([] {});
    EXPECT_TRUE(interactor.hasEventListener("keytype"));
    interactor.removeKeyListener();
    EXPECT_FALSE(interactor.hasEventListener("keypress"));
    interactor.setDoubleClickListener([] {});
    EXPECT_TRUE(interactor.hasEventListener("doubleclick"));
}

TEST(GInteractorGeometry, SettersTruncateAndKeepWhatTheyDoNotSet) {
    Host host;
    TestInteractor interactor(host.widget());
    // Fractions are cut off, not rounded: 10.9 becomes 10 and 100.9 becomes 100.
    interactor.setBounds(10.9, 20.9, 100.9, 50.9);
    EXPECT_EQ(toolkitGeometry(interactor), QRect(10, 20, 100, 50));
    EXPECT_EQ(interactor.getBounds(), GRectangle(10, 20, 100, 50));
    // Sizing moves the widget's own limits too: its maximum equals the new size here, and its
    // minimum does after setSize below.
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->maximumSize(); }), QSize(100, 50));

    interactor.setLocation(30, 40);
    EXPECT_EQ(interactor.getBounds(), GRectangle(30, 40, 100, 50));
    interactor.setSize(60, 70);
    EXPECT_EQ(interactor.getBounds(), GRectangle(30, 40, 60, 70));
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->minimumSize(); }), QSize(60, 70));
    interactor.setX(5);
    interactor.setY(6);
    EXPECT_EQ(interactor.getLocation(), GPoint(5, 6));
    EXPECT_EQ(toolkitGeometry(interactor), QRect(5, 6, 60, 70));

    // Points are relative to the interactor's own corner, and the far edge is outside: with a
    // width of 60, 59.5 is in and 60 is out. The test at -0.5 shows that the value is compared
    // before any truncation, which would turn it into 0.
    EXPECT_TRUE(interactor.inBounds(0, 0));
    EXPECT_TRUE(interactor.inBounds(59.5, 69.5));
    EXPECT_FALSE(interactor.inBounds(60, 0));
    EXPECT_FALSE(interactor.inBounds(-1, 0));
    EXPECT_FALSE(interactor.inBounds(0.0, -0.5));
}

TEST(GInteractorGeometry, GettersFollowChangesTheToolkitMakesItself) {
    Host host;
    TestInteractor interactor(host.widget());
    // These changes bypass the interactor's setters. Qt gives a hidden widget its move and resize
    // events only once it is shown, so showing it first makes them arrive inside this call.
    guitest::onGui([&] {
        interactor.getWidget()->show();
        interactor.getWidget()->setGeometry(7, 8, 90, 45);
    });
    EXPECT_EQ(interactor.getBounds(), GRectangle(7, 8, 90, 45));
    guitest::onGui([&] { interactor.getWidget()->setEnabled(false); });
    EXPECT_FALSE(interactor.isEnabled());
}

TEST(GInteractorGeometry, ARefusedSizeRaisesOnTheCallersThreadAndChangesNothing) {
    Host host;
    TestInteractor interactor(host.widget());
    interactor.setBounds(1, 2, 30, 40);
    struct Case {
        std::function<void()> call;
        const char* operation;
        const char* valueName;
    };
    // Width is checked before height, so a size of -2 by -2 names the width. A preferred width is
    // reported under setPreferredSize, while setHeight is reported under its own name. NaN is
    // refused like a negative number.
    const Case cases[] = {
        {[&] { interactor.setSize(-1, 5); }, "GInteractor::setSize", "width"},
        {[&] { interactor.setSize(5, -1); }, "GInteractor::setSize", "height"},
        {[&] { interactor.setSize(GDimension(-2, -2)); }, "GInteractor::setSize", "width"},
        {[&] { interactor.setHeight(-3); }, "GInteractor::setHeight", "height"},
        {[&] { interactor.setMinimumSize(-1, 0); }, "GInteractor::setMinimumSize", "width"},
        {[&] { interactor.setPreferredSize(1, -1); }, "GInteractor::setPreferredSize", "height"},
        {[&] { interactor.setPreferredWidth(std::nan("")); }, "GInteractor::setPreferredSize", "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string message = messageOf(c.call);
        EXPECT_NE(message.find(c.operation), std::string::npos) << message;
        EXPECT_NE(message.find(c.valueName), std::string::npos) << message;
    }
    // No refused call left a trace: the bounds are those set at the start, and the minimum is
    // still the -1 by -1 that stands for none recorded.
    EXPECT_EQ(toolkitGeometry(interactor), QRect(1, 2, 30, 40));
    EXPECT_EQ(interactor.getMinimumSize(), GDimension(-1, -1));
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(40, 20));  // still the toolkit's own hint
    EXPECT_EQ(messageOf([&] { interactor.setWidth(-3); }), "<no error>");
}

TEST(GInteractorSizes, PreferredAndMinimumSizesAreRecordedNotImposed) {
    TestInteractor interactor;
    const QSize ownHint = guitest::onGui([&] { return interactor.getWidget()->sizeHint(); });
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(ownHint.width(), ownHint.height()));
    EXPECT_EQ(interactor.getMinimumSize(), GDimension(-1, -1));

    interactor.setPreferredWidth(77);  // keeps the hint's height, and records both parts from now on
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(77, ownHint.height()));

    interactor.setPreferredSize(120.7, 30.2);
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(120, 30));
    // The preferred size does reach this widget, as its size hint. The minimum size further down
    // does not reach the widget's own minimum.
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->sizeHint(); }), QSize(120, 30));

    interactor.setPreferredSize(GDimension(-1, 50));  // unchecked; counts as no recorded size
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(ownHint.width(), ownHint.height()));

    // Taken before the call, to show that the recorded minimum of 50 by 20 leaves the toolkit's
    // own minimum as it was.
    const QSize toolkitMinimum = guitest::onGui([&] { return interactor.getWidget()->minimumSize(); });
    interactor.setMinimumSize(50.8, 20.2);
    EXPECT_EQ(interactor.getMinimumSize(), GDimension(50, 20));
    EXPECT_EQ(interactor.getMinimumWidth(), 50);
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->minimumSize(); }), toolkitMinimum);
}

TEST(GInteractorColors, BackgroundKeepsAlphaOnlyFromEightDigitTexts) {
    TestInteractor interactor;
    // The first two of the eight digits are the alpha, so 80 gives an alpha of 0x80 and the rest
    // gives red.
    interactor.setBackground("#80ff0000");
    EXPECT_EQ(toolkitColor(interactor, QPalette::Active, QPalette::Window), QColor(255, 0, 0, 0x80));
    EXPECT_TRUE(guitest::onGui([&] { return interactor.getWidget()->autoFillBackground(); }));

    interactor.setBackground(0x00ff0000);  // the top byte is ignored: opaque
    // All three groups have to change together, or the widget would show its old background when
    // disabled or in an inactive window.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(toolkitColor(interactor, group, QPalette::Window), QColor(255, 0, 0, 255));
    }
    EXPECT_EQ(interactor.getBackgroundInt(), 0xff0000);
    EXPECT_EQ(interactor.getBackground(), "red");  // a colour with a name answers with it
}

// setColor and setForeground write the same value, so each is read back through the other's
// getter. The background fill stays off, so setting a text colour does not make the widget paint
// over what lies behind it.
TEST(GInteractorColors, ForegroundAndColorAreOneAndFillNoBackground) {
    TestInteractor interactor;
    interactor.setColor("#00ff00");
    EXPECT_EQ(interactor.getForegroundInt(), 0x00ff00);
    interactor.setForeground(0x0000ff);
    EXPECT_EQ(interactor.getColorInt(), 0x0000ff);
    EXPECT_EQ(toolkitColor(interactor, QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(guitest::onGui([&] { return interactor.getWidget()->autoFillBackground(); }));
}

// An unknown name and a malformed number raise different messages. The text is rejected before the
// palette is touched, so the background set first is still there after the failures.
TEST(GInteractorColors, AnUndefinedColourRaisesAndChangesNothing) {
    TestInteractor interactor;
    interactor.setBackground(0x123456);
    EXPECT_NE(messageOf([&] { interactor.setBackground("notacolor"); }).find("Undefined color"),
              std::string::npos);
    EXPECT_NE(messageOf([&] { interactor.setForeground("#12zz"); }).find("Illegal color"), std::string::npos);
    EXPECT_EQ(toolkitColor(interactor, QPalette::Active, QPalette::Window), QColor(0x12, 0x34, 0x56));
}

TEST(GInteractorState, FontTooltipAndEnabledReachTheToolkitWidget) {
    TestInteractor interactor;
    interactor.setFont("Monospace-bold-17");
    // The expected text comes from the widget's own font rather than from a literal; only the size
    // of 17 is fixed.
    EXPECT_EQ(interactor.getFont(),
              guitest::onGui([&] { return GFont::toFontString(interactor.getWidget()->font()); }));
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->font().pointSize(); }), 17);
    // The two bytes C3 A9 are one accented letter in UTF-8, so this fails if the text is converted
    // byte by byte on its way in or out.
    interactor.setTooltip("h\xC3\xA9llo");
    EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->toolTip().toStdString(); }),
              "h\xC3\xA9llo");
    EXPECT_TRUE(interactor.isEnabled());
    interactor.setEnabled(false);
    EXPECT_FALSE(interactor.isEnabled());
    EXPECT_FALSE(guitest::onGui([&] { return interactor.getWidget()->isEnabled(); }));
}

TEST(GInteractorThreads, GettersDoNotWaitForABusyGuiThread) {
    TestInteractor interactor;
    interactor.setBounds(3, 4, 50, 60);
    std::atomic<bool> release{false};
    std::atomic<bool> guiBusy{false};
    // Holds the GUI thread in a loop until released. The deadline of 10 seconds ends the loop even
    // if the release never comes, so a getter that did wait would fail the test instead of hanging
    // it.
    GThread::runOnQtGuiThreadAsync([&]() {
        guiBusy = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!release && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        guiBusy = false;
    });
    // The getters prove nothing unless the GUI thread is already held, so the test waits until the
    // loop has really started.
    ASSERT_TRUE(guitest::waitUntil([&] { return guiBusy.load(); }));
    // Every getter answers while the GUI thread is still held.
    EXPECT_EQ(interactor.getBounds(), GRectangle(3, 4, 50, 60));
    EXPECT_EQ(interactor.getPreferredSize(), GDimension(40, 20));
    EXPECT_FALSE(interactor.isVisible());
    EXPECT_TRUE(interactor.isEnabled());
    EXPECT_FALSE(interactor.getFont().empty());
    interactor.getBackgroundInt();
    // Still busy means that the getters answered during the hold and not after the loop ran into
    // its deadline.
    EXPECT_TRUE(guiBusy.load());
    release = true;
    // The loop uses this test's local variables by reference, so the test must not return before
    // the loop is over.
    EXPECT_TRUE(guitest::waitUntil([&] { return !guiBusy.load(); }));
}

TEST(GInteractorLifecycle, DestroyingDetachesTheToolkitSideAndFreesOnlyAnOrphanedWidget) {
    Host host;
    auto placed = std::make_unique<TestInteractor>(host.widget());
    // Kept as a plain pointer because the widget outlives its interactor: the host is its parent
    // and still holds it after the reset.
    _Internal_QTestWidget* placedWidget = placed->testWidget();
    placed->setClickListener([] {});
    placed.reset();
    // The widget's link back to its interactor is cleared on destruction; otherwise the click
    // below would reach a destroyed object.
    EXPECT_EQ(guitest::onGui([&] { return placedWidget->owner(); }), nullptr);
    guitest::onGui([&] { placedWidget->notifyClicked(); });  // detached: nothing to fire on
    EXPECT_EQ(guitest::onGui([&] { return placedWidget->parentWidget(); }), host.widget());

    // Without a parent nobody else would delete the widget, so the interactor does, and the
    // QPointer turns null.
    auto orphan = std::make_unique<TestInteractor>();
    QPointer<QWidget> orphanWidget = guitest::onGui([&] { return QPointer<QWidget>(orphan->getWidget()); });
    orphan.reset();
    EXPECT_TRUE(guitest::onGui([&] { return orphanWidget.isNull(); }));
}

TEST(GInteractorParent, AWidgetWithoutParentGoesIntoTheLastWindowWhileItExists) {
    // Compared with the last window rather than with null, so the check holds whether or not an
    // earlier test left one recorded.
    EXPECT_EQ(GInteractor::getInternalParent(nullptr), GWindow::getLastWindow());
    QWidget* window = guitest::onGui([] {
        auto* widget = new QWidget();
        GWindow::recordLastWindow(widget);
        return widget;
    });
    EXPECT_EQ(GInteractor::getInternalParent(nullptr), window);
    {
        // The inner scope ends the interactor while its window still exists. Deleting the window
        // first would delete the child widget along with it.
        TestInteractor interactor;
        EXPECT_EQ(guitest::onGui([&] { return interactor.getWidget()->parentWidget(); }), window);
    }
    Host host;
    // An explicit parent wins over the recorded window, which still exists at this point.
    EXPECT_EQ(GInteractor::getInternalParent(host.widget()), host.widget());
    // Deleting the window must also clear the record, or the next widget without a parent would be
    // placed into a window that is gone.
    guitest::onGui([&] { delete window; });
    EXPECT_EQ(GWindow::getLastWindow(), nullptr);
}
