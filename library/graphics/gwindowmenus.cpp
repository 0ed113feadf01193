// The window's menu bar, its one toolbar and its repeating timers.
#include "gwindow.h"
#include "gwindow_internal.h"

#include "fileutils.h"
#include "gtextresources.h"
#include "gthread.h"
#include "require.h"
#include "stringlib.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTimerEvent>
#include <QToolBar>

#include <cmath>

namespace {

// Stands in for a menu name: it begins the keys of toolbar items and the action commands of their
// default listeners.
const char* const TOOLBAR_MENU = "toolbar";

// A menu or item name without its mnemonic marks, in lower case. A "/" stays: it separates a submenu from
// its menu in the names that address submenus.
std::string menuKey(const std::string& name) {
    return toLowerCase(stringReplace(name, "&", ""));
}

// For example, "Save &As" becomes "toolbar/save as".
std::string toolbarKey(const std::string& item) {
    return std::string(TOOLBAR_MENU) + "/" + menuKey(item);
}

// Only a regular file is decoded.
void setIconFromFile(QAction* action, const std::string& icon) {
    // An empty name, or one that is no regular file, leaves the item without an icon and raises no
    // error.
    if (!icon.empty() && isFile(icon)) {
        action->setIcon(QIcon(QString::fromStdString(icon)));
    }
}

}  // namespace

// ---- menus ----

std::string GWindow::requireMenu(const std::string& menu, const std::string& operation) const {
    const std::string key = menuKey(menu);
    if (!_menus.containsKey(key)) {
        error(operation + ": menu \"" + menu + "\" does not exist");
    }
    return key;
}

GEventListenerVoid GWindow::defaultItemListener(const std::string& menu, const std::string& item) const {
    // The toolkit window and its items outlive this object; the toolkit window knows when its window is gone.
    QPointer<_Internal_QMainWindow> toolkitWindow = _toolkitWindow;
    // The names are copied into the listener as the caller wrote them, marks and case included,
    // and that spelling reaches the action command. The copied QPointer turns null when the
    // toolkit window is destroyed.
    return [toolkitWindow, menu, item]() {
        if (!toolkitWindow.isNull()) {
            toolkitWindow->handleMenuAction(menu, item);
        }
    };
}

// The last step for menu items and toolbar buttons alike. It runs on the GUI thread, inside the
// callers' lambdas.
QAction* GWindow::connectItem(QAction* action, GEventListenerVoid func, const std::string& key) {
    // An item's tooltip (its name unless set) is shown by toolbar buttons and by menus that show tooltips.
    const QString tooltip = action->toolTip();
    const QString safeTooltip = GTextResources::safeTooltip(tooltip);
    // Set only when it differs: an action without a tooltip of its own derives one from its text,
    // and setting it would end that.
    if (safeTooltip != tooltip) {
        action->setToolTip(safeTooltip);
    }
    // With the toolkit window as context, the connection ends when that window is destroyed, so
    // func is not called after that. An empty func is accepted, and the item then does nothing
    // when chosen.
    QObject::connect(action, &QAction::triggered, _toolkitWindow, [func]() {
        if (func) {
            func();
        }
    });
    // From here the item can be found by name. An entry already under this key is replaced.
    _menuActions.put(key, action);
    return action;
}

QMenu* GWindow::addMenu(const std::string& menu) {
    const std::string key = menuKey(menu);
    if (_menus.containsKey(key)) {
        // The first spelling wins: after addMenu("&File"), addMenu("FILE") returns that same menu
        // and its title stays "&File".
        return _menus.get(key);
    }
    QMenu* result = nullptr;
    GThread::runOnQtGuiThread([this, &menu, &key, &result]() {
        // The toolkit gets the name with its "&", which it shows as the mnemonic; the key is for
        // lookups alone.
        result = _toolkitWindow->menuBar()->addMenu(QString::fromStdString(menu));
        _menus.put(key, result);
    });
    return result;
}

QAction* GWindow::addMenuItem(const std::string& menu, const std::string& item, const std::string& icon) {
    // An item without a listener of its own reports to the menu listener: a click goes through
    // handleMenuAction and is fired as an "actionMenu" event. An item given its own func does not
    // take that path.
    return addMenuItem(menu, item, icon, defaultItemListener(menu, item));
}

