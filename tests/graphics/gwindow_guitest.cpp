// The window: construction, the last-window record, close operations (the exiting one in a child copy of
// this executable), window events, geometry from the platform's screen, title and icon, regions, the
// palette-based dark mode, and the canvas in the centre with the drawing, shapes, files and listeners that
// go to it.

#include "childprocess.h"
#include "errormessage.h"
#include "gcanvas.h"
#include "gcontainer.h"
#include "ggenericinteractor.h"
#include "glabel.h"
#include "gobjects.h"
#include "gtext.h"
#include "guitest.h"
#include "gwindow.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The names of the window events a window fires, in order; filled on the GUI thread.
class EventLog {
public:
    // The listener keeps a pointer to this log, so the log must stay alive and in place for as
    // long as the window can still fire. Events arrive on the GUI thread while the test reads on
    // its own, hence the lock.
    explicit EventLog(GWindow& window) {
        window.setWindowListener([this](GEvent event) {
            std::lock_guard<std::mutex> lock(_mutex);
            _names.push_back(event.getName());
        });
    }
    // Swapping with an empty vector hands over the names and clears the log in one locked step, so
    // the next call returns just what was fired since this one.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> names;
        names.swap(_names);
        return names;
    }
    // Leaves the names in place, unlike take, so it can be polled repeatedly while an event is
    // still on its way.
    bool has(const std::string& name) {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& seen : _names) {
            if (seen == name) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _names;
};

// A fixed-size toolkit label as an interactor, made on the GUI thread.
std::unique_ptr<GGenericInteractor<QLabel>> fixedLabel(int width, int height) {
    // Widgets must be made on the GUI thread, and onGui passes the lambda's result back, so the
    // pointer from this call can be wrapped in the next. The fixed size keeps a layout from
    // stretching or shrinking the label, which lets the tests compare region sizes with these
    // numbers.
    QLabel* label = guitest::onGui([width, height] {
        auto* made = new QLabel("x");
        made->setFixedSize(width, height);
        return made;
    });
    return guitest::onGui([label] { return std::make_unique<GGenericInteractor<QLabel>>(label); });
}

// Tests also call this from inside another onGui call, so it relies on onGui working when it is
// already on the GUI thread.
QScreen* screen() {
    return guitest::onGui([] { return QGuiApplication::primaryScreen(); });
}

}  // namespace

TEST(GWindowConstruction, SizesAndVisibilityAsAskedWithZeroMeaningTheDefault) {
    struct Case {
        double width, height;
        bool visible;
        int wantWidth, wantHeight;
    };
    // Sizes are cut to whole pixels before zero is taken as the default: 0.9 becomes 0 and so 500,
    // 0.5 becomes 0 and so 300, while 321.7 becomes 321. The two numbers default independently of
    // each other.
    const Case cases[] = {{0, 0, true, 500, 300}, {0.9, 200, false, 500, 200}, {321.7, 0.5, true, 321, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        GWindow window(c.width, c.height, c.visible);
        EXPECT_EQ(window.getCanvasSize().toString(), GDimension(c.wantWidth, c.wantHeight).toString());
        EXPECT_EQ(window.isVisible(), c.visible);
        EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->isVisible(); }), c.visible);
        EXPECT_EQ(window.getType(), "GWindow");
        EXPECT_EQ(window.getCloseOperation(), GWindow::CLOSE_DISPOSE);
        EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->objectName().toStdString(); }),
                  "_Internal_QMainWindow");
        // Destroying a GWindow leaves its toolkit window on screen, so a shown one is closed first
        // to keep it out of later cases.
        window.close();
    }
    // The newest window was destroyed at the end of the loop, so the record is expected to be null
    // here. The refused width must leave it that way, which means the check comes before the
    // toolkit window is built.
    QWidget* before = GWindow::getLastWindow();
    EXPECT_EQ(messageOf([] { GWindow window(-1, 10); }),
              "GWindow::constructor: width must be non-negative but was -1.000000");
    EXPECT_EQ(GWindow::getLastWindow(), before);  // no toolkit window was made
}

TEST(GWindowConstruction, TheFiveNumberFormShowsThenMoves) {
    // The first two numbers are the position and the next two the size. The exact coordinates
    // checked below need a platform that places the window where it is asked to.
    GWindow window(40, 50, 300, 200, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.getX(), 40);
    EXPECT_EQ(window.getY(), 50);
    window.close();
}

