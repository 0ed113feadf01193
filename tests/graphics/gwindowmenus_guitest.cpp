// The window's menus (keys, submenus, check items, the default "actionMenu" event), its toolbar and its
// repeating timers.

#include "errormessage.h"
#include "guitest.h"
#include "gwindow.h"
#include "gwindow_internal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each test builds a GWindow on the program thread, changes it through library calls and then
// inspects the toolkit objects behind it inside guitest::onGui. Menu and toolbar items are
// activated through trigger, which returns once the GUI thread has run the action. What the items
// cause is read back from counters and vectors captured by reference, or from a MenuLog that
// gathers action commands until take empties it. The timer tests instead let time pass with
// waitUntil or pause and compare tick counts, reading the toolkit window's own timer state
// alongside.
void trigger(QAction* action) {
    guitest::onGui([action] { action->trigger(); });
}

// Separators count too, because the toolkit represents a separator as an action of its own.
int actionCount(QWidget* menuOrToolbar) {
    return guitest::onGui([menuOrToolbar] { return menuOrToolbar->actions().size(); });
}

// The action commands of the menu events a window fires.
class MenuLog {
public:
    // The listener keeps this and a reference to the window, so both must stay alive for as long
    // as the window can fire events.
    explicit MenuLog(GWindow& window) {
        window.setMenuListener([this, &window](GEvent event) {
            // Events may be delivered on another thread than the one calling take, so both sides
            // hold the mutex while they touch _commands.
            std::lock_guard<std::mutex> lock(_mutex);
            EXPECT_EQ(event.getEventClass(), ACTION_EVENT);
            EXPECT_EQ(event.getEventType(), ACTION_MENU);
            EXPECT_EQ(event.getName(), "actionMenu");
            // The source is the window and not the item, which leaves the action command as the
            // way to tell items apart.
            EXPECT_EQ(event.getSource(), &window);
            _commands.push_back(event.getActionCommand());
        });
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> commands;
        // The swap empties the log, so a later take reports just what was fired since this one.
        commands.swap(_commands);
        return commands;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _commands;
};

}  // namespace

TEST(GWindowMenus, NamesAreFoundWithoutMnemonicsOrCaseAndTheFirstItemStays) {
    GWindow window(200, 100);
    QMenu* file = window.addMenu("&File");
    EXPECT_EQ(window.addMenu("FILE"), file);
    // Counting the menus shows that the second addMenu created nothing, which the equal pointers
    // alone would not prove.
    EXPECT_EQ(guitest::onGui([&] { return window.getWidget()->findChildren<QMenu*>().size(); }), 1);
    EXPECT_EQ(guitest::onGui([&] { return file->title().toStdString(); }), "&File");

    int firstCalls = 0;
    int secondCalls = 0;
    QAction* open = window.addMenuItem("file", "&Open", "", [&] { firstCalls++; });
    // A repeated name returns the existing action and drops the new callback, so one trigger
    // leaves the counters at 1 and 0.
    EXPECT_EQ(window.addMenuItem("File", "OPEN", "", [&] { secondCalls++; }), open);
    EXPECT_EQ(actionCount(file), 1);
    trigger(open);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    // A top-level name with a "/" is found again under the key it was recorded with.
    QMenu* slashed = window.addMenu("Tools/Extra");
    EXPECT_EQ(window.addMenu("tools/extra"), slashed);
    // A slash also separates a menu from its submenu, as in "File/Recent", so this name has to be
    // matched whole and not taken as "Extra" inside "Tools".
    EXPECT_NE(window.addMenuItem("Tools/Extra", "Go"), nullptr);

    EXPECT_EQ(messageOf([&] { window.addMenuItem("Edit", "Cut"); }),
              "GWindow::addMenuItem: menu \"Edit\" does not exist");
    // Separators and submenus report a missing menu under addMenuItem's name, hence the same text
    // in these three checks.
    EXPECT_EQ(messageOf([&] { window.addMenuSeparator("Edit"); }),
              "GWindow::addMenuItem: menu \"Edit\" does not exist");
    EXPECT_EQ(messageOf([&] { window.addSubMenu("Edit", "More"); }),
              "GWindow::addMenuItem: menu \"Edit\" does not exist");
    EXPECT_EQ(messageOf([&] { window.setMenuItemEnabled("Edit", "Open", false); }),
              "GWindow::setMenuItemEnabled: menu \"Edit\" does not exist");
    // The menu is looked up before the item: "File" exists, so the message names the item this
    // time.
    EXPECT_EQ(messageOf([&] { window.setMenuItemEnabled("File", "Close", false); }),
              "GWindow::setMenuItemEnabled: menu item \"Close\" does not exist");
    window.setMenuItemEnabled("FILE", "open", false);
    EXPECT_FALSE(guitest::onGui([&] { return open->isEnabled(); }));
    window.close();
}