QAction* GWindow::addMenuItemWith(const std::string& menu, const std::string& item,
                                  const std::function<void(QAction*)>& setIcon, GEventListenerVoid func) {
    const std::string key = requireMenu(menu, "GWindow::addMenuItem");
    const std::string itemKey = key + "/" + menuKey(item);
    if (_menuActions.containsKey(itemKey)) {
        // A repeated name returns the item already there, unchanged: the new icon and the new func
        // are dropped.
        return _menuActions.get(itemKey);
    }
    QAction* result = nullptr;
    // Capturing by reference works because this call waits for the lambda, which also fills in
    // result.
    GThread::runOnQtGuiThread([&]() {
        QAction* action = _menus.get(key)->addAction(QString::fromStdString(item));
        // Run here so that whatever icon the overload supplies is built and set on the GUI thread.
        setIcon(action);
        result = connectItem(action, func, itemKey);
    });
    return result;
}

QAction* GWindow::addMenuItem(const std::string& menu, const std::string& item, const std::string& icon,
                              GEventListenerVoid func) {
    return addMenuItemWith(
        menu, item, [&icon](QAction* action) { setIconFromFile(action, icon); }, func);
}

QAction* GWindow::addMenuItem(const std::string& menu, const std::string& item, const QIcon& icon,
                              GEventListenerVoid func) {
    return addMenuItemWith(
        menu, item, [&icon](QAction* action) { action->setIcon(icon); }, func);
}

QAction* GWindow::addMenuItem(const std::string& menu, const std::string& item, const QPixmap& icon,
                              GEventListenerVoid func) {
    // The icon is made on the GUI thread, where pixmaps may be used.
    return addMenuItemWith(
        menu, item, [&icon](QAction* action) { action->setIcon(QIcon(icon)); }, func);
}

QAction* GWindow::addMenuItemCheckBox(const std::string& menu, const std::string& item, bool checked,
                                      const std::string& icon) {
    return addMenuItemCheckBox(menu, item, checked, icon, defaultItemListener(menu, item));
}

QAction* GWindow::addMenuItemCheckBox(const std::string& menu, const std::string& item, bool checked,
                                      const std::string& icon, GEventListenerVoid func) {
    const std::string key = requireMenu(menu, "GWindow::addMenuItem");
    const std::string itemKey = key + "/" + menuKey(item);
    QAction* result = nullptr;
    GThread::runOnQtGuiThread([&]() {
        QAction* action = _menus.get(key)->addAction(QString::fromStdString(item));
        // Must come before setChecked, as only a checkable action can be checked. Setting the mark
        // does not emit triggered, the signal connectItem listens to, so the starting state calls
        // no listener.
        action->setCheckable(true);
        action->setChecked(checked);
        setIconFromFile(action, icon);
        result = connectItem(action, func, itemKey);
    });
    return result;
}

// A separator has no name and so no key; the returned pointer is the way to reach it later.
QAction* GWindow::addMenuSeparator(const std::string& menu) {
    const std::string key = requireMenu(menu, "GWindow::addMenuItem");
    QAction* result = nullptr;
    GThread::runOnQtGuiThread([this, &key, &result]() { result = _menus.get(key)->addSeparator(); });
    return result;
}

QMenu* GWindow::addSubMenu(const std::string& menu, const std::string& submenu) {
    const std::string key = requireMenu(menu, "GWindow::addMenuItem");
    const std::string subKey = key + "/" + menuKey(submenu);
    QMenu* result = nullptr;
    GThread::runOnQtGuiThread([&]() {
        result = _menus.get(key)->addMenu(QString::fromStdString(submenu));
        // Stored among the menus, not the items, so that its path serves as a menu name: after
        // addSubMenu("File", "Recent"), addMenuItem("File/Recent", "a.txt") files its item under
        // "file/recent/a.txt".
        _menus.put(subKey, result);
    });
    return result;
}

void GWindow::setMenuItemEnabled(const std::string& menu, const std::string& item, bool enabled) {
    const std::string key = menuKey(menu);
    const std::string itemKey = key + "/" + menuKey(item);
    // The menu is tested first, so that the message names the part that is missing. Marks and case
    // do not matter in either name.
    if (!_menus.containsKey(key)) {
        error("GWindow::setMenuItemEnabled: menu \"" + menu + "\" does not exist");
    } else if (!_menuActions.containsKey(itemKey)) {
        error("GWindow::setMenuItemEnabled: menu item \"" + item + "\" does not exist");
    }
    QAction* action = _menuActions.get(itemKey);
    GThread::runOnQtGuiThread([action, enabled]() { action->setEnabled(enabled); });
}