TEST(GWindowLastWindow, IsTheNewestAndDoesNotFallBackOnceItIsDestroyed) {
    GWindow older(100, 100);
    auto newer = std::make_unique<GWindow>(100, 100);
    // Fetched now because the wrapper can no longer be asked for it after the reset below.
    QWidget* newerToolkitWindow = newer->getWidget();
    EXPECT_EQ(GWindow::getLastWindow(), newerToolkitWindow);
    EventLog log(*newer);
    newer.reset();
    // The record holds one window rather than a stack: losing the newest gives null although the
    // older one is still open.
    EXPECT_EQ(GWindow::getLastWindow(), nullptr);
    // The toolkit window stays as it was, and its close button closes it without any event.
    EXPECT_TRUE(guitest::onGui([&] { return newerToolkitWindow->isVisible(); }));
    EXPECT_TRUE(guitest::onGui([&] { return newerToolkitWindow->close(); }));
    EXPECT_FALSE(guitest::onGui([&] { return newerToolkitWindow->isVisible(); }));
    // The wrapper left its toolkit window behind when it was destroyed, so the test has to delete
    // it, on the thread that widgets belong to.
    guitest::onGui([&] { delete newerToolkitWindow; });
    older.close();
}

TEST(GWindowClose, EachOperationFiresItsEventsAndLeavesTheWindowOpenOrHidden) {
    struct Case {
        int operation;
        std::vector<std::string> events;
        bool visibleAfter;
    };
    const Case cases[] = {
        {0, {"closing"}, true},
        {1, {"closing", "close"}, false},
        {2, {"closing", "close"}, false},
        {7, {"closing", "close"}, false},  // any other value hides, as 1 and 2 do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        GWindow window(200, 100);
        // The cast lets 7 through, which is not one of the named operations, to reach the fallback
        // case.
        window.setCloseOperation(static_cast<GWindow::CloseOperation>(c.operation));
        EXPECT_EQ(window.getCloseOperation(), c.operation);
        bool visibleDuringClose = false;
        EventLog log(window);
        // This has to come after the log is attached, since the later listener for a name replaces
        // the earlier one. It records whether the window is still showing when "close" fires,
        // which proves that the event comes before the hiding.
        window.setEventListener("close", [&]() { visibleDuringClose = window.isVisible(); });
        window.close();
        std::vector<std::string> events = log.take();
        // For operation 1 the log holds just "closing", and adding "close" gives the expected
        // pair. Operation 0 never reaches "close", so nothing is added and visibleDuringClose
        // stays false.
        if (c.operation != 0) {
            events.push_back("close");  // the replaced listener above took it
            EXPECT_TRUE(visibleDuringClose);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(window.isVisible(), c.visibleAfter);
        // A closed window can be shown again, even after the dispose operation, because closing
        // hides it and does not destroy it.
        window.setVisible(true);
        EXPECT_TRUE(window.isVisible());
        // With operation 0 the window would refuse to close and stay on screen, so the operation
        // is switched before the final close.
        window.setCloseOperation(GWindow::CLOSE_HIDE);
        window.close();
    }
}

TEST(GWindowClose, ExitOnCloseSwitchesOnlyTheExitingOperation) {
    GWindow window(100, 100, false);
    // Turning exiting off changes nothing unless the operation is the exiting one, so the initial
    // dispose operation survives.
    window.setExitOnClose(false);
    EXPECT_EQ(window.getCloseOperation(), GWindow::CLOSE_DISPOSE);
    window.setExitOnClose(true);
    EXPECT_EQ(window.getCloseOperation(), GWindow::CLOSE_EXIT);
    EXPECT_TRUE(guitest::onGui([&] { return window.getWidget()->testAttribute(Qt::WA_QuitOnClose); }));
    // Coming back from the exiting operation gives hide, not the dispose operation the window
    // started with. The toolkit's quit-on-close attribute goes on and off together with the
    // operation.
    window.setExitOnClose(false);
    EXPECT_EQ(window.getCloseOperation(), GWindow::CLOSE_HIDE);
    EXPECT_FALSE(guitest::onGui([&] { return window.getWidget()->testAttribute(Qt::WA_QuitOnClose); }));
}

// Run by the test below in a child copy of this executable: closes an exiting window the way it is told.
TEST(GWindowExitChild, DISABLED_ClosesAnExitingWindow) {
    // The DISABLED_ prefix keeps this test out of a normal run, where it would end the whole
    // process. The child must be started so that disabled tests run too.
    GWindow window(200, 100);
    window.setExitOnClose(true);
    EventLog log(window);
    // An unset variable gives null, which must not be turned into a string. That case, like any
    // value other than "user", closes through the window's own method.
    const char* how = std::getenv("VELTRAM_WINDOW_CLOSE_BY");
    if (how != nullptr && std::string(how) == "user") {
        // What the window's close button does: a close request from the toolkit.
        guitest::onGui([&] { window.getWidget()->close(); });
    } else {
        window.close();
    }
    // Reached only if the close request returns. The failure makes the child's exit code non-zero,
    // and the parent also searches the output for these words.
    ADD_FAILURE() << "still running after the close request";
}

TEST(GWindowClose, TheExitingOperationEndsTheProcessWithTheWindowCloseNotice) {
    for (const char* how : {"program", "user"}) {
        SCOPED_TRACE(how);
        // The child exits in the middle of a test with its window still allocated, so leak
        // detection is turned off. A leak report would change the exit code that is checked below.
        const ChildOutcome outcome = ChildProcess::thisTestExecutable("GWindowExitChild.*")
                                         .set("VELTRAM_WINDOW_CLOSE_BY", how)
                                         .set("ASAN_OPTIONS", "detect_leaks=0")
                                         .run();
        // An exit code of 0 is not enough alone, since a filter that matches no test also gives 0.
        // The notice in the output shows that the window really was closed.
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_NE(outcome.out.find("\n\n[Program exiting due to window close event]\n"), std::string::npos)
            << outcome.out;
        EXPECT_EQ(outcome.out.find("still running"), std::string::npos) << outcome.out;
    }
}

TEST(GWindowEvents, StateChangesFireMaximizeMinimizeAndRestoreByTheirRules) {
    GWindow window(200, 100);
    EventLog log(window);
    struct Step {
        Qt::WindowStates state;
        std::vector<std::string> want;
    };
    // The steps run in order on one window, and each expectation depends on the state before it.
    // "maximize" fires when the maximised flag is newly set: going from plain minimised to
    // maximised sets it and fires, while going from minimised with the flag kept to maximised
    // fires nothing. "restore" needs both flags to be gone.
    const Step steps[] = {
        {Qt::WindowMaximized, {"maximize"}},
        {Qt::WindowMinimized, {"minimize"}},  // also from maximised
        {Qt::WindowNoState, {"restore"}},
        {Qt::WindowMinimized, {"minimize"}},
        {Qt::WindowMaximized, {"maximize"}},  // straight from minimised
        {Qt::WindowMinimized | Qt::WindowMaximized, {"minimize"}},
        {Qt::WindowMaximized, {}},  // coming back maximised from minimised
        {Qt::WindowNoState, {"restore"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.state));
        // The platform reports the new state through its own queue of window events; delivering that
        // queue in the same turn keeps one step's reports from arriving during the next step.
        guitest::onGui([&] {
            window.getWidget()->setWindowState(step.state);
            QCoreApplication::processEvents();
        });
        std::vector<std::string> events = log.take();
        // State changes also alter the size, and the number and place of the resize events are not
        // part of the rule under test. A log of "maximize", "resize" is reduced to "maximize"
        // before comparing.
        events.erase(std::remove(events.begin(), events.end(), "resize"), events.end());
        EXPECT_EQ(events, step.want);
    }
    // The last step left the window in its normal state, so the window's own methods start from
    // there.
    window.maximize();
    EXPECT_TRUE(window.isMaximized());
    window.minimize();
    EXPECT_TRUE(window.isMinimized());
    window.restore();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(window.isMinimized());
    window.close();
}

TEST(GWindowEvents, AHiddenWindowFiresNoResizeUntilShown) {
    GWindow window(200, 100, false);
    EventLog log(window);
    window.setSize(260, 120);
    window.setVisible(true);
    // Empties the log so that the wait below cannot be satisfied by a resize recorded before this
    // point.
    log.take();
    window.setSize(280, 140);
    // The resize event may arrive after setSize has returned, so the test polls for it instead of
    // reading the log once.
    EXPECT_TRUE(guitest::waitUntil([&] { return log.has("resize"); }));
    window.removeWindowListener();
    // "open" stands in for the names the window listener was registered under; removing that
    // listener must take it away too.
    EXPECT_FALSE(window.hasEventListener("open"));
    window.close();
}

TEST(GWindowGeometry, SizesAreWholePixelsAndAFixedWindowKeepsItsSize) {
    GWindow window(200, 100);
    // Fractions are dropped, not rounded, so 300.9 gives 300. Bounds are half-open: x runs from 0
    // to 299, which makes 299 inside and 300 outside.
    window.setSize(300.9, 200.2);
    EXPECT_EQ(window.getWidth(), 300);
    EXPECT_EQ(window.getHeight(), 200);
    EXPECT_FALSE(window.inBounds(300, 0));
    EXPECT_TRUE(window.inBounds(299, 0));
    EXPECT_FALSE(window.inBounds(0, -1));
    window.setWidth(310);
    window.setHeight(210);
    EXPECT_EQ(window.getSize().toString(), GDimension(310, 210).toString());

    // A fixed window is one whose minimum and maximum sizes are equal. Code may still resize it,
    // so setSize has to move both limits along with the size, here from 310 x 210 to 300 x 200.
    window.setResizable(false);
    window.setSize(300.9, 200.2);
    EXPECT_FALSE(window.isResizable());
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->minimumSize(); }), QSize(300, 200));
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->maximumSize(); }), QSize(300, 200));

    window.setResizable(true);
    const QRect available = guitest::onGui([] { return screen()->availableGeometry(); });
    // Making the window resizable again must release both limits: the minimum returns to the
    // layout's own hint and the maximum to the usable area of the screen.
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->minimumSize(); }),
              guitest::onGui([&] { return window.getWidget()->minimumSizeHint(); }));
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->maximumSize(); }), available.size());
    window.setResizable(true);  // no change the second time
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->maximumSize(); }), available.size());

    // The width of 10 is valid but must not be applied when the height is refused, so the window
    // keeps its 300.
    EXPECT_EQ(messageOf([&] { window.setSize(10, -1); }),
              "GWindow::setSize: height must be non-negative but was -1.000000");
    EXPECT_EQ(window.getWidth(), 300);
    window.close();
}

