#pragma once
// The library's top-level window: a toolkit main window (_Internal_QMainWindow, in gwindow_internal.h)
// that turns the window system's events into window events, a region container of the border kind as its
// central widget, a canvas in the container's centre, and a menu bar, one toolbar and any number of
// repeating timers. Widgets go into the five regions, shapes onto the canvas.
//
// The window is a forward drawing surface: every drawing, pixel, pen and repaint call made on it goes to
// its canvas, and so do its click, key and mouse listeners (the canvas fires those events; the window fires
// only window events). The window's own pen is never used.
//
// The window follows the widget rules of ginteractor.h: toolkit work runs on the GUI thread while the caller
// waits, arguments are checked on the caller's thread first, and the getters read a copy of the toolkit
// window's state that the GUI thread keeps up to date, never the toolkit window itself. Destroying a window
// leaves its toolkit window on screen, cut off from the window object.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include <Qt>

#include "gdrawingsurface.h"
#include "geometry.h"
#include "gobservable.h"
#include "map.h"

class GCanvas;
class GContainer;
class GInteractor;
class GText;
class QAction;
class QIcon;
class QKeyEvent;
class QMenu;
class QPixmap;
class QToolBar;
class QWidget;
class _Internal_QMainWindow;

class GWindow : public GObservable, public GForwardDrawingSurface {
public:
    enum Region : int {
        REGION_CENTER = 0,
        REGION_EAST = 1,
        REGION_NORTH = 2,
        REGION_SOUTH = 3,
        REGION_WEST = 4
    };

    // What a close request does: refused, hides the window (1 and 2, and any other value), or hides it and
    // ends the process.
    enum CloseOperation : int { CLOSE_DO_NOTHING = 0, CLOSE_HIDE = 1, CLOSE_DISPOSE = 2, CLOSE_EXIT = 3 };

    // The icon every new window shows when the file lies in the working folder.
    static const std::string DEFAULT_ICON_FILENAME;

    explicit GWindow(bool visible = true);
    // A width or height whose whole part is 0 becomes 500 or 300; a negative one raises.
    GWindow(double width, double height, bool visible = true);
    // Shown first (when visible), then moved.
    GWindow(double x, double y, double width, double height, bool visible = true);
    // Detaches from the toolkit window, which stays as it is.
    ~GWindow() override;

    // Only while the toolkit window exists and is shown; the observable's own switch plays no part.
    bool eventsEnabled() const override;
    std::string getType() const override;

    // ---- regions and widgets ----
    virtual void add(GInteractor* interactor);
    virtual void add(GInteractor* interactor, double x, double y);
    virtual void add(GInteractor& interactor);
    virtual void add(GInteractor& interactor, double x, double y);
    // The centre holds one widget, at first the canvas: another widget put there takes its place. A label
    // that carries a text shape goes onto the canvas as that shape instead.
    virtual void addToRegion(GInteractor* interactor, Region region);
    virtual void addToRegion(GInteractor* interactor, const std::string& region = "Center");
    virtual void addToRegion(GInteractor& interactor, Region region);
    virtual void addToRegion(GInteractor& interactor, const std::string& region = "Center");
    virtual void clearRegion(Region region);
    virtual void clearRegion(const std::string& region);
    virtual double getRegionHeight(Region region) const;
    virtual double getRegionHeight(const std::string& region) const;
    virtual GDimension getRegionSize(Region region) const;
    virtual GDimension getRegionSize(const std::string& region) const;
    virtual double getRegionWidth(Region region) const;
    virtual double getRegionWidth(const std::string& region) const;
    // Takes the widget out of whatever region holds it.
    virtual void remove(GInteractor* interactor);
    virtual void remove(GInteractor& interactor);
    // A label that carries a text shape is taken off the centre as that shape (see addToRegion).
    virtual void removeFromRegion(GInteractor* interactor, Region region);
    virtual void removeFromRegion(GInteractor* interactor, const std::string& region);
    virtual void removeFromRegion(GInteractor& interactor, Region region);
    virtual void removeFromRegion(GInteractor& interactor, const std::string& region);
    virtual void setRegionAlignment(Region region, HorizontalAlignment halign);
    virtual void setRegionAlignment(Region region, VerticalAlignment valign);
    virtual void setRegionAlignment(Region region, HorizontalAlignment halign, VerticalAlignment valign);
    virtual void setRegionAlignment(const std::string& region, const std::string& align);
    virtual void setRegionAlignment(const std::string& region, const std::string& halign,
                                    const std::string& valign);
    virtual void setRegionHorizontalAlignment(Region region, HorizontalAlignment halign);
    virtual void setRegionHorizontalAlignment(const std::string& region, const std::string& halign);
    virtual void setRegionVerticalAlignment(const std::string& region, const std::string& valign);
    virtual void setRegionVerticalAlignment(Region region, VerticalAlignment valign);
    // The background of the region container and of the canvas.
    void setBackground(int color) override;
    void setBackground(const std::string& color) override;