TEST(GWindowMenus, DefaultItemsFireActionMenuWithTheNamesAsGiven) {
    GWindow window(200, 100);
    MenuLog log(window);
    window.addMenu("&File");
    QAction* open = window.addMenuItem("&File", "&Open");
    QAction* separator = window.addMenuSeparator("file");
    EXPECT_TRUE(guitest::onGui([&] { return separator->isSeparator(); }));
    QMenu* recent = window.addSubMenu("File", "&Recent");
    // The submenu is addressed by its path without the "&" of its label.
    QAction* last = window.addMenuItem("File/Recent", "last.txt");
    EXPECT_TRUE(guitest::onGui([&] { return recent->actions().contains(last); }));
    // addMenu serves as a lookup here, since the menu exists already. A submenu appears in its
    // parent's actions as its menuAction.
    EXPECT_TRUE(
        guitest::onGui([&] { return window.addMenu("file")->actions().contains(recent->menuAction()); }));
    trigger(open);
    trigger(last);
    // The command joins the menu and item names exactly as addMenuItem received them: the "&"
    // signs stay in the first, while the second has none although the submenu is labelled
    // "&Recent".
    EXPECT_EQ(log.take(), (std::vector<std::string>{"&File/&Open", "File/Recent/last.txt"}));

    // A hidden window fires nothing.
    window.setVisible(false);
    trigger(open);
    EXPECT_TRUE(log.take().empty());
    // Shown again first, so that the empty log below is due to the removed listener and not to the
    // hidden window.
    window.setVisible(true);
    window.removeMenuListener();
    trigger(open);  // to the event queue, which drops it
    EXPECT_TRUE(log.take().empty());
    window.close();
}

TEST(GWindowMenus, CheckItemsAlwaysAddAndTheNameTakesTheNewest) {
    GWindow window(200, 100);
    QMenu* view = window.addMenu("View");
    std::vector<std::string> calls;
    QAction* first = window.addMenuItemCheckBox("View", "Wrap", true, "", [&] { calls.push_back("first"); });
    QAction* second =
        window.addMenuItemCheckBox("view", "WRAP", false, "", [&] { calls.push_back("second"); });
    EXPECT_NE(first, second);
    EXPECT_EQ(actionCount(view), 2);
    EXPECT_TRUE(guitest::onGui([&] { return first->isCheckable() && first->isChecked(); }));
    EXPECT_FALSE(guitest::onGui([&] { return second->isChecked(); }));
    // The name now leads to the second item, so the first stays enabled and can be reached only
    // through its pointer.
    window.setMenuItemEnabled("View", "wrap", false);
    EXPECT_TRUE(guitest::onGui([&] { return first->isEnabled(); }));
    EXPECT_FALSE(guitest::onGui([&] { return second->isEnabled(); }));
    // The first item starts checked, so one trigger unchecks it, and its own callback still runs
    // although it has lost the name.
    trigger(first);
    EXPECT_FALSE(guitest::onGui([&] { return first->isChecked(); }));  // the toolkit flips it
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    window.close();
}