TEST(GWindowGeometry, LocationAndCentringUseThePlatformsScreen) {
    GWindow window(250, 150);
    window.setLocation(30.7, 40.2);
    EXPECT_EQ(window.getLocation().toString(), GPoint(30, 40).toString());
    // Each setter changes one coordinate and must keep the other: x is still 12 after y has been
    // set.
    window.setX(12);
    window.setY(14);
    EXPECT_EQ(window.getX(), 12);
    EXPECT_EQ(window.getY(), 14);

    const QRect available = guitest::onGui([] { return screen()->availableGeometry(); });
    EXPECT_EQ(GWindow::getScreenSize().toString(),
              GDimension(available.width(), available.height()).toString());
    EXPECT_EQ(getScreenWidth(), available.width());
    EXPECT_EQ(getScreenHeight(), available.height());
    window.center();
    // The fraction is cut after the subtraction. With a usable width of 801, 400.5 - 125 gives
    // 275.5 and so 275. Only the size of the usable area enters the sum, not where that area
    // starts.
    EXPECT_EQ(window.getX(), static_cast<int>(available.width() * 0.5 - 250 * 0.5));
    EXPECT_EQ(window.getY(), static_cast<int>(available.height() * 0.5 - 150 * 0.5));

    const int dpi = static_cast<int>(guitest::onGui([] { return screen()->logicalDotsPerInchX(); }));
    EXPECT_EQ(GWindow::getScreenDpi(), dpi);
    // The ratio never falls below 1: 72 dpi would be 0.75 and gives 1.0, while 192 gives 2.0. High
    // density starts at 200, so 192 does not count although its ratio is 2.
    EXPECT_DOUBLE_EQ(GWindow::getScreenDpiScaleRatio(), dpi / 96.0 < 1 ? 1.0 : dpi / 96.0);
    EXPECT_EQ(GWindow::isHighDensityScreen(), dpi >= 200);
    EXPECT_FALSE(GWindow::isHighDpiScalingEnabled());
    window.close();
}