    // ---- shapes and the canvas ----
    // The canvas keeps the shape (neither copied nor owned).
    virtual void add(GObject* obj);
    virtual void add(GObject* obj, double x, double y);
    virtual void add(GObject& obj);
    virtual void add(GObject& obj, double x, double y);
    virtual void remove(GObject* obj);
    virtual void remove(GObject& obj);
    // The canvas's shapes and pixels.
    void clear() override;
    virtual void clearCanvas();
    virtual void clearCanvasObjects();
    virtual void clearCanvasPixels();
    // Opens the image comparison dialog: the image file as "expected output" against this window's canvas
    // as "your output". A file that cannot be loaded raises the canvas's error. The flag is not used.
    virtual void compareToImage(const std::string& filename, bool ignoreWindowSize = true) const;
    virtual GCanvas* getCanvas() const;
    // The canvas widget's own size.
    virtual double getCanvasHeight() const;
    virtual GDimension getCanvasSize() const;
    virtual double getCanvasWidth() const;
    // The canvas's shapes; null and 0 without a canvas.
    virtual GObject* getGObject(int index) const;
    virtual GObject* getGObjectAt(double x, double y) const;
    virtual int getGObjectCount() const;
    // 0 <= x < canvas width and 0 <= y < canvas height.
    virtual bool inCanvasBounds(double x, double y) const;
    bool isRepaintImmediately() const override;
    // The canvas's load and save, with their errors.
    virtual void loadCanvasPixels(const std::string& filename);
    virtual void saveCanvasPixels(const std::string& filename);
    // Fixes the canvas's minimum and preferred size, then packs the window around it; a negative width or
    // height raises.
    virtual void setCanvasSize(double width, double height);
    virtual void setCanvasSize(const GDimension& size);
    virtual void setCanvasWidth(double width);
    virtual void setCanvasHeight(double height);

    // Trimmed and lower-cased, then the first of "north"/"top", "south"/"bottom", "west"/"left",
    // "east"/"right" found anywhere in it; anything else is the centre.
    static Region stringToRegion(const std::string& regionStr);

    // ---- close operations ----
    // Sends the toolkit window a close request and returns when it has been handled (with CLOSE_EXIT the
    // process ends inside the call).
    virtual void close();
    virtual CloseOperation getCloseOperation() const;
    // Unchecked: any value is stored.
    virtual void setCloseOperation(CloseOperation op);
    // True: CLOSE_EXIT. False: CLOSE_EXIT becomes CLOSE_HIDE, any other value stays.
    virtual void setExitOnClose(bool exitOnClose);

    // ---- geometry ----
    // The client area, without the frame.
    virtual double getWidth() const;
    virtual double getHeight() const;
    virtual GDimension getSize() const;
    // The position of the frame's top-left corner.
    virtual double getX() const;
    virtual double getY() const;
    virtual GPoint getLocation() const;
    // The region container's preferred size, which pack gives the window.
    virtual GDimension getPreferredSize() const;
    // 0 <= x < width and 0 <= y < height.
    virtual bool inBounds(double x, double y) const;
    virtual void pack();
    // Whole pixels, truncated; a negative width or height raises.
    virtual void setSize(double width, double height);
    virtual void setSize(const GDimension& size);
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    virtual void setLocation(double x, double y);
    virtual void setLocation(const GPoint& p);
    virtual void setX(double x);
    virtual void setY(double y);
    // Half the screen's available size less half the window's size (the available area's origin is not
    // added).
    virtual void center();
    virtual bool isResizable() const;
    virtual void setResizable(bool resizable);
    // Does nothing.
    virtual void rememberPosition();

    // ---- state and decoration ----
    virtual bool isVisible() const;
    virtual bool isOpen() const;
    virtual void setVisible(bool visible);
    virtual void show();
    virtual void hide();
    virtual std::string getTitle() const;
    virtual void setTitle(const std::string& title);
    virtual void setWindowTitle(const std::string& title);
    // Only a regular file is loaded; anything else changes nothing and raises nothing.
    virtual void setWindowIcon(const std::string& iconFile);
    // Maximised or full screen.
    virtual bool isMaximized() const;
    virtual bool isMinimized() const;
    virtual void maximize();
    virtual void minimize();
    // Neither minimised, maximised nor full screen.
    virtual void restore();
    virtual void requestFocus();
    virtual void toBack();
    virtual void toFront();

