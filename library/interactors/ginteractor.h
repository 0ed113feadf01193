#pragma once
// The base of every widget of the library (an "interactor"), and _Internal_QWidget, the mix-in of every
// toolkit-side widget class. An interactor stands between the program's code, which may run on any thread,
// and one toolkit widget, which lives on the GUI thread.
//
// How a widget is written (every widget keeps these rules, but for the departures listed after the example):
//
// 1. Two classes: the library class (GButton, derived from GInteractor) in gbutton.h/gbutton.cpp, and its
//    toolkit-side class (_Internal_QPushButton, derived first from the toolkit widget, second from
//    _Internal_QWidget, with a back pointer to its owner) in gbutton_internal.h, which only library sources
//    and tests include; the public header at most forward-declares it.
// 2. The toolkit widget is made, changed and destroyed only on the GUI thread: the constructor makes it in
//    one GThread::runOnQtGuiThread closure, with getInternalParent(parent) as its toolkit parent, and calls
//    attachToolkitWidget in that same closure. The toolkit object name is the class name, "_" and getID().
// 3. Arguments are checked and converted on the caller's thread before any hand-off, so a refused call
//    raises on the caller's thread, changes nothing and builds no toolkit object. A setter whose value does
//    not change returns before the hand-off.
// 4. A setter hands only the toolkit change to the GUI thread, through changeToolkitWidget, which waits for
//    it and then refreshes what the getters read. Closures capture by value what they need (a reference to
//    the caller's locals is fine: the hand-off waits). A change that cannot alter that state may hand off
//    without the refresh, so that a burst of them stays cheap: the table's writes to cells (a cell's text or
//    format changes neither the table's size nor its font) and the canvas's writes to pixels.
// 5. A getter never waits for the GUI thread and never touches the toolkit widget off the GUI thread: it
//    reads state the library object keeps, under the interactor's lock. The base keeps the toolkit state
//    (geometry, size hint, visibility, enabled state, font, colours) up to date itself; a widget keeps its
//    own values (a button's text) in members it writes under lockForWrite in its setters and, for changes the
//    user makes, in its toolkit-side slots. Never hold the lock across a hand-off.
// 6. Events flow from the toolkit side: a toolkit-side slot or handler, on the GUI thread and only while its
//    back pointer is set, builds a GEvent with the owner as source and the owner's getActionCommand(),
//    and passes it to the owner's fireEvent (GObservable), which drops it while the interactor is hidden or
//    events are off and otherwise calls the listener on the GUI thread or queues the event. The building and
//    the asking whether anyone listens are the shared bridge's, widgetevents_internal.h: a toolkit class
//    calls it rather than writing its own. Listeners are never called while a library lock is held; a
//    listener must not wait for the program thread.
// 7. Every toolkit-side class answers its toolkit size hint with preferredSizeOr(<toolkit base>::sizeHint()).
// 8. The constructor ends with setVisible(false): every interactor starts hidden until a container (or a
//    window region) places it. Where several constructors share their steps, they call one private init
//    (GSlider, GTextArea, GCanvas), or, where only a last step differs, delegate to one private constructor
//    that takes it (GButton and GLabel, whose icon forms differ only in how the picture is set).
// 9. The destructor first calls releaseToolkitWidget(), which takes the interactor out of its container,
//    clears its listeners and detaches the toolkit side on the GUI thread (the toolkit may still deliver
//    events to it); then it forgets its pointer. The toolkit widget itself belongs to its toolkit parent and
//    is not deleted, unless it has none left (it was never placed): then nothing else could ever free it.
//
// A complete widget, in short, as GButton is written (the toolkit side is a QPushButton subclass with an
// _owner pointer that detach() sets to null, and sizeHint() returning
// preferredSizeOr(QPushButton::sizeHint())):
//
//   GButton::GButton(const std::string& text, QWidget* parent) {
//       GThread::runOnQtGuiThread([this, parent]() {
//           _iqpushbutton = new _Internal_QPushButton(this, getInternalParent(parent));
//           attachToolkitWidget(_iqpushbutton);
//       });
//       setText(text);
//       setVisible(false);
//   }
//   GButton::~GButton() { releaseToolkitWidget(); _iqpushbutton = nullptr; }
//   void GButton::setText(const std::string& text) {
//       if (text != getText()) {
//           changeToolkitWidget([this, &text]() {
//               _iqpushbutton->setText(QString::fromStdString(text));
//               QWriteLocker locker(lock());
//               _text = _iqpushbutton->text().toStdString();  // as the toolkit keeps it
//           });
//       }
//       setActionCommand(text);
//   }
//   std::string GButton::getText() const { QReadLocker locker(lock()); return _text; }
//
// Where a widget departs from these rules, and why (each says so at its own class too):
// - GTextArea keeps no copy of its text (rule 5): copying the document after every change would make each
//   append cost as much as the whole document, so its getters read the toolkit document on the GUI thread
//   (at once there, else waiting for it). Its appends are handed over and waited for as every call is, but
//   their text waits on the GUI side and goes into the document in edits of at most 500, one layout, scroll
//   and paint an edit, each append still firing its own "textchange" in order; every other operation first
//   puts the waiting appends in, so it sees every append called before it.
// - GBrowserPane keeps a copy of its HTML: that is rule 5's mirror itself, refreshed on the GUI thread after
//   each change; it is affordable because a pane changes a whole page at a time, not a line at a time.
// - GCanvas guards its pixel image and shapes with a lock of its own, a shared mutex rather than the
//   interactor's recursive lock: they change only on the GUI thread, which reads them unlocked and nests its
//   write steps, while other threads read under the shared side, so a resize reported inside a write step
//   cannot deadlock and a pixel costs no recursive lock. Its pixel writes hand off without the mirror
//   refresh (rule 4) and check their point against an atomic copy of the mirrored size.
// - GTable's cell writes skip the mirror refresh too (rule 4): a cell changes neither size nor font.
// - GWindow is no interactor and has no interactor lock: its getters read a copy of its state (position,
//   size, visibility, window state, title) under a mutex of its own, which its toolkit side refreshes whole
//   before and after every move, resize, show, hide, state or title change. The mutex is held only for that
//   copy, never across a hand-off or while a listener runs.
// - The console, as its text area's owner, edits that area's toolkit document directly on the GUI thread
//   (output inserted before the typed line in one edit block, the input run's own format, the cursor kept in
//   the input area), always through GConsoleWindow::directTextAreaEditor(), instead of through the area's
//   own operations.