TEST(GWindowGeometry, PackTakesInTheWidgetsOfTheRegions) {
    GWindow window(200, 100);
    auto north = fixedLabel(120, 30);
    auto south = fixedLabel(80, 40);
    window.addToRegion(north.get(), "north");
    window.addToRegion(*south, GWindow::REGION_SOUTH);
    window.pack();
    // The border layout's width counts the west, centre and east regions only.
    const GDimension preferred = window.getPreferredSize();
    EXPECT_EQ(window.getHeight(), preferred.getHeight());
    // North and south are stacked, so their heights of 30 and 40 add up to at least 70. The centre
    // adds its own height, hence no exact number.
    EXPECT_GE(preferred.getHeight(), 30 + 40);
    // Removing by pointer needs no region, and "bottom" names the same region as REGION_SOUTH.
    // Both labels are taken out while they are alive, since they are destroyed before the window
    // is.
    window.remove(north.get());
    window.removeFromRegion(*south, "bottom");
    window.close();
}

TEST(GWindowDecoration, TitleAndIconFromARegularFileOnly) {
    GWindow window(100, 100);
    // The title holds multi-byte UTF-8 characters, so it survives only if both conversions, to
    // toolkit text and back, use UTF-8.
    const std::string title = "Caf\xC3\xA9 \xE2\x80\x93 window";
    window.setTitle(title);
    EXPECT_EQ(window.getTitle(), title);
    window.setWindowTitle("plain");
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->windowTitle().toStdString(); }), "plain");
    window.setWindowIcon("/no/such/icon.png");
    window.setWindowIcon("/tmp");  // a folder, not an image
    // Unusable paths are ignored without an error. The check relies on the working folder holding
    // no default icon file, because a new window would already have taken that one.
    EXPECT_TRUE(guitest::onGui([&] { return window.getWidget()->windowIcon().isNull(); }));
    window.close();
}

