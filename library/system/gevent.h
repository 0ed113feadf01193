#pragma once
// The library's one event record: what widgets and windows fire, listeners receive and the event queue keeps.
// An event's class is one bit (so masks combine classes); its type counts up from its class's value.

#include <functional>
#include <iosfwd>
#include <string>

#include "geometry.h"

#include <Qt>

class GObservable;
class GEvent;
class QEvent;

// Both based on int: an event may carry a value outside the lists (its text form is "UNKNOWN").
enum EventClass : int {
    NULL_EVENT = 0x0000,
    ACTION_EVENT = 0x0010,
    KEY_EVENT = 0x0020,
    TIMER_EVENT = 0x0040,
    WINDOW_EVENT = 0x0080,
    MOUSE_EVENT = 0x0100,
    CLICK_EVENT = 0x0200,
    TABLE_EVENT = 0x0400,
    SERVER_EVENT = 0x0800,
    CHANGE_EVENT = 0x1000,
    HYPERLINK_EVENT = 0x2000,
    SCROLL_EVENT = 0x4000,
    ANY_EVENT = 0x7ff0  // every class together
};

enum EventType : int {
    NULL_TYPE = 0,

    ACTION_PERFORMED = ACTION_EVENT + 1,
    ACTION_MENU = ACTION_EVENT + 2,

    KEY_PRESSED = KEY_EVENT + 1,
    KEY_RELEASED = KEY_EVENT + 2,
    KEY_TYPED = KEY_EVENT + 3,

    TIMER_TICKED = TIMER_EVENT + 1,

    WINDOW_CLOSED = WINDOW_EVENT + 1,
    WINDOW_RESIZED = WINDOW_EVENT + 2,
    CONSOLE_CLOSED = WINDOW_EVENT + 3,
    WINDOW_CLOSING = WINDOW_EVENT + 4,
    WINDOW_MINIMIZED = WINDOW_EVENT + 5,
    WINDOW_RESTORED = WINDOW_EVENT + 6,
    WINDOW_MAXIMIZED = WINDOW_EVENT + 7,

    MOUSE_CLICKED = MOUSE_EVENT + 1,
    MOUSE_PRESSED = MOUSE_EVENT + 2,
    MOUSE_RELEASED = MOUSE_EVENT + 3,
    MOUSE_MOVED = MOUSE_EVENT + 4,
    MOUSE_DRAGGED = MOUSE_EVENT + 5,
    MOUSE_ENTERED = MOUSE_EVENT + 6,
    MOUSE_EXITED = MOUSE_EVENT + 7,
    MOUSE_WHEEL_DOWN = MOUSE_EVENT + 8,
    MOUSE_WHEEL_UP = MOUSE_EVENT + 9,
    MOUSE_DOUBLE_CLICKED = MOUSE_EVENT + 10,

    TABLE_UPDATED = TABLE_EVENT + 1,
    TABLE_SELECTED = TABLE_EVENT + 2,
    TABLE_EDIT_BEGIN = TABLE_EVENT + 3,
    TABLE_REPLACE_BEGIN = TABLE_EVENT + 4,
    TABLE_EDIT_CANCEL = TABLE_EVENT + 5,
    TABLE_CUT = TABLE_EVENT + 6,
    TABLE_COPY = TABLE_EVENT + 7,
    TABLE_PASTE = TABLE_EVENT + 8,

    SERVER_REQUEST = SERVER_EVENT + 1,

    STATE_CHANGED = CHANGE_EVENT + 1,

    HYPERLINK_CLICKED = HYPERLINK_EVENT + 1,

    SCROLL_SCROLLED = SCROLL_EVENT + 1
};

// Bits of getModifiers. The two click bits are only read by the click tests.
enum ModifierBit {
    SHIFT_DOWN = 1,
    CTRL_DOWN = 2,
    META_DOWN = 4,
    ALT_DOWN = 8,
    RIGHT_CLICK_DOWN = 64,
    MIDDLE_CLICK_DOWN = 128
};

// Key codes after setKeyCode's mapping: below 256 character codes, above it the toolkit's key numbers.
enum KeyCode {
    BACKSPACE_KEY = 8,
    TAB_KEY = 9,
    ENTER_KEY = 10,
    CLEAR_KEY = 12,
    RETURN_KEY = 13,
    PAUSE_KEY = 19,
    CAPS_LOCK_KEY = 20,
    ESCAPE_KEY = 27,
    DELETE_KEY = 127,
    INSERT_KEY = 0x1000006,
    PRINT_SCREEN_KEY = 0x1000009,
    HOME_KEY = 0x1000010,
    END_KEY = 0x1000011,
    LEFT_ARROW_KEY = 0x1000012,
    UP_ARROW_KEY = 0x1000013,
    RIGHT_ARROW_KEY = 0x1000014,
    DOWN_ARROW_KEY = 0x1000015,
    PAGE_UP_KEY = 0x1000016,
    PAGE_DOWN_KEY = 0x1000017,
    SHIFT_KEY = 0x1000020,
    CTRL_KEY = 0x1000021,
    META_KEY = 0x1000022,
    ALT_KEY = 0x1000023,
    NUM_LOCK_KEY = 0x1000025,
    SCROLL_LOCK_KEY = 0x1000026,
    F1_KEY = 0x1000030,
    F2_KEY = 0x1000031,
    F3_KEY = 0x1000032,
    F4_KEY = 0x1000033,
    F5_KEY = 0x1000034,
    F6_KEY = 0x1000035,
    F7_KEY = 0x1000036,
    F8_KEY = 0x1000037,
    F9_KEY = 0x1000038,
    F10_KEY = 0x1000039,
    F11_KEY = 0x100003a,
    F12_KEY = 0x100003b,
    WINDOWS_KEY = 0x1000053,
    MENU_KEY = 0x1000055,
    HELP_KEY = 0x1000058
};