void GWindow::setMenuListener(GEventListener func) {
    // This listener serves items added without their own, in menus and on the toolbar; the action
    // command tells them apart, such as "File/Open" or "toolbar/Save".
    setEventListener("actionMenu", func);
}

void GWindow::setMenuListener(GEventListenerVoid func) {
    setEventListener("actionMenu", func);
}

void GWindow::removeMenuListener() {
    removeEventListener("actionMenu");
}

// ---- toolbar ----

void GWindow::addToolbar(const std::string& title) {
    // A window has one toolbar: a second call keeps the first, and its title is ignored.
    if (_toolbar != nullptr) {
        return;
    }
    GThread::runOnQtGuiThread([this, &title]() {
        QToolBar* toolbar = _toolkitWindow->addToolBar(QString::fromStdString(title));
        toolbar->setFloatable(false);
        toolbar->setMovable(false);
        toolbar->setBaseSize(0, 0);
        _toolbar = toolbar;
    });
}

QAction* GWindow::addToolbarItem(const std::string& item, const std::string& icon) {
    // The item's command then reads "toolbar/" followed by its name.
    return addToolbarItem(item, icon, defaultItemListener(TOOLBAR_MENU, item));
}

// Makes an untitled toolbar when there is none. An empty makeIcon asks for a text button. A
// repeated name returns the existing button, and the new icon and func are dropped.
QAction* GWindow::addToolbarItemWith(const std::string& item, const std::function<QIcon()>& makeIcon,
                                     GEventListenerVoid func) {
    if (_toolbar == nullptr) {
        addToolbar("");
    }
    const std::string key = toolbarKey(item);
    if (_menuActions.containsKey(key)) {
        return _menuActions.get(key);
    }
    QAction* result = nullptr;
    GThread::runOnQtGuiThread([&]() {
        QAction* action = nullptr;
        if (makeIcon) {
            // An icon button shows no text, so its name moves to the tooltip. That must happen
            // before connectItem, which makes the tooltip safe.
            action = _toolbar->addAction(makeIcon(), "");
            action->setToolTip(QString::fromStdString(item));
        } else {
            action = _toolbar->addAction(QString::fromStdString(item));
        }
        result = connectItem(action, func, key);
    });
    return result;
}

QAction* GWindow::addToolbarItem(const std::string& item, const std::string& icon, GEventListenerVoid func) {
    // The icon name goes to the toolkit as it is, so that compiled-in images (":/save") serve; the toolkit
    // reads the file only when the button is painted.
    std::function<QIcon()> makeIcon;
    // For an empty name makeIcon stays empty, and the button shows its text instead.
    if (!icon.empty()) {
        makeIcon = [&icon]() { return QIcon(QString::fromStdString(icon)); };
    }
    return addToolbarItemWith(item, makeIcon, func);
}

QAction* GWindow::addToolbarItem(const std::string& item, const QIcon& icon, GEventListenerVoid func) {
    return addToolbarItemWith(
        item, [&icon]() { return icon; }, func);
}

QAction* GWindow::addToolbarItem(const std::string& item, const QPixmap& icon, GEventListenerVoid func) {
    // The pixmap becomes an icon when makeIcon runs, which addToolbarItemWith does on the GUI
    // thread.
    return addToolbarItemWith(
        item, [&icon]() { return QIcon(icon); }, func);
}

QAction* GWindow::addToolbarSeparator() {
    if (_toolbar == nullptr) {
        addToolbar("");
    }
    QAction* result = nullptr;
    GThread::runOnQtGuiThread([this, &result]() { result = _toolbar->addSeparator(); });
    return result;
}

void GWindow::forgetToolbarItems() {
    // The toolbar's actions are gone from it: a name used before must make a new button when added again.
    const std::string prefix = std::string(TOOLBAR_MENU) + "/";
    // Walks the result of keys() and not the map itself, because the loop removes entries from the
    // map.
    for (const std::string& key : _menuActions.keys()) {
        if (startsWith(key, prefix)) {
            _menuActions.remove(key);
        }
    }
}

void GWindow::clearToolbarItems() {
    if (_toolbar == nullptr) {
        return;
    }
    // Empties the toolbar, separators included, but keeps it: hasToolbar stays true, unlike after
    // removeToolbar.
    GThread::runOnQtGuiThread([this]() { _toolbar->clear(); });
    forgetToolbarItems();
}