// Adds nothing to the base fixture but a suite name. The tests below use relative file names and
// depend on the working folder that the fixture provides.
class GWindowIconFile : public TempFolderTest {};

TEST_F(GWindowIconFile, ANewWindowShowsTheDefaultIconFromTheWorkingFolder) {
    // The file must exist before the window is made, because the icon is looked up during
    // construction.
    guitest::onGui([] {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString(GWindow::DEFAULT_ICON_FILENAME), "PNG");
    });
    EXPECT_EQ(GWindow::DEFAULT_ICON_FILENAME, "vtlicon-large.png");
    GWindow window(100, 100);
    EXPECT_FALSE(guitest::onGui([&] { return window.getWidget()->windowIcon().isNull(); }));
    window.close();
}

TEST(GWindowRegions, RegionTextsAndPlacement) {
    struct Case {
        const char* text;
        GWindow::Region want;
    };
    // Spaces around the text and its case do not matter, and extra words are tolerated, as in
    // "left side". North and south win over the sides, so "  Top-Left " is north and not west.
    // Empty text means the centre.
    const Case cases[] = {
        {"  Top-Left ", GWindow::REGION_NORTH}, {"northeast", GWindow::REGION_NORTH},
        {"BOTTOM", GWindow::REGION_SOUTH},      {"left side", GWindow::REGION_WEST},
        {"Right", GWindow::REGION_EAST},        {"center", GWindow::REGION_CENTER},
        {"middle", GWindow::REGION_CENTER},     {"", GWindow::REGION_CENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GWindow::stringToRegion(c.text), c.want);
    }

    GWindow window(200, 100);
    auto east = fixedLabel(30, 30);
    window.addToRegion(east.get(), "east");
    EXPECT_TRUE(east->isVisible());
    EXPECT_NE(east->getContainer(), nullptr);
    EXPECT_TRUE(east->getContainer()->regionContains(east.get(), GContainer::REGION_EAST));
    EXPECT_GE(window.getRegionWidth(GWindow::REGION_EAST), 30);
    EXPECT_EQ(window.getRegionSize("east").getWidth(), window.getRegionWidth("east"));
    // Clearing detaches the widget but does not destroy it: the unique_ptr still owns it and it
    // can be asked for its container, which is now null.
    window.clearRegion("east");
    EXPECT_EQ(east->getContainer(), nullptr);

    auto added = fixedLabel(20, 20);
    window.add(*added, 10, 20);
    EXPECT_TRUE(added->getContainer()->regionContains(added.get(), GContainer::REGION_CENTER));
    window.remove(*added);
    EXPECT_EQ(added->getContainer(), nullptr);

    // A typed null is needed to pick an overload, since add and remove take shapes as well as
    // interactors and a bare nullptr would fit both.
    GInteractor* none = nullptr;
    EXPECT_EQ(messageOf([&] { window.addToRegion(none, GWindow::REGION_NORTH); }),
              "GWindow::addToRegion: value must be non-null");
    EXPECT_EQ(messageOf([&] { window.removeFromRegion(none, GWindow::REGION_NORTH); }),
              "GWindow::removeFromRegion: value must be non-null");
    EXPECT_EQ(messageOf([&] { window.add(none); }), "GWindow::add: value must be non-null");
    EXPECT_EQ(messageOf([&] { window.remove(none); }), "GWindow::remove: value must be non-null");
    window.close();
}

