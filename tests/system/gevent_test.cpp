/*
 * Checks the values and texts of GEvent without a window or event loop: events are built by hand,
 * changed through their setters and read back. Tables of cases pin down the numbers behind event
 * classes, types and keys, including values just outside the known ones. The text tests compare
 * whole strings after masking the time stamp, the one part that differs from run to run. The last
 * tests cover what events share with the outside, namely the toolkit event they point to and the
 * listeners they are passed to.
 */
#include "gevent.h"
#include "gobservable.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The event's text with its time stamp replaced by T, so that forms can be compared whole.
std::string textWithoutTime(const GEvent& event) {
    std::string text = event.toString();
    // The stamp is built from the event's own time and searched with its label, so equal digits
    // elsewhere in the text are left alone. If it is missing, the text comes back unchanged and
    // the caller's comparison fails visibly.
    const std::string stamp = ",time=" + std::to_string(event.getTime());
    const size_t at = text.find(stamp);
    return at == std::string::npos ? text : text.replace(at, stamp.size(), ",time=T");
}

// Gives the text test a source object with a known type name to attach to an event.
class NamedSource : public GObservable {
public:
    std::string getType() const override { return "NamedSource"; }
};

}  // namespace

TEST(GEventText, ClassAndTypeNamesWithUnknownValues) {
    struct Case {
        int value;
        const char* name;
    };
    // Each class is one bit, from 16 to 16384, so classes can be combined in a mask. A name exists
    // for a single class: 48 is 16 + 32 and 32752 is all eleven bits together, and both give
    // UNKNOWN, as does 1, which is no class bit.
    const Case classes[] = {
        {0, "NULL_EVENT"},      {16, "ACTION_EVENT"},   {32, "KEY_EVENT"},         {64, "TIMER_EVENT"},
        {128, "WINDOW_EVENT"},  {256, "MOUSE_EVENT"},   {512, "CLICK_EVENT"},      {1024, "TABLE_EVENT"},
        {2048, "SERVER_EVENT"}, {4096, "CHANGE_EVENT"}, {8192, "HYPERLINK_EVENT"}, {16384, "SCROLL_EVENT"},
        {48, "UNKNOWN"},        {1, "UNKNOWN"},         {32752, "UNKNOWN"}};
    for (const Case& c : classes) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GEvent::classToString(c.value), c.name);
    }
    // A type is its class bit plus a number counted from 1, such as 266 = 256 + 10. The three
    // unknown values probe the edges: 136 and 1033 lie just past the last window and table types,
    // and 16 is a class with no number added.
    const Case types[] = {{0, "NULL_TYPE"},
                          {17, "ACTION_PERFORMED"},
                          {18, "ACTION_MENU"},
                          {33, "KEY_PRESSED"},
                          {34, "KEY_RELEASED"},
                          {35, "KEY_TYPED"},
                          {65, "TIMER_TICKED"},
                          {129, "WINDOW_CLOSED"},
                          {130, "WINDOW_RESIZED"},
                          {131, "CONSOLE_CLOSED"},
                          {132, "WINDOW_CLOSING"},
                          {133, "WINDOW_MINIMIZED"},
                          {134, "WINDOW_RESTORED"},
                          {135, "WINDOW_MAXIMIZED"},
                          {257, "MOUSE_CLICKED"},
                          {258, "MOUSE_PRESSED"},
                          {259, "MOUSE_RELEASED"},
                          {260, "MOUSE_MOVED"},
                          {261, "MOUSE_DRAGGED"},
                          {262, "MOUSE_ENTERED"},
                          {263, "MOUSE_EXITED"},
                          {264, "MOUSE_WHEEL_DOWN"},
                          {265, "MOUSE_WHEEL_UP"},
                          {266, "MOUSE_DOUBLE_CLICKED"},
                          {1025, "TABLE_UPDATED"},
                          {1026, "TABLE_SELECTED"},
                          {1027, "TABLE_EDIT_BEGIN"},
                          {1028, "TABLE_REPLACE_BEGIN"},
                          {1029, "TABLE_EDIT_CANCEL"},
                          {1030, "TABLE_CUT"},
                          {1031, "TABLE_COPY"},
                          {1032, "TABLE_PASTE"},
                          {2049, "SERVER_REQUEST"},
                          {4097, "STATE_CHANGED"},
                          {8193, "HYPERLINK_CLICKED"},
                          {16385, "SCROLL_SCROLLED"},
                          {136, "UNKNOWN"},
                          {16, "UNKNOWN"},
                          {1033, "UNKNOWN"}};
    for (const Case& c : types) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GEvent::typeToString(c.value), c.name);
    }
    // The sum of the class bits 16 to 16384, that is 32768 - 16. A new class bit would change this
    // value.
    EXPECT_EQ(ANY_EVENT, 32752);
}