// A listener that receives its own copy of the event, and one that takes nothing.
using GEventListener = std::function<void(GEvent)>;
using GEventListenerVoid = std::function<void()>;

class GEvent {
public:
    // Holds one listener of either kind; exactly one of the two handlers is set.
    struct EventListenerWrapper {
        GEventListener handler;
        GEventListenerVoid handlerVoid;
        bool isVoid = false;

        EventListenerWrapper() = default;
        EventListenerWrapper(GEventListener func);
        EventListenerWrapper(GEventListenerVoid func);
        EventListenerWrapper(const EventListenerWrapper& other) = default;
        EventListenerWrapper& operator=(const EventListenerWrapper& other) = default;

        // Calls the handler that is set: the void one without arguments, the other with a copy of the event.
        void fireEvent(const GEvent& event) const;
    };

    // The current time is taken as the event's time stamp.
    GEvent(EventClass eventClass = NULL_EVENT, EventType eventType = NULL_TYPE,
           const std::string& eventName = "", GObservable* source = nullptr);
    GEvent(const GEvent& other) = default;
    GEvent& operator=(const GEvent& other) = default;
    virtual ~GEvent();

    virtual std::string getActionCommand() const;
    virtual int getButton() const;
    virtual EventClass getClass() const;
    virtual int getColumn() const;
    virtual EventClass getEventClass() const;
    virtual EventType getEventType() const;
    virtual GObservable* getInteractor() const;
    virtual QEvent* getInternalEvent() const;
    virtual char getKeyChar() const;
    virtual int getKeyCode() const;
    virtual GPoint getLocation() const;
    virtual int getModifiers() const;
    virtual std::string getName() const;
    virtual std::string getRequestURL() const;
    virtual int getRow() const;
    virtual GObservable* getSource() const;
    virtual long getTime() const;
    virtual EventType getType() const;
    virtual double getX() const;
    virtual double getY() const;
    // Clears the accepted flag of the toolkit event the record was made from, if any.
    virtual void ignore();
    virtual bool isAltKeyDown() const;
    virtual bool isCtrlKeyDown() const;
    virtual bool isCtrlOrCommandKeyDown() const;
    virtual bool isDoubleClick() const;
    virtual bool isLeftClick() const;
    virtual bool isMiddleClick() const;
    virtual bool isRightClick() const;
    virtual bool isMetaKeyDown() const;
    virtual bool isShiftKeyDown() const;
    virtual void setActionCommand(const std::string& actionCommand);
    virtual void setButton(int button);
    virtual void setInternalEvent(QEvent* event);
    // A carriage return is kept as a line feed.
    virtual void setKeyChar(char keyChar);
    // The first byte of the text; an empty text changes nothing.
    virtual void setKeyChar(const std::string& keyChar);
    // Maps the toolkit's key numbers onto the library's codes and sets the key character to match.
    virtual void setKeyCode(int keyCode);
    virtual void setModifiers(Qt::KeyboardModifiers modifiers);
    virtual void setRequestURL(const std::string& requestUrl);
    virtual void setRowAndColumn(int row, int col);
    virtual void setSource(GObservable* source);
    virtual void setX(double x);
    virtual void setY(double y);
    virtual std::string toString() const;

    // Milliseconds since the epoch, from the wall clock.
    static long getCurrentTimeMS();
    static std::string classToString(int eventClass);
    static std::string typeToString(int eventType);
    static std::string keyCodeToString(int keyCode);

    // Ready-made listeners: one does nothing, the other prints "log event: " and the event on standard
    // output. Plain function pointers, so that they are usable from any other file's static initialisation.
    static void (*const EMPTY_EVENT_LISTENER)(GEvent);
    static void (*const LOG_EVENT)(GEvent);

private:
    std::string _actionCommand;
    int _button = 0;
    EventClass _class;
    char _keyChar = 0;
    int _keyCode = 0;
    int _modifiers = 0;
    std::string _name;
    std::string _requestUrl;
    GObservable* _source;
    long _time;
    EventType _type;
    double _x = 0;
    double _y = 0;
    int _row = 0;
    int _col = 0;
    QEvent* _internalEvent = nullptr;
};

std::ostream& operator<<(std::ostream& out, const GEvent& event);