TEST(GWindowColors, DarkModeFollowsThePaletteOnceAWindowExists) {
    // The palette belongs to the whole application, so it is kept here and put back; otherwise
    // later tests would run with dark colours.
    const QPalette saved = guitest::onGui([] { return QApplication::palette(); });
    auto useDarkPalette = [] {
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
    };
    // Whether a window exists depends on the tests that ran before, so this part is skipped when
    // one does. With no window even a dark palette counts as light, and the first of the two
    // colours is chosen.
    if (GWindow::getLastWindow() == nullptr) {
        guitest::onGui(useDarkPalette);
        EXPECT_FALSE(GWindow::isDarkMode());  // no window yet
        EXPECT_EQ(GWindow::chooseLightDarkModeColor("white", "black"), "white");
        guitest::onGui([&] { QApplication::setPalette(saved); });
    }
    GWindow window(100, 100, false);
    // The platform's own palette (offscreen, or an X server without a desktop) is light.
    EXPECT_FALSE(GWindow::isDarkMode());
    EXPECT_EQ(GWindow::chooseLightDarkModeColorInt(1, 2), 1);
    // Colours are compared with the palette for line edits, not the general one. The mask drops
    // the alpha byte, so 0xff202020 becomes 0x202020.
    const QPalette lineEdit = guitest::onGui([] { return QApplication::palette("QLineEdit"); });
    EXPECT_EQ(GWindow::getDefaultInteractorBackgroundColorInt(),
              static_cast<int>(lineEdit.color(QPalette::Base).rgb() & 0xFFFFFF));
    EXPECT_EQ(GWindow::getDefaultInteractorTextColorInt(),
              static_cast<int>(lineEdit.color(QPalette::Text).rgb() & 0xFFFFFF));
    EXPECT_EQ(GWindow::getDefaultInteractorTextColor(),
              convertRGBToColor(GWindow::getDefaultInteractorTextColorInt()));

    // The window already exists when the palette changes, and the answer must follow at once in
    // both directions, so it cannot be a value stored at construction.
    guitest::onGui(useDarkPalette);
    EXPECT_TRUE(GWindow::isDarkMode());
    EXPECT_EQ(GWindow::chooseLightDarkModeColor("white", "black"), "black");
    EXPECT_EQ(GWindow::getDefaultInteractorBackgroundColorInt(), 0x202020);
    guitest::onGui([&] { QApplication::setPalette(saved); });
    EXPECT_FALSE(GWindow::isDarkMode());
}

TEST(GWindowPause, BlocksTheCallerAndRefusesANegativeTime) {
    GWindow window(100, 100, false);
    // Zero is the lowest time accepted. The free function pause works without naming a window, and
    // the refusals below differ in how each method describes its argument.
    window.pause(0);
    window.sleep(1);
    pause(0);
    EXPECT_EQ(messageOf([&] { window.pause(-1); }),
              "GWindow::pause: milliseconds must be non-negative but was -1.000000");
    EXPECT_EQ(messageOf([&] { window.sleep(-1); }),
              "GWindow::sleep: delay (ms) must be non-negative but was -1.000000");
    EXPECT_EQ(convertColorToRGB("red"), 0xff0000);
}

// ---- the canvas ----

namespace {

// A shown window whose canvas stamps exact pixels (anti-aliasing off).
class WindowCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // Anti-aliasing is a setting shared by all shapes, so the old value is kept for TearDown.
        // With it on, edges would blend with the background and exact colour comparisons would
        // fail.
        _antiAliasing = GObject::isAntiAliasing();
        GObject::setAntiAliasing(false);
        window = std::make_unique<GWindow>(200, 120);
        // Showing may finish after the constructor returns. If the wait fails, the test body is
        // skipped but TearDown still runs, with a window that is already set.
        ASSERT_TRUE(guitest::waitUntil([this] { return window->getCanvas()->isVisible(); }));
    }
    void TearDown() override {
        // Closing comes before the reset because destroying the wrapper would leave the toolkit
        // window showing.
        window->close();
        window.reset();
        GObject::setAntiAliasing(_antiAliasing);
    }

    // Sends the toolkit event to the canvas's widget on the GUI thread.
    void sendToCanvas(QEvent* event) {
        // sendEvent delivers the event before returning and does not take ownership, so callers
        // can pass events that live on their stack.
        guitest::onGui([this, event] { QApplication::sendEvent(window->getCanvas()->getWidget(), event); });
    }

    std::unique_ptr<GWindow> window;

private:
    bool _antiAliasing = true;
};

}  // namespace

TEST(GWindowCanvasSize, TheCanvasTakesTheSizeAskedForAndTheWindowPacksAroundIt) {
    GWindow window(200, 100);
    GCanvas* canvas = window.getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getPreferredSize().toString(), GDimension(200, 100).toString());
    // The window's width matches its preferred width because it was packed around the canvas. The
    // height has just a lower bound, since other parts of the window may add to it.
    EXPECT_EQ(window.getWidth(), window.getPreferredSize().getWidth());
    EXPECT_GE(window.getHeight(), 100);
    EXPECT_TRUE(canvas->getContainer()->regionContains(canvas, GContainer::REGION_CENTER));
    EXPECT_EQ(canvas->getBackgroundInt(), 0xffffff);

    window.setCanvasSize(260.5, 140);
    EXPECT_EQ(window.getCanvasSize().toString(), GDimension(260, 140).toString());
    window.setCanvasWidth(240);
    window.setCanvasHeight(120);
    EXPECT_EQ(window.getCanvasWidth(), 240);
    EXPECT_EQ(window.getCanvasHeight(), 120);
    // The canvas is 240 x 120 with half-open bounds, so (239, 119) is the last pixel inside.
    EXPECT_TRUE(window.inCanvasBounds(239, 119));
    EXPECT_FALSE(window.inCanvasBounds(240, 0));
    EXPECT_FALSE(window.inCanvasBounds(0, 120));
    EXPECT_FALSE(window.inCanvasBounds(-1, 0));
    EXPECT_EQ(messageOf([&] { window.setCanvasSize(-1, 10); }),
              "GWindow::setCanvasSize: width must be non-negative but was -1.000000");
    EXPECT_EQ(window.getCanvasWidth(), 240);
    window.close();
}