bool GWindow::hasToolbar() const {
    return _toolbar != nullptr;
}

void GWindow::removeToolbar() {
    if (_toolbar == nullptr) {
        return;
    }
    GThread::runOnQtGuiThread([this]() {
        // This hides the toolbar and takes it out of the window's layout; the toolkit does not
        // delete it. With _toolbar null, the next addToolbar makes a new one.
        _toolkitWindow->removeToolBar(_toolbar);
        _toolbar = nullptr;
    });
    forgetToolbarItems();
}

// ---- timers ----

void GWindow::setTimerListenerWrapper(double ms, const GEvent::EventListenerWrapper& listener) {
    require::nonNegative(ms, "GWindow::setTimerListener", "delay (ms)");
    if (listener.isVoid) {
        setEventListener("timer", listener.handlerVoid);
    } else {
        setEventListener("timer", listener.handler);
    }
    // Started after the listener is in place, so that the first tick finds it. Each call starts a
    // further timer and leaves those before it running; they all report under the one name
    // "timer".
    GThread::runOnQtGuiThread([this, ms]() { _toolkitWindow->timerStart(ms); });
}

void GWindow::setTimerListener(double ms, GEventListener func) {
    setTimerListenerWrapper(ms, GEvent::EventListenerWrapper(func));
}

void GWindow::setTimerListener(double ms, GEventListenerVoid func) {
    setTimerListenerWrapper(ms, GEvent::EventListenerWrapper(func));
}

void GWindow::removeTimerListener() {
    // Takes away the listener alone. The toolkit timers run on until stopTimers.
    removeEventListener("timer");
}

void GWindow::stopTimers() {
    GThread::runOnQtGuiThread([this]() {
        // Without an id, timerExists asks for any timer and timerStop ends the smallest one, so
        // each round removes one until the set is empty. The loop is a single visit to the GUI
        // thread, so no tick is handled in between.
        while (_toolkitWindow->timerExists()) {
            _toolkitWindow->timerStop();
        }
    });
}

// ---- the toolkit window's side ----

void _Internal_QMainWindow::handleMenuAction(const std::string& menu, const std::string& item) {
    // Null once the link to the window object has been cut; a click that comes later is dropped.
    if (_owner == nullptr) {
        return;
    }
    // The name must match the one setMenuListener registers, or the event would find no listener.
    GEvent event(ACTION_EVENT, ACTION_MENU, "actionMenu", _owner);
    event.setActionCommand(menu + "/" + item);
    _owner->fireEvent(event);
}

bool _Internal_QMainWindow::timerExists(int id) {
    // The set knows the timers started by timerStart; others the toolkit may run on this window
    // are not counted.
    return id < 0 ? !_timerIds.isEmpty() : _timerIds.contains(id);
}

int _Internal_QMainWindow::timerStart(double ms) {
    require::nonNegative(ms, "_Internal_QMainWindow::timerStart", "delay (ms)");
    // A 0-interval timer fires whenever the event loop is idle, which keeps the GUI thread busy for good.
    const double whole = std::trunc(ms);
    // The limits are tested before the cast, because converting a double beyond int's range is
    // undefined. So 0.5 becomes 1, 16.9 becomes 16, and 3000000000 becomes 2147483647.
    const int interval = whole < 1 ? 1 : (whole > 2147483647.0 ? 2147483647 : static_cast<int>(whole));
    const int id = startTimer(interval, Qt::CoarseTimer);
    // startTimer returns 0 when it fails. That is no timer, so it is not recorded, but the caller
    // still receives it.
    if (id != 0) {
        _timerIds.add(id);
    }
    return id;
}

void _Internal_QMainWindow::timerStop(int id) {
    if (id < 0) {
        if (_timerIds.isEmpty()) {
            return;
        }
        id = _timerIds.first();
    }
    // An id not in the set is left alone, so a timer that timerStart did not make cannot be killed
    // here.
    if (_timerIds.contains(id)) {
        killTimer(id);
        _timerIds.remove(id);
    }
}

void _Internal_QMainWindow::timerEvent(QTimerEvent* event) {
    require::nonNull(event, "_Internal_QMainWindow::timerEvent", "event");
    // The base class goes first, so that the toolkit's own handling is done before a listener
    // runs.
    QMainWindow::timerEvent(event);
    if (_owner != nullptr) {
        _owner->fireGEvent(event, TIMER_TICKED, "timer");
    }
}