TEST(GEventText, KeyCodeNames) {
    struct Case {
        int code;
        std::string name;
    };
    // Codes 10 and 13 share one name. Function keys run on without a gap, so F12 is 0x1000030 + 11
    // = 0x100003B. In the last row 0x141 keeps its low byte 0x41, which is "A".
    const Case cases[] = {{8, "Bksp"},
                          {9, "Tab"},
                          {10, "Enter"},
                          {13, "Enter"},
                          {12, "Clear"},
                          {19, "Pause"},
                          {20, "CapsLock"},
                          {27, "Esc"},
                          {127, "Del"},
                          {0x1000006, "Ins"},
                          {0x1000009, "PrtSc"},
                          {0x1000010, "Home"},
                          {0x1000011, "End"},
                          {0x1000012, "Left"},
                          {0x1000013, "Up"},
                          {0x1000014, "Right"},
                          {0x1000015, "Down"},
                          {0x1000016, "PgUp"},
                          {0x1000017, "PgDn"},
                          {0x1000020, "Shift"},
                          {0x1000021, "Ctrl"},
                          {0x1000022, "Meta"},
                          {0x1000023, "Alt"},
                          {0x1000025, "NumLock"},
                          {0x1000026, "ScrollLock"},
                          {0x1000030, "F1"},
                          {0x1000038, "F9"},
                          {0x1000039, "F10"},
                          {0x100003B, "F12"},
                          {0x1000053, "Win"},
                          {0x1000055, "Menu"},
                          {0x1000058, "Help"},
                          {65, "A"},
                          {92, "\\"},
                          // Anything else: the low 8 bits as one character.
                          {0x1000002, std::string(1, '\x02')},
                          {0x141, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GEvent::keyCodeToString(c.code), c.name);
    }
}