TEST(GWindowMenus, ItemsOfADestroyedWindowReachNothing) {
    auto window = std::make_unique<GWindow>(200, 100);
    std::atomic<int> events{0};
    window->setMenuListener([&] { events++; });
    window->addMenu("File");
    QAction* item = window->addMenuItem("File", "Open");
    QAction* button = window->addToolbarItem("Save");
    // Fetched before the reset because the toolkit window outlives the GWindow, which is what
    // keeps both actions valid for the triggers below.
    QWidget* toolkitWindow = window->getWidget();
    window.reset();
    trigger(item);
    trigger(button);
    EXPECT_EQ(events, 0);
    guitest::onGui([&] { delete toolkitWindow; });
}

TEST(GWindowToolbar, ItemsMakeTheToolbarAndComeBackAfterClearing) {
    GWindow window(200, 100);
    MenuLog log(window);
    EXPECT_FALSE(window.hasToolbar());
    QAction* save = window.addToolbarItem("Save");
    ASSERT_TRUE(window.hasToolbar());
    QToolBar* toolbar = guitest::onGui([&] { return window.getWidget()->findChild<QToolBar*>(); });
    // With a toolbar already present this call changes nothing, so the title stays empty.
    window.addToolbar("ignored");
    EXPECT_EQ(guitest::onGui([&] { return toolbar->windowTitle().toStdString(); }), "");
    EXPECT_FALSE(guitest::onGui([&] { return toolbar->isFloatable() || toolbar->isMovable(); }));
    EXPECT_EQ(guitest::onGui([&] { return save->text().toStdString(); }), "Save");
    EXPECT_EQ(window.addToolbarItem("SAVE"), save);

    // With an icon path given, the text moves to the tooltip even though no such image exists.
    QAction* open = window.addToolbarItem("Open", ":/no-such-image");
    EXPECT_EQ(
        guitest::onGui([&] { return open->text().toStdString() + "|" + open->toolTip().toStdString(); }),
        "|Open");
    window.addToolbarSeparator();
    EXPECT_EQ(actionCount(toolbar), 3);
    trigger(save);
    trigger(open);
    // Toolbar commands use "toolbar/" and the item's name, which is kept for "Open" although its
    // visible text is empty.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"toolbar/Save", "toolbar/Open"}));

    window.clearToolbarItems();
    EXPECT_EQ(actionCount(toolbar), 0);
    // Clearing must also forget the names: if "Save" were still recorded, the old action would be
    // returned and the count would stay 0.
    QAction* again = window.addToolbarItem("Save");
    EXPECT_EQ(actionCount(toolbar), 1);
    trigger(again);
    EXPECT_EQ(log.take(), std::vector<std::string>{"toolbar/Save"});

    window.removeToolbar();
    EXPECT_FALSE(window.hasToolbar());
    window.addToolbarItem("Save");
    EXPECT_TRUE(window.hasToolbar());
    // The removed toolbar may still be a child of the window, so the search picks one that would
    // show with the window. isVisibleTo answers this without depending on the window itself being
    // on screen.
    QToolBar* newer = guitest::onGui([&] {
        QToolBar* found = nullptr;
        for (QToolBar* each : window.getWidget()->findChildren<QToolBar*>()) {
            if (each->isVisibleTo(window.getWidget())) {
                found = each;
            }
        }
        return found;
    });
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(newer, toolbar);
    EXPECT_EQ(actionCount(newer), 1);
    window.close();
}