#include <atomic>
#include <functional>
#include <string>

#include <QFont>
#include <QReadWriteLock>
#include <QSize>

#include "geometry.h"
#include "gobservable.h"

class GContainer;
class QIcon;
class QPixmap;
class QWidget;
class _Internal_StateWatcher;

// The mix-in of every toolkit-side widget class: the minimum and preferred sizes recorded through the
// interactor, and detach, which cuts the link back to the owner. A size counts as recorded when both its
// parts are 0 or more. Used on the GUI thread only.
class _Internal_QWidget {
public:
    _Internal_QWidget();
    virtual ~_Internal_QWidget();

    // Sets the back pointer to the owner to null, so later toolkit notifications fire nothing. The mix-in
    // itself has none; every toolkit-side class with a back pointer overrides it.
    virtual void detach();
    // Truncated toward zero; no test of whether a size is recorded.
    virtual QSize getMinimumSize() const;
    virtual bool hasMinimumSize() const;
    virtual QSize getPreferredSize() const;
    virtual bool hasPreferredSize() const;
    virtual void setMinimumSize(double width, double height);
    virtual void setMinimumSize(const QSize& size);
    virtual void setPreferredSize(double width, double height);
    virtual void setPreferredSize(const QSize& size);

    // The answer every toolkit-side class gives to the toolkit's size-hint query: the recorded preferred
    // size when there is one, else the toolkit's own hint.
    QSize preferredSizeOr(const QSize& toolkitSizeHint) const;

private:
    friend class GInteractor;
    friend class _Internal_StateWatcher;

    GDimension _minimumSize{-1, -1};
    GDimension _preferredSize{-1, -1};
    // Set while an interactor mirrors this widget's state; told when this widget goes away first.
    _Internal_StateWatcher* _stateWatcher = nullptr;
};

class GInteractor : public GObservable {
public:
    // Based on int: a value outside the list is accepted (and changes nothing).
    enum TextPosition : int { TEXT_BESIDE_ICON = 0, TEXT_UNDER_ICON = 1, TEXT_ONLY = 2 };

    GInteractor();
    ~GInteractor() override;