TEST(GEventKeys, SetKeyCodeMapsToolkitKeysAndSetsTheCharacter) {
    struct Case {
        // The key as passed to setKeyCode, either a plain character code or a Qt key constant.
        int given;
        int code;
        int character;  // -1: unchanged from the earlier 'z'
    };
    // The stored character is the low byte of the mapped code, not of the given one: both Super
    // keys become 0x1000053 and so 0x53. Plain codes are taken up to 254, while 0, 255 and
    // negative values leave the character alone. Key_Help is not mapped here, although
    // keyCodeToString has a name for the same code.
    const Case cases[] = {
        {13, 10, 10},
        {Qt::Key_Return, 10, 10},
        {Qt::Key_Enter, 10, 10},
        {'a', 'a', 'a'},
        {254, 254, static_cast<char>(254)},
        {Qt::Key_Escape, 27, 27},
        {Qt::Key_Tab, 9, 9},
        {Qt::Key_Backspace, 8, 8},
        {Qt::Key_Delete, 127, 127},
        {Qt::Key_Pause, 19, 19},
        {Qt::Key_CapsLock, 20, 20},
        {Qt::Key_Super_L, 0x1000053, 0x53},
        {Qt::Key_Super_R, 0x1000053, 0x53},
        {Qt::Key_AltGr, 0x1000023, 0x23},
        {Qt::Key_Home, 0x1000010, 16},
        {Qt::Key_F1, 0x1000030, 48},
        {Qt::Key_F12, 0x100003B, 0x3B},
        {Qt::Key_Shift, 0x1000020, 32},
        {Qt::Key_Insert, 0x1000006, 6},
        {Qt::Key_Print, 0x1000009, 9},
        {Qt::Key_NumLock, 0x1000025, 0x25},
        {Qt::Key_Menu, 0x1000055, 0x55},
        // Kept as given, the character left alone.
        {0, 0, -1},
        {255, 255, -1},
        {-5, -5, -1},
        {Qt::Key_Backtab, Qt::Key_Backtab, -1},
        {Qt::Key_Help, Qt::Key_Help, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        GEvent event(KEY_EVENT, KEY_PRESSED, "keypress");
        // Set beforehand so that a case that must not touch the character can be told from one
        // that sets it.
        event.setKeyChar('z');
        event.setKeyCode(c.given);
        EXPECT_EQ(event.getKeyCode(), c.code);
        // The cast gives the expected value the same signedness as char on the platform, which
        // matters for codes above 127 such as 254.
        EXPECT_EQ(event.getKeyChar(), c.character == -1 ? 'z' : static_cast<char>(c.character));
    }
}

TEST(GEventKeys, SetKeyCharTurnsReturnIntoLineFeedAndIgnoresEmptyText) {
    GEvent event(KEY_EVENT, KEY_TYPED, "keytype");
    event.setKeyChar('\r');
    EXPECT_EQ(event.getKeyChar(), '\n');
    // Of a longer text just the first character is taken.
    event.setKeyChar(std::string("xy"));
    EXPECT_EQ(event.getKeyChar(), 'x');
    // An empty text has no first character, so the earlier 'x' stays instead of becoming a NUL.
    event.setKeyChar(std::string());
    EXPECT_EQ(event.getKeyChar(), 'x');
    // The text form converts a carriage return just as the single-character form does.
    event.setKeyChar(std::string("\r"));
    EXPECT_EQ(event.getKeyChar(), '\n');
}

TEST(GEventKeys, ModifiersKeepOnlyShiftControlMetaAlt) {
    GEvent event(KEY_EVENT, KEY_PRESSED, "keypress");
    // The keypad flag is dropped, leaving 3, the bits 1 and 2 for Shift and Ctrl. Keeping it would
    // break callers that compare the modifiers as a whole number.
    event.setModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(event.getModifiers(), 3);
    EXPECT_TRUE(event.isShiftKeyDown());
    EXPECT_TRUE(event.isCtrlKeyDown());
    EXPECT_TRUE(event.isCtrlOrCommandKeyDown());
    EXPECT_FALSE(event.isMetaKeyDown());
    EXPECT_FALSE(event.isAltKeyDown());

    // Replaces the earlier modifiers rather than adding to them, so Ctrl is no longer down. The
    // result 12 is 4 + 8 for Meta and Alt, with the group switch flag dropped.
    event.setModifiers(Qt::MetaModifier | Qt::AltModifier | Qt::GroupSwitchModifier);
    EXPECT_EQ(event.getModifiers(), 12);
    // Meta alone is enough for this test, though isCtrlKeyDown() stays false.
    EXPECT_TRUE(event.isCtrlOrCommandKeyDown());
    EXPECT_FALSE(event.isCtrlKeyDown());
    EXPECT_TRUE(event.isAltKeyDown());

    event.setModifiers(Qt::NoModifier);
    EXPECT_EQ(event.getModifiers(), 0);
    EXPECT_FALSE(event.isCtrlOrCommandKeyDown());
}

TEST(GEventMouse, ClickTests) {
    struct Case {
        int button;
        bool left, right, middle;
    };
    // The numbers match Qt's button flags: 1 left, 2 right, 4 middle. An event without a button,
    // 0, also counts as a left click.
    const Case cases[] = {
        {0, true, false, false}, {1, true, false, false}, {2, false, true, false}, {4, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GEvent event(MOUSE_EVENT, MOUSE_CLICKED, "click");
        event.setButton(c.button);
        EXPECT_EQ(event.isLeftClick(), c.left);
        EXPECT_EQ(event.isRightClick(), c.right);
        EXPECT_EQ(event.isMiddleClick(), c.middle);
        EXPECT_FALSE(event.isDoubleClick());
    }
    // Either the name or the type makes a double click, so one of them suffices. The name is
    // compared with case, as the third check shows.
    EXPECT_TRUE(GEvent(MOUSE_EVENT, MOUSE_CLICKED, "doubleclick").isDoubleClick());
    EXPECT_TRUE(GEvent(MOUSE_EVENT, MOUSE_DOUBLE_CLICKED, "click").isDoubleClick());
    EXPECT_FALSE(GEvent(MOUSE_EVENT, MOUSE_CLICKED, "DoubleClick").isDoubleClick());
}

TEST(GEventMouse, LocationFromCoordinates) {
    GEvent event(MOUSE_EVENT, MOUSE_MOVED, "mousemove");
    // Coordinates are kept as floating point and may be negative. 10.5 has an exact binary form,
    // so comparing for equality is sound.
    event.setX(10.5);
    event.setY(-3);
    EXPECT_EQ(event.getLocation().getX(), 10.5);
    EXPECT_EQ(event.getLocation().getY(), -3);
}

TEST(GEventText, FormsByClass) {
    GEvent key(KEY_EVENT, KEY_PRESSED, "keypress");
    // The code appears with its name in brackets, so 'a' gives key=97(a).
    key.setKeyCode('a');
    EXPECT_EQ(textWithoutTime(key),
              "GEvent(class=KEY_EVENT,type=KEY_PRESSED,name=keypress,time=T,key=97(a))");

    GEvent mouse(MOUSE_EVENT, MOUSE_PRESSED, "mousepress");
    mouse.setX(10.5);
    mouse.setY(20);
    mouse.setButton(1);
    // An action command is printed in quotes before the fields that belong to the event's class.
    mouse.setActionCommand("go");
    EXPECT_EQ(textWithoutTime(mouse),
              "GEvent(class=MOUSE_EVENT,type=MOUSE_PRESSED,name=mousepress,time=T,actionCommand=\"go\","
              "x=10.5,y=20,button=1)");

    GEvent table(TABLE_EVENT, TABLE_SELECTED, "tableselect");
    // Row and column are printed for the table class, where the mouse form has coordinates and
    // button.
    table.setRowAndColumn(3, 7);
    EXPECT_EQ(textWithoutTime(table),
              "GEvent(class=TABLE_EVENT,type=TABLE_SELECTED,name=tableselect,time=T,row=3,col=7)");

    GEvent window(WINDOW_EVENT, WINDOW_CLOSED, "close");
    EXPECT_EQ(textWithoutTime(window), "GEvent(class=WINDOW_EVENT,type=WINDOW_CLOSED,name=close,time=T)");
    NamedSource source;
    // The event keeps a pointer to the source, so the source must outlive its use. A source adds
    // its own text ahead of the action command; without one, as in the check above, the field is
    // left out entirely.
    window.setSource(&source);
    window.setActionCommand("bye");
    EXPECT_EQ(textWithoutTime(window),
              "GEvent(class=WINDOW_EVENT,type=WINDOW_CLOSED,name=close,time=T,source=" + source.toString() +
                  ",actionCommand=\"bye\")");
    EXPECT_EQ(window.getInteractor(), &source);

    // The value 48 holds the key bit as well as the action bit but equals neither class. The key
    // code set next is therefore not printed, which shows that the form is chosen by the exact
    // class.
    GEvent odd(static_cast<EventClass>(48), static_cast<EventType>(136), "odd");
    odd.setKeyCode('q');
    EXPECT_EQ(textWithoutTime(odd), "GEvent(class=UNKNOWN,type=UNKNOWN,name=odd,time=T)");

    // The stream form is the same text, written with the stream's own formatting.
    std::ostringstream out;
    out << key;
    EXPECT_EQ(out.str(), key.toString());
}

TEST(GEvent, EmptyEventAndTimeStamp) {
    // Taken straight from the system clock, so the test also confirms that event times are
    // milliseconds since the epoch and not some other unit or start.
    const long before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    GEvent event;
    const long after = GEvent::getCurrentTimeMS();
    EXPECT_EQ(event.getClass(), NULL_EVENT);
    EXPECT_EQ(event.getType(), NULL_TYPE);
    EXPECT_EQ(event.getName(), "");
    EXPECT_EQ(event.getSource(), nullptr);
    EXPECT_EQ(event.getInternalEvent(), nullptr);
    // Both bounds allow equality because all three times can fall within the same millisecond.
    EXPECT_LE(before, event.getTime());
    EXPECT_LE(event.getTime(), after);
}

TEST(GEvent, IgnoreClearsTheToolkitEventsAcceptedFlag) {
    GEvent event(KEY_EVENT, KEY_PRESSED, "keypress");
    event.ignore();  // no toolkit event: nothing happens

    QEvent toolkitEvent(QEvent::KeyPress);
    // Puts the flag in a known state first, so that the final check can only pass if ignore()
    // cleared it.
    toolkitEvent.accept();
    event.setInternalEvent(&toolkitEvent);
    // The copy shares the pointer to the toolkit event, so ignoring the copy is seen on the
    // original object. This matters because listeners may receive the event by value.
    GEvent copy = event;
    copy.ignore();
    EXPECT_FALSE(toolkitEvent.isAccepted());
}

TEST(GEvent, ReadyMadeListeners) {
    GEvent event(ACTION_EVENT, ACTION_PERFORMED, "click");
    std::ostringstream captured;
    // Sends cout into the string stream so that the listeners' output can be compared.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    GEvent::EMPTY_EVENT_LISTENER(event);
    GEvent::LOG_EVENT(event);
    // The old buffer must be back before the string stream is destroyed, or cout would keep
    // pointing at freed memory.
    std::cout.rdbuf(old);
    // An exact match also shows that the empty listener printed nothing.
    EXPECT_EQ(captured.str(), "log event: " + event.toString() + "\n");
}

TEST(GEvent, ListenerWrapperCallsTheHandlerThatIsSet) {
    std::string seen;
    // Naming the listener type picks the constructor, and with it whether fireEvent passes the
    // event on or calls a handler without arguments. Both lambdas hold a reference to the string,
    // which is declared first and so outlives the wrappers.
    GEvent::EventListenerWrapper withEvent(GEventListener([&](GEvent e) { seen += e.getName(); }));
    GEvent::EventListenerWrapper withoutEvent(GEventListenerVoid([&]() { seen += "-void"; }));
    withEvent.fireEvent(GEvent(ACTION_EVENT, ACTION_PERFORMED, "click"));
    withoutEvent.fireEvent(GEvent(ACTION_EVENT, ACTION_PERFORMED, "ignored"));
    GEvent::EventListenerWrapper assigned;
    // Assignment takes over the handler, so the copy appends to the same string.
    assigned = withEvent;
    assigned.fireEvent(GEvent(ACTION_EVENT, ACTION_PERFORMED, "+again"));
    // The three calls add "click", "-void" and "+again" in turn. The name "ignored" is absent
    // because the second handler never receives its event.
    EXPECT_EQ(seen, "click-void+again");
}