TEST_F(WindowCanvas, DrawingPixelsAndThePenGoToTheCanvas) {
    GCanvas* canvas = window->getCanvas();
    // Setting the pen colour also sets the fill colour, as the canvas's fill colour below shows.
    window->setColor("red");
    EXPECT_EQ(window->getColor(), canvas->getColor());
    EXPECT_EQ(canvas->getFillColor(), "red");
    window->drawPixel(3, 4);
    EXPECT_EQ(canvas->getPixel(3, 4), 0xff0000);
    window->setFillColor(0x0000ff);
    // The square covers 10 to 14 in both directions, so (12, 12) lies well inside it.
    window->fillRect(10, 10, 5, 5);
    EXPECT_EQ(canvas->getPixel(12, 12), 0x0000ff);
    EXPECT_EQ(window->getPixel(12, 12), 0x0000ff);
    window->setPixel(0, 0, 0x00ff00);
    // getPixel leaves out the alpha that getPixelARGB includes: 0x00ff00 is stored opaque as
    // 0xff00ff00. That value does not fit a positive int, hence the cast.
    EXPECT_EQ(canvas->getPixelARGB(0, 0), static_cast<int>(0xff00ff00u));

    window->setRepaintImmediately(false);
    EXPECT_FALSE(window->isRepaintImmediately());
    EXPECT_FALSE(canvas->isAutoRepaint());
    window->setRepaintImmediately(true);
    EXPECT_TRUE(window->isRepaintImmediately());

    window->clearCanvasPixels();
    EXPECT_EQ(canvas->getPixel(12, 12), 0xffffff);

    window->setBackground(0x336699);
    EXPECT_EQ(canvas->getBackgroundInt(), 0x336699);
    // A new background also reaches the pixel layer: this pixel was cleared to white above and now
    // shows the new colour.
    EXPECT_EQ(canvas->getPixel(12, 12), 0x336699);
    EXPECT_EQ(window->getBackgroundInt(), 0x336699);
    window->setBackground("white");
    EXPECT_EQ(canvas->getPixel(12, 12), 0xffffff);
}

TEST_F(WindowCanvas, ShapesAreKeptByTheCanvasAndFoundByIndexAndPosition) {
    GRect rect(10, 10, 30, 20);
    GOval oval(100, 50, 20, 20);
    // The canvas keeps the address of the shape, not a copy, as the pointer comparisons show.
    // These shapes live on the test's stack, so they must be off the canvas before the test ends.
    window->add(rect);
    // Adding with a position moves the shape itself, from (100, 50) to (60, 40).
    window->add(&oval, 60, 40);
    EXPECT_EQ(oval.getX(), 60);
    EXPECT_EQ(window->getGObjectCount(), 2);
    EXPECT_EQ(window->getGObject(0), &rect);
    EXPECT_EQ(window->getGObject(1), &oval);
    EXPECT_EQ(window->getGObjectAt(15, 15), &rect);
    EXPECT_EQ(window->getGObjectAt(190, 110), nullptr);
    // Retained shapes stay out of the pixel layer.
    EXPECT_EQ(window->getPixel(15, 15), 0xffffff);

    window->remove(rect);
    EXPECT_EQ(window->getGObjectCount(), 1);
    window->clearCanvasObjects();
    EXPECT_EQ(window->getGObjectCount(), 0);

    window->add(&rect, 5, 6);
    window->fillRect(0, 0, 4, 4);
    // Clears both layers at once: the shape is dropped and pixel (1, 1), covered by the 4 x 4
    // fill, turns white again.
    window->clear();
    EXPECT_EQ(window->getGObjectCount(), 0);
    EXPECT_EQ(window->getPixel(1, 1), 0xffffff);

    GObject* none = nullptr;
    EXPECT_EQ(messageOf([&] { window->add(none); }), "GWindow::add: value must be non-null");
    EXPECT_EQ(messageOf([&] { window->add(none, 1, 2); }), "GWindow::add: value must be non-null");
    EXPECT_EQ(messageOf([&] { window->remove(none); }), "GWindow::remove: value must be non-null");
}