TEST(GWindowTimers, TicksRepeatUntilStoppedAndGoToTheLatestListener) {
    GWindow window(100, 100);
    std::atomic<int> ticks{0};
    window.setTimerListener(5, [&](GEvent event) {
        EXPECT_EQ(event.getEventClass(), TIMER_EVENT);
        EXPECT_EQ(event.getEventType(), TIMER_TICKED);
        EXPECT_EQ(event.getName(), "timer");
        // The listener runs on the GUI thread: stopping there takes effect before the next tick.
        if (++ticks == 3) {
            window.stopTimers();
        }
    });
    EXPECT_TRUE(guitest::waitUntil([&] { return ticks >= 3; }));
    // At 5 ms a tick, 60 ms leaves room for about twelve more, so a count still at 3 shows that
    // the timer has stopped.
    window.pause(60);
    EXPECT_EQ(ticks, 3);

    std::atomic<int> first{0};
    std::atomic<int> second{0};
    // Both set in one turn of the GUI thread, which delivers the ticks: none can reach the first listener
    // in between, however late this thread runs.
    guitest::onGui([&] {
        window.setTimerListener(5, [&] { first++; });
        window.setTimerListener(5, [&] { second++; });
    });
    auto* toolkitWindow = dynamic_cast<_Internal_QMainWindow*>(window.getWidget());
    ASSERT_NE(toolkitWindow, nullptr);
    EXPECT_TRUE(guitest::onGui([&] { return toolkitWindow->timerExists(); }));
    EXPECT_TRUE(guitest::waitUntil([&] { return second >= 4; }));
    EXPECT_EQ(first, 0);

    // Hidden, the window drops its ticks although the timers run on.
    window.setVisible(false);
    // Read after hiding, so ticks delivered before that are already included; the 40 ms pause
    // would otherwise add about eight.
    const int seen = second;
    window.pause(40);
    EXPECT_EQ(second, seen);
    EXPECT_TRUE(guitest::onGui([&] { return toolkitWindow->timerExists(); }));
    window.stopTimers();
    EXPECT_FALSE(guitest::onGui([&] { return toolkitWindow->timerExists(); }));
}

TEST(GWindowTimers, ADelayUnderAMillisecondDoesNotSpinAndANegativeOneStartsNothing) {
    GWindow window(100, 100);
    auto* toolkitWindow = dynamic_cast<_Internal_QMainWindow*>(window.getWidget());
    ASSERT_NE(toolkitWindow, nullptr);
    EXPECT_EQ(messageOf([&] { window.setTimerListener(-1, [] {}); }),
              "GWindow::setTimerListener: delay (ms) must be non-negative but was -1.000000");
    // The delay is checked before anything is registered, so a refused call leaves neither a
    // listener nor a timer behind.
    EXPECT_FALSE(window.hasEventListener("timer"));
    EXPECT_FALSE(guitest::onGui([&] { return toolkitWindow->timerExists(); }));

    std::atomic<int> ticks{0};
    // Cut to whole milliseconds, 0.5 would become 0, and the toolkit fires a 0 ms timer as often
    // as its event loop turns. The bounds below are wide so that a slow machine still passes.
    window.setTimerListener(0.5, [&] { ticks++; });
    window.pause(100);
    window.stopTimers();
    // A 1 ms timer ticks about a hundred times in that span; a 0 ms one would tick thousands of times.
    EXPECT_LT(ticks, 300);
    EXPECT_GT(ticks, 0);

    // Timers stop with the window: their ticks could reach nothing.
    window.setTimerListener(5, [] {});
    auto destroyed = std::make_unique<GWindow>(100, 100);
    destroyed->setTimerListener(5, [] {});
    // Taken before the reset, while the GWindow can still hand it out; the test deletes this
    // toolkit window itself at the end.
    auto* destroyedToolkitWindow = dynamic_cast<_Internal_QMainWindow*>(destroyed->getWidget());
    destroyed.reset();
    EXPECT_FALSE(guitest::onGui([&] { return destroyedToolkitWindow->timerExists(); }));
    guitest::onGui([&] {
        EXPECT_EQ(destroyedToolkitWindow->timerStart(1) > 0, true);
        destroyedToolkitWindow->timerStop(-1);
        destroyedToolkitWindow->timerStop(12345);  // unknown: ignored
        delete destroyedToolkitWindow;
    });
    window.stopTimers();
}