    // ---- listeners and pauses ----
    // Click, key and mouse listeners are the canvas's.
    virtual void setClickListener(GEventListener func);
    virtual void setClickListener(GEventListenerVoid func);
    virtual void setKeyListener(GEventListener func);
    virtual void setKeyListener(GEventListenerVoid func);
    virtual void setMouseListener(GEventListener func);
    virtual void setMouseListener(GEventListenerVoid func);
    virtual void removeClickListener();
    virtual void removeKeyListener();
    virtual void removeMouseListener();
    // "close", "closing", "maximize", "minimize", "open", "resize" and "restore" ("open" never fires).
    virtual void setWindowListener(GEventListener func);
    virtual void setWindowListener(GEventListenerVoid func);
    virtual void removeWindowListener();
    // Block the calling thread, whichever it is; a negative time raises.
    virtual void pause(double ms);
    virtual void sleep(double ms);

    // ---- menus ----
    // Menus and items are found by their names with every "&" removed and lower-cased; a submenu is
    // addressed as "Menu/Submenu". An item without a listener of its own fires an "actionMenu" event whose
    // action command is the menu name, "/" and the item name as given.
    virtual QMenu* addMenu(const std::string& menu);
    // The first item made under a name stays: a later call with the same name returns it and adds nothing.
    virtual QAction* addMenuItem(const std::string& menu, const std::string& item,
                                 const std::string& icon = "");
    virtual QAction* addMenuItem(const std::string& menu, const std::string& item, const std::string& icon,
                                 GEventListenerVoid func);
    virtual QAction* addMenuItem(const std::string& menu, const std::string& item, const QIcon& icon,
                                 GEventListenerVoid func);
    virtual QAction* addMenuItem(const std::string& menu, const std::string& item, const QPixmap& icon,
                                 GEventListenerVoid func);
    // Always adds an item; the name then refers to the newest.
    virtual QAction* addMenuItemCheckBox(const std::string& menu, const std::string& item,
                                         bool checked = false, const std::string& icon = "");
    virtual QAction* addMenuItemCheckBox(const std::string& menu, const std::string& item, bool checked,
                                         const std::string& icon, GEventListenerVoid func);
    virtual QAction* addMenuSeparator(const std::string& menu);
    // Always adds a submenu; the name then refers to the newest.
    virtual QMenu* addSubMenu(const std::string& menu, const std::string& submenu);
    virtual void setMenuItemEnabled(const std::string& menu, const std::string& item, bool enabled);
    virtual void setMenuListener(GEventListener func);
    virtual void setMenuListener(GEventListenerVoid func);
    virtual void removeMenuListener();

    // ---- toolbar ----
    // Makes the one toolbar; once there is one, nothing happens.
    virtual void addToolbar(const std::string& title = "");
    // An item without a listener of its own fires "actionMenu" with the action command "toolbar/" and the
    // item name. With an icon name the button shows the icon (the name goes to the toolkit as it is, so
    // compiled-in images such as ":/save" serve) and the item name as its tooltip.
    virtual QAction* addToolbarItem(const std::string& item, const std::string& icon = "");
    virtual QAction* addToolbarItem(const std::string& item, const std::string& icon,
                                    GEventListenerVoid func);
    virtual QAction* addToolbarItem(const std::string& item, const QIcon& icon, GEventListenerVoid func);
    virtual QAction* addToolbarItem(const std::string& item, const QPixmap& icon, GEventListenerVoid func);
    virtual QAction* addToolbarSeparator();
    // Empties the toolbar and forgets its items, so the same names can be added again.
    virtual void clearToolbarItems();
    virtual bool hasToolbar() const;
    // Takes the toolbar off the window and forgets its items; the next item makes a new toolbar.
    virtual void removeToolbar();

    // ---- timers ----
    // Starts one more repeating timer whose ticks go to the one "timer" listener. The interval is the
    // delay in whole milliseconds, at least 1: a 0-interval timer would keep the GUI thread busy.
    virtual void setTimerListener(double ms, GEventListener func);
    virtual void setTimerListener(double ms, GEventListenerVoid func);
    // Only where the ticks go: the timers keep running.
    virtual void removeTimerListener();
    // Stops every timer of the window.
    virtual void stopTimers();

    // ---- the toolkit side ----
    // The toolkit window.
    virtual QWidget* getWidget() const;
    // Called after every key press on the toolkit window; nothing here.
    virtual void processKeyPressEventInternal(QKeyEvent* event);