TEST_F(WindowCanvas, ALabelWithATextShapeGoesOntoTheCanvasInTheCentreOnly) {
    GLabel label("on the canvas");
    label.ensureGText();
    ASSERT_TRUE(label.hasGText());
    // In the centre a label with a text shape hands that shape to the canvas and never enters the
    // layout, so it has no container.
    window->addToRegion(&label, "center");
    EXPECT_EQ(window->getGObjectCount(), 1);
    EXPECT_EQ(window->getGObject(0), static_cast<GObject*>(label.getGText()));
    EXPECT_EQ(label.getContainer(), nullptr);
    // The canvas stays in the centre.
    GCanvas* canvas = window->getCanvas();
    EXPECT_TRUE(canvas->getContainer()->regionContains(canvas, GContainer::REGION_CENTER));
    window->removeFromRegion(label, GWindow::REGION_CENTER);
    EXPECT_EQ(window->getGObjectCount(), 0);

    // The text shape still exists, but outside the centre the label itself is placed as a widget
    // and the canvas stays empty.
    window->addToRegion(label, GWindow::REGION_SOUTH);
    EXPECT_EQ(window->getGObjectCount(), 0);
    ASSERT_NE(label.getContainer(), nullptr);
    EXPECT_TRUE(label.getContainer()->regionContains(&label, GContainer::REGION_SOUTH));
    window->removeFromRegion(label, GWindow::REGION_SOUTH);
    EXPECT_EQ(label.getContainer(), nullptr);

    // Without a text shape a label is a widget like any other, even in the centre.
    GLabel plain("a widget");
    window->add(plain);
    EXPECT_EQ(window->getGObjectCount(), 0);
    EXPECT_NE(plain.getContainer(), nullptr);
    window->remove(plain);
}

class WindowCanvasFiles : public TempFolderTest {};

TEST_F(WindowCanvasFiles, PixelsAreSavedToAndLoadedFromImageFiles) {
    // The window is never shown: the pixel layer can be drawn on, saved and loaded without being
    // visible.
    GWindow window(60, 40, false);
    window.setPixel(2, 3, 0xff0000);
    window.saveCanvasPixels("saved.png");
    const QImage saved = guitest::onGui([] { return QImage("saved.png"); });
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.pixel(2, 3), 0xffff0000u);

    guitest::onGui([] {
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(0xff00ff00u);
        picture.save("green.png", "PNG");
    });
    // The picture is 30 x 20, smaller than the canvas, so the pixel read back at (5, 5) has to lie
    // inside it.
    window.loadCanvasPixels("green.png");
    EXPECT_EQ(window.getPixel(5, 5), 0x00ff00);
    EXPECT_EQ(window.getCanvas()->getFilename(), "green.png");
    // The message begins with GCanvas::load, so the error comes through from the canvas without
    // being reworded by the window.
    EXPECT_EQ(messageOf([&] { window.loadCanvasPixels("missing.png"); }),
              "GCanvas::load: file not found: missing.png");
}

TEST_F(WindowCanvas, ClickKeyAndMouseListenersAreTheCanvasesAndNotTheWindows) {
    std::vector<std::string> names;  // written on the GUI thread by the listeners
    // No lock is needed as long as the names are touched on the GUI thread alone, which is why the
    // comparison below fetches them through onGui.
    auto record = [&names](GEvent event) { names.push_back(event.getName()); };
    window->setClickListener(record);
    window->setMouseListener(record);
    window->setKeyListener(record);
    GCanvas* canvas = window->getCanvas();
    EXPECT_TRUE(canvas->hasEventListener("click"));
    EXPECT_TRUE(canvas->hasEventListener("mousemove"));
    EXPECT_TRUE(canvas->hasEventListener("keypress"));
    EXPECT_FALSE(window->hasEventListener("click"));
    // Key events go to the widget with the focus, and this policy lets the canvas gain it by click
    // or by Tab.
    EXPECT_EQ(guitest::onGui([&] { return canvas->getWidget()->focusPolicy(); }), Qt::StrongFocus);

    // No button is held, so this is a plain move and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    sendToCanvas(&move);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    sendToCanvas(&press);
    EXPECT_EQ(guitest::onGui([&] { return names; }), (std::vector<std::string>{"mousemove", "keypress"}));

    window->removeMouseListener();
    window->removeKeyListener();
    window->removeClickListener();
    EXPECT_FALSE(canvas->hasEventListener("click"));
    EXPECT_FALSE(canvas->hasEventListener("mousemove"));
    EXPECT_FALSE(canvas->hasEventListener("keypress"));
    int calls = 0;
    window->setClickListener([&calls] { calls++; });
    // A click takes a press and a release at the same spot. On release the left button is the
    // cause but is no longer held, hence NoButton in the second place. The pair must count as one
    // click.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sendToCanvas(&down);
    sendToCanvas(&up);
    EXPECT_EQ(guitest::onGui([&] { return calls; }), 1);
}