    // True only while events are on, a toolkit widget exists and it is visible: events of a hidden widget
    // are dropped.
    bool eventsEnabled() const override;
    std::string getType() const override = 0;

    // Does nothing.
    virtual void addActionListener();
    // Empty in the base (buttons have one).
    virtual std::string getAccelerator() const;
    virtual std::string getActionCommand() const;
    // The toolkit widget's colours for its background and foreground roles, as 0xRRGGBB or colour text.
    virtual std::string getBackground() const;
    virtual int getBackgroundInt() const;
    virtual GRectangle getBounds() const;
    virtual std::string getColor() const;
    virtual int getColorInt() const;
    virtual GContainer* getContainer() const;
    // Font text of the toolkit widget's font.
    virtual std::string getFont() const;
    virtual std::string getForeground() const;
    virtual int getForegroundInt() const;
    virtual double getHeight() const;
    virtual int getID() const;
    virtual std::string getIcon() const;
    // The _Internal_QWidget side of the toolkit widget; null only while there is none.
    virtual _Internal_QWidget* getInternalWidget() const = 0;
    virtual GPoint getLocation() const;
    virtual double getMinimumHeight() const;
    // The recorded minimum size, each part truncated; (-1, -1) when none was recorded.
    virtual GDimension getMinimumSize() const;
    virtual double getMinimumWidth() const;
    // '?' in the base.
    virtual char getMnemonic() const;
    // The name set by setName, else getDefaultInteractorName().
    virtual std::string getName() const;
    virtual double getPreferredHeight() const;
    // The recorded preferred size, each part truncated, else the toolkit widget's own size hint.
    virtual GDimension getPreferredSize() const;
    virtual double getPreferredWidth() const;
    virtual GDimension getSize() const;
    virtual QWidget* getWidget() const = 0;
    virtual double getWidth() const;
    // Position relative to the toolkit parent.
    virtual double getX() const;
    virtual double getY() const;
    // True for 0 <= x < width and 0 <= y < height.
    virtual bool inBounds(double x, double y) const;
    virtual bool inBounds(int x, int y) const;
    virtual bool isEnabled() const;
    virtual bool isVisible() const;
    virtual void removeActionListener();
    virtual void removeClickListener();
    virtual void removeDoubleClickListener();
    virtual void removeKeyListener();
    virtual void removeMouseListener();
    virtual void requestFocus();
    // Nothing in the base.
    virtual void setAccelerator(const std::string& accelerator);
    virtual void setActionCommand(const std::string& actionCommand);
    // Registered under the name getActionEventType() answers at the time of the call.
    virtual void setActionListener(GEventListener func);
    virtual void setActionListener(GEventListenerVoid func);
    // The colour is made fully opaque.
    virtual void setBackground(int rgb);
    // An eight-digit "#AARRGGBB" text keeps its alpha; a text GColor rejects raises before anything changes.
    virtual void setBackground(const std::string& color);
    virtual void setBounds(double x, double y, double width, double height);
    virtual void setBounds(const GRectangle& size);
    virtual void setClickListener(GEventListener func);
    virtual void setClickListener(GEventListenerVoid func);
    // The same as setForeground.
    virtual void setColor(int rgb);
    virtual void setColor(const std::string& color);
    virtual void setDoubleClickListener(GEventListener func);
    virtual void setDoubleClickListener(GEventListenerVoid func);
    virtual void setEnabled(bool value);
    virtual void setFont(const QFont& font);
    virtual void setFont(const std::string& font);
    virtual void setForeground(int rgb);
    virtual void setForeground(const std::string& color);
    // Fixes the height (minimum and maximum); a negative height raises.
    virtual void setHeight(double height);
    // Nothing in the base (buttons and labels show icons).
    virtual void setIcon(const QIcon& icon);
    virtual void setIcon(const QPixmap& icon);
    // Records the file name only.
    virtual void setIcon(const std::string& filename, bool retainIconSize = true);
    // "keypress", "keyrelease", "keytype".
    virtual void setKeyListener(GEventListener func);
    virtual void setKeyListener(GEventListenerVoid func);
    // Keeps the current size.
    virtual void setLocation(double x, double y);
    // Recorded only: the toolkit widget's own minimum size is not changed.
    virtual void setMinimumSize(double width, double height);
    virtual void setMinimumSize(const GDimension& size);
    // Nothing in the base.
    virtual void setMnemonic(char mnemonic);
    // Every mouse event name, "click" included.
    virtual void setMouseListener(GEventListener func);
    virtual void setMouseListener(GEventListenerVoid func);
    // An empty name brings the default name back.
    virtual void setName(const std::string& name);
    virtual void setPreferredHeight(double height);
    // Recorded; the toolkit's layouts see it the next time they ask for the size hint.
    virtual void setPreferredSize(double width, double height);
    // Unchecked: a negative part counts as no recorded size, so the toolkit's own hint applies again.
    virtual void setPreferredSize(const GDimension& size);
    virtual void setPreferredWidth(double width);
    // Keeps the position; fixes the size and makes it the toolkit minimum.
    virtual void setSize(double width, double height);
    virtual void setSize(const GDimension& size);
    virtual void setTooltip(const std::string& tooltipText);
    // Showing an interactor that is in no container does nothing; hiding always hides.
    virtual void setVisible(bool visible);
    // Fixes the width; unchecked.
    virtual void setWidth(double width);
    virtual void setX(double x);
    virtual void setY(double y);