    // ---- screen, colours and the last window ----
    // The primary screen's available area (0 by 0 without a screen).
    static GDimension getScreenSize();
    static double getScreenWidth();
    static double getScreenHeight();
    // Logical dots per inch, truncated.
    static int getScreenDpi();
    // The dpi divided by 96, at least 1.
    static double getScreenDpiScaleRatio();
    // 200 dpi or more.
    static bool isHighDensityScreen();
    // Always false.
    static bool isHighDpiScalingEnabled();
    // The default colours of a text widget, from the toolkit's palette.
    static std::string getDefaultInteractorBackgroundColor();
    static int getDefaultInteractorBackgroundColorInt();
    static std::string getDefaultInteractorTextColor();
    static int getDefaultInteractorTextColorInt();
    // False while no window exists; otherwise whether text widgets are lighter on the inside than their text.
    static bool isDarkMode();
    static std::string chooseLightDarkModeColor(const std::string& lightColor, const std::string& darkColor);
    static int chooseLightDarkModeColorInt(int lightColor, int darkColor);

    // The toolkit window of the most recently made window, or null when none was made or that one has been
    // destroyed.
    static QWidget* getLastWindow();
    // On the GUI thread, when a window's toolkit window has been made. The record also clears itself when
    // that toolkit window is destroyed.
    static void recordLastWindow(QWidget* toolkitWindow);
    // Clears the record only when it is still that toolkit window.
    static void forgetLastWindow(QWidget* toolkitWindow);

protected:
    // Makes the canvas, on the GUI thread, when the window has none yet: white, the forward target of the
    // window's drawing, and in the centre region.
    void ensureForwardTarget() override;

private:
    friend class _Internal_QMainWindow;

    // What the getters read; written on the GUI thread whenever the toolkit window changes.
    struct WindowState {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool visible = false;
        Qt::WindowStates windowState = Qt::WindowNoState;
        std::string title;
    };

    void _init(double width, double height, bool visible);
    // The text shape a label carries when it is put into or taken out of the centre, else null.
    static GText* centreTextShape(GInteractor* interactor, Region region);
    // Runs the toolkit change on the GUI thread and then refreshes the state the getters read.
    void changeToolkitWindow(const std::function<void()>& change);
    // On the GUI thread.
    void captureToolkitState();
    // On the GUI thread, after a size change: lays a hidden window's content out at once.
    void layOutWhileHidden();
    // On the GUI thread: makes the widget's interactor re-read its geometry and size hint.
    static void tellOfNewLayout(QWidget* widget);
    // Both default colours, read from the palette on the GUI thread.
    static void defaultTextColors(int& background, int& text);
    // The item forms of each kind, once their icon is known (set or made on the GUI thread).
    QAction* addMenuItemWith(const std::string& menu, const std::string& item,
                             const std::function<void(QAction*)>& setIcon, GEventListenerVoid func);
    // Without makeIcon, a text button.
    QAction* addToolbarItemWith(const std::string& item, const std::function<QIcon()>& makeIcon,
                                GEventListenerVoid func);
    // Connects a new item's trigger to the listener and records it; on the GUI thread.
    QAction* connectItem(QAction* action, GEventListenerVoid func, const std::string& key);
    // The listener an item gets when none is given: reaches the toolkit window, never this object.
    GEventListenerVoid defaultItemListener(const std::string& menu, const std::string& item) const;
    // The menu's key, or raises the message of the operation when no menu is recorded under it.
    std::string requireMenu(const std::string& menu, const std::string& operation) const;
    void forgetToolbarItems();
    void setTimerListenerWrapper(double ms, const GEvent::EventListenerWrapper& listener);

    _Internal_QMainWindow* _toolkitWindow = nullptr;  // never deleted here
    GContainer* _regionContainer = nullptr;           // never deleted here
    GCanvas* _canvas = nullptr;                       // made once, never deleted here
    bool _resizable = true;
    std::atomic<int> _closeOperation{CLOSE_DISPOSE};  // written on the GUI thread, read from any
    Map<std::string, QMenu*> _menus;
    Map<std::string, QAction*> _menuActions;
    QToolBar* _toolbar = nullptr;
    mutable std::mutex _stateMutex;
    WindowState _state;  // under _stateMutex
};

// Free functions beside the window.
int convertColorToRGB(const std::string& colorName);
std::string convertRGBToColor(int color);
// Ends the process with status 0.
void exitGraphics();
GDimension getScreenSize();
double getScreenWidth();
double getScreenHeight();
// Blocks the calling thread; unchecked.
void pause(double milliseconds);
// Repaints the most recently made window, if it still exists.
void repaint();