    // The given parent, else the toolkit window of the most recently made window while it exists, else null.
    static QWidget* getInternalParent(QWidget* parent);
    // "Alt-", "Command-", "Ctrl-", "Meta-" and "Shift-" get a "+" in place of their hyphen.
    static std::string normalizeAccelerator(const std::string& accelerator);

    // For subclasses and containers.
    // "click" in the base; a widget whose action is another event overrides it.
    virtual std::string getActionEventType() const;
    // getType(), "_" and the id.
    virtual std::string getDefaultInteractorName() const;
    // The interactor's recursive read-write lock.
    virtual void lockForRead();
    virtual void lockForReadConst() const;
    virtual void lockForWrite();
    virtual void lockForWriteConst() const;
    // Called by containers with themselves when they take the interactor and with null when they give it up;
    // null also takes the toolkit widget off its toolkit parent and hides it.
    virtual void setContainer(GContainer* container);
    virtual void unlock();
    virtual void unlockConst() const;

protected:
    // On the GUI thread, right after the toolkit widget is made: the base starts mirroring its state for the
    // getters. The widget must be the one getWidget() answers.
    void attachToolkitWidget(QWidget* widget);
    // Runs the toolkit change on the GUI thread (at once there, else waiting for it), then refreshes what
    // the getters read. An error the change raises reaches the caller.
    void changeToolkitWidget(const std::function<void()>& change);
    // The first step of every destructor (see the rules above); later calls do nothing. A toolkit widget
    // left without a toolkit parent is deleted too, unless the interactor only wraps a widget it does not
    // own.
    void releaseToolkitWidget(bool deleteIfOrphaned = true);
    // On the GUI thread, with the lock held for writing: copy whatever the getters read from the toolkit
    // widget. Overrides call the base form first. Runs after every changeToolkitWidget and whenever the
    // toolkit moves, resizes, shows, hides or restyles the widget.
    virtual void captureToolkitState();
    // Takes the lock and calls captureToolkitState; on the GUI thread only.
    void refreshToolkitState();
    // The interactor's lock, for QReadLocker and QWriteLocker in subclasses.
    QReadWriteLock* lock() const { return &_lock; }

private:
    friend class _Internal_StateWatcher;

    // What the getters read, copied from the toolkit widget on the GUI thread.
    struct ToolkitState {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        QSize sizeHint{-1, -1};
        GDimension minimumSize{-1, -1};
        GDimension preferredSize{-1, -1};
        bool hasPreferredSize = false;
        bool visible = false;
        bool enabled = true;
        int background = 0;
        int foreground = 0;
        std::string font;
    };

    // The palette change of both setBackground forms, on the GUI thread.
    void changeBackground(const QColor& color);
    void changeForeground(const QColor& color);

    std::string _actionCommand;
    std::string _actionEventType = "click";
    std::string _icon;
    std::string _name;
    int _id;
    GContainer* _container = nullptr;
    mutable QReadWriteLock _lock{QReadWriteLock::Recursive};
    ToolkitState _state;
    _Internal_StateWatcher* _stateWatcher = nullptr;  // a child of the toolkit widget, GUI thread only
    bool _released = false;

    // How many interactors have been made; each takes the next value as its id, whatever thread makes it.
    static std::atomic<int> _interactorCount;
};
