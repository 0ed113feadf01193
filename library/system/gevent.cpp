/*
 * Fills in, normalises and prints the event record that listeners receive by value. The
 * constructor stamps the time, and the setters then add whatever details suit the event's class.
 * Key numbers and modifier flags coming from Qt are translated on the way in, so the getters and
 * the printing code deal only in the library's own codes. All text output runs through the stream
 * operator, which looks names up in the constant tables at the top. Source and toolkit event are
 * plain pointers that copies of a record share.
 */
#include "gevent.h"

#include "gobservable.h"

#include <QEvent>

#include <iostream>
#include <sstream>

#include <sys/time.h>

namespace {

// One row of a name table. The value is a plain int so that classes, types and key codes can share
// one lookup.
struct Name {
    int value;
    const char* text;
};

// Holds single classes only, so a mask such as ANY_EVENT or MOUSE_EVENT | CLICK_EVENT has no row
// and prints as "UNKNOWN".
const Name CLASS_NAMES[] = {
    {NULL_EVENT, "NULL_EVENT"},     {ACTION_EVENT, "ACTION_EVENT"},       {KEY_EVENT, "KEY_EVENT"},
    {TIMER_EVENT, "TIMER_EVENT"},   {WINDOW_EVENT, "WINDOW_EVENT"},       {MOUSE_EVENT, "MOUSE_EVENT"},
    {CLICK_EVENT, "CLICK_EVENT"},   {TABLE_EVENT, "TABLE_EVENT"},         {SERVER_EVENT, "SERVER_EVENT"},
    {CHANGE_EVENT, "CHANGE_EVENT"}, {HYPERLINK_EVENT, "HYPERLINK_EVENT"}, {SCROLL_EVENT, "SCROLL_EVENT"},
};

const Name TYPE_NAMES[] = {
    {NULL_TYPE, "NULL_TYPE"},
    {ACTION_PERFORMED, "ACTION_PERFORMED"},
    {ACTION_MENU, "ACTION_MENU"},
    {KEY_PRESSED, "KEY_PRESSED"},
    {KEY_RELEASED, "KEY_RELEASED"},
    {KEY_TYPED, "KEY_TYPED"},
    {TIMER_TICKED, "TIMER_TICKED"},
    {WINDOW_CLOSED, "WINDOW_CLOSED"},
    {WINDOW_RESIZED, "WINDOW_RESIZED"},
    {CONSOLE_CLOSED, "CONSOLE_CLOSED"},
    {WINDOW_CLOSING, "WINDOW_CLOSING"},
    {WINDOW_MINIMIZED, "WINDOW_MINIMIZED"},
    {WINDOW_RESTORED, "WINDOW_RESTORED"},
    {WINDOW_MAXIMIZED, "WINDOW_MAXIMIZED"},
    {MOUSE_CLICKED, "MOUSE_CLICKED"},
    {MOUSE_PRESSED, "MOUSE_PRESSED"},
    {MOUSE_RELEASED, "MOUSE_RELEASED"},
    {MOUSE_MOVED, "MOUSE_MOVED"},
    {MOUSE_DRAGGED, "MOUSE_DRAGGED"},
    {MOUSE_ENTERED, "MOUSE_ENTERED"},
    {MOUSE_EXITED, "MOUSE_EXITED"},
    {MOUSE_WHEEL_DOWN, "MOUSE_WHEEL_DOWN"},
    {MOUSE_WHEEL_UP, "MOUSE_WHEEL_UP"},
    {MOUSE_DOUBLE_CLICKED, "MOUSE_DOUBLE_CLICKED"},
    {TABLE_UPDATED, "TABLE_UPDATED"},
    {TABLE_SELECTED, "TABLE_SELECTED"},
    {TABLE_EDIT_BEGIN, "TABLE_EDIT_BEGIN"},
    {TABLE_REPLACE_BEGIN, "TABLE_REPLACE_BEGIN"},
    {TABLE_EDIT_CANCEL, "TABLE_EDIT_CANCEL"},
    {TABLE_CUT, "TABLE_CUT"},
    {TABLE_COPY, "TABLE_COPY"},
    {TABLE_PASTE, "TABLE_PASTE"},
    {SERVER_REQUEST, "SERVER_REQUEST"},
    {STATE_CHANGED, "STATE_CHANGED"},
    {HYPERLINK_CLICKED, "HYPERLINK_CLICKED"},
    {SCROLL_SCROLLED, "SCROLL_SCROLLED"},
};

// The function keys have no rows because keyCodeToString computes their names.
const Name KEY_NAMES[] = {
    {BACKSPACE_KEY, "Bksp"},
    {TAB_KEY, "Tab"},
    {ENTER_KEY, "Enter"},
    {RETURN_KEY, "Enter"},
    {CLEAR_KEY, "Clear"},
    {PAUSE_KEY, "Pause"},
    {CAPS_LOCK_KEY, "CapsLock"},
    {ESCAPE_KEY, "Esc"},
    {DELETE_KEY, "Del"},
    {INSERT_KEY, "Ins"},
    {PRINT_SCREEN_KEY, "PrtSc"},
    {HOME_KEY, "Home"},
    {END_KEY, "End"},
    {LEFT_ARROW_KEY, "Left"},
    {UP_ARROW_KEY, "Up"},
    {RIGHT_ARROW_KEY, "Right"},
    {DOWN_ARROW_KEY, "Down"},
    {PAGE_UP_KEY, "PgUp"},
    {PAGE_DOWN_KEY, "PgDn"},
    {SHIFT_KEY, "Shift"},
    {CTRL_KEY, "Ctrl"},
    {META_KEY, "Meta"},
    {ALT_KEY, "Alt"},
    {NUM_LOCK_KEY, "NumLock"},
    {SCROLL_LOCK_KEY, "ScrollLock"},
    {WINDOWS_KEY, "Win"},
    {MENU_KEY, "Menu"},
    {HELP_KEY, "Help"},
};

// Toolkit keys that the library stores under a code of its own.
struct KeyMapping {
    int toolkitKey;
    int code;
};

// Several toolkit keys may share one code: both Return and the keypad's Enter become 10, and the
// left and right Super keys become WINDOWS_KEY. Each toolkit key appears once, so row order does
// not matter.
const KeyMapping MAPPED_KEYS[] = {
    {Qt::Key_Escape, ESCAPE_KEY},       {Qt::Key_Tab, TAB_KEY},
    {Qt::Key_Backspace, BACKSPACE_KEY}, {Qt::Key_Return, ENTER_KEY},
    {Qt::Key_Enter, ENTER_KEY},         {Qt::Key_Delete, DELETE_KEY},
    {Qt::Key_Pause, PAUSE_KEY},         {Qt::Key_CapsLock, CAPS_LOCK_KEY},
    {Qt::Key_Super_L, WINDOWS_KEY},     {Qt::Key_Super_R, WINDOWS_KEY},
    {Qt::Key_AltGr, ALT_KEY},
};

// Toolkit keys whose number the library keeps as its code.
bool isKeptToolkitKey(int code) {
    // The ranges rely on Qt numbering these keys consecutively: Home to PageDown takes in End and
    // the four arrows, and Shift to Alt takes in Control and Meta. CapsLock comes right after Alt
    // and is left out because MAPPED_KEYS gives it code 20.
    return code == Qt::Key_Insert || code == Qt::Key_Print ||
           (code >= Qt::Key_Home && code <= Qt::Key_PageDown) ||
           (code >= Qt::Key_Shift && code <= Qt::Key_Alt) || code == Qt::Key_NumLock ||
           code == Qt::Key_ScrollLock || (code >= Qt::Key_F1 && code <= Qt::Key_F12) || code == Qt::Key_Menu;
}

template <size_t N>
const char* lookUp(const Name (&table)[N], int value) {
    for (const Name& entry : table) {
        if (entry.value == value) {
            return entry.text;
        }
    }
    // Null means that no row matched; callers must test for it before building a string.
    return nullptr;
}

void emptyListener(GEvent) {}

void logListener(GEvent event) {
    std::cout << "log event: " << event << std::endl;
}

}  // namespace

void (*const GEvent::EMPTY_EVENT_LISTENER)(GEvent) = &emptyListener;
void (*const GEvent::LOG_EVENT)(GEvent) = &logListener;

// ---- EventListenerWrapper ----

GEvent::EventListenerWrapper::EventListenerWrapper(GEventListener func)
    : handler(std::move(func)), isVoid(false) {}

GEvent::EventListenerWrapper::EventListenerWrapper(GEventListenerVoid func)
    : handlerVoid(std::move(func)), isVoid(true) {}

// The chosen handler must be non-empty, since calling an empty std::function throws
// std::bad_function_call. A default-constructed wrapper has no handler yet.
void GEvent::EventListenerWrapper::fireEvent(const GEvent& event) const {
    if (isVoid) {
        handlerVoid();
    } else {
        // The listener's setters change only its own copy, but ignore() still reaches the original
        // toolkit event through the shared pointer.
        handler(event);
    }
}

// ---- GEvent ----

GEvent::GEvent(EventClass eventClass, EventType eventType, const std::string& eventName, GObservable* source)
    : _class(eventClass), _name(eventName), _source(source), _time(getCurrentTimeMS()), _type(eventType) {}

// Deletes neither the source nor the toolkit event, as the record owns neither.
GEvent::~GEvent() = default;

std::string GEvent::getActionCommand() const {
    return _actionCommand;
}

int GEvent::getButton() const {
    return _button;
}

EventClass GEvent::getClass() const {
    return _class;
}

int GEvent::getColumn() const {
    return _col;
}

EventClass GEvent::getEventClass() const {
    return _class;
}

EventType GEvent::getEventType() const {
    return _type;
}

GObservable* GEvent::getInteractor() const {
    return _source;
}

QEvent* GEvent::getInternalEvent() const {
    return _internalEvent;
}

char GEvent::getKeyChar() const {
    return _keyChar;
}

int GEvent::getKeyCode() const {
    return _keyCode;
}

GPoint GEvent::getLocation() const {
    return GPoint(_x, _y);
}

int GEvent::getModifiers() const {
    return _modifiers;
}

std::string GEvent::getName() const {
    return _name;
}

std::string GEvent::getRequestURL() const {
    return _requestUrl;
}

int GEvent::getRow() const {
    return _row;
}

GObservable* GEvent::getSource() const {
    return _source;
}

long GEvent::getTime() const {
    return _time;
}

EventType GEvent::getType() const {
    return _type;
}

double GEvent::getX() const {
    return _x;
}

double GEvent::getY() const {
    return _y;
}

// The toolkit event must still exist at this point, which matters for a record kept after its
// dispatch has ended.
void GEvent::ignore() {
    if (_internalEvent != nullptr) {
        _internalEvent->ignore();
    }
}

bool GEvent::isAltKeyDown() const {
    return (_modifiers & ALT_DOWN) != 0;
}

bool GEvent::isCtrlKeyDown() const {
    return (_modifiers & CTRL_DOWN) != 0;
}

// On macOS Qt by default reports Command as Control and the Control key as Meta, so testing both
// bits accepts either key on every platform.
bool GEvent::isCtrlOrCommandKeyDown() const {
    return isCtrlKeyDown() || isMetaKeyDown();
}

bool GEvent::isDoubleClick() const {
    return _type == MOUSE_DOUBLE_CLICKED || _name == "doubleclick";
}

// Decided by elimination, so an event whose button was never set (0) also counts as a left click.
bool GEvent::isLeftClick() const {
    return !isRightClick() && !isMiddleClick();
}

bool GEvent::isMiddleClick() const {
    return _button == 4 || (_modifiers & MIDDLE_CLICK_DOWN) != 0;
}

bool GEvent::isRightClick() const {
    return _button == 2 || (_modifiers & RIGHT_CLICK_DOWN) != 0;
}

bool GEvent::isMetaKeyDown() const {
    return (_modifiers & META_DOWN) != 0;
}

bool GEvent::isShiftKeyDown() const {
    return (_modifiers & SHIFT_DOWN) != 0;
}

void GEvent::setActionCommand(const std::string& actionCommand) {
    _actionCommand = actionCommand;
}

void GEvent::setButton(int button) {
    _button = button;
}

void GEvent::setInternalEvent(QEvent* event) {
    _internalEvent = event;
}

// Matches setKeyCode, which turns code 13 into 10, so listeners need to test for one line-end
// character only.
void GEvent::setKeyChar(char keyChar) {
    _keyChar = keyChar == '\r' ? '\n' : keyChar;
}

void GEvent::setKeyChar(const std::string& keyChar) {
    if (!keyChar.empty()) {
        setKeyChar(keyChar[0]);
    }
}

// Accepts character codes and toolkit key numbers alike. 65 is stored as is with character 'A';
// Qt::Key_Return is found in MAPPED_KEYS and becomes 10 with '\n'; Qt::Key_Left keeps its number,
// 0x1000012.
void GEvent::setKeyCode(int keyCode) {
    if (keyCode == RETURN_KEY) {
        keyCode = ENTER_KEY;
    }
    // Stored before the lookup so that an unrecognised key keeps its own number; its key character
    // then stays as it was.
    _keyCode = keyCode;
    if (keyCode >= 1 && keyCode <= 254) {
        _keyChar = static_cast<char>(keyCode);
        return;
    }
    int code = keyCode;
    bool known = isKeptToolkitKey(keyCode);
    for (const KeyMapping& mapping : MAPPED_KEYS) {
        if (mapping.toolkitKey == keyCode) {
            code = mapping.code;
            known = true;
            break;
        }
    }
    if (known) {
        _keyCode = code;
        // For a kept key this is just the low byte, 0x12 for the left arrow, and not a typed
        // character, so such keys are told apart by their code.
        _keyChar = static_cast<char>(code & 0xFF);
    }
}

void GEvent::setModifiers(Qt::KeyboardModifiers modifiers) {
    // Starting from zero replaces the earlier state, click bits included. Shift with Alt gives 1 +
    // 8 = 9, and toolkit flags not tested below, such as the keypad's, are dropped.
    _modifiers = 0;
    if (modifiers & Qt::ShiftModifier) {
        _modifiers |= SHIFT_DOWN;
    }
    if (modifiers & Qt::ControlModifier) {
        _modifiers |= CTRL_DOWN;
    }
    if (modifiers & Qt::MetaModifier) {
        _modifiers |= META_DOWN;
    }
    if (modifiers & Qt::AltModifier) {
        _modifiers |= ALT_DOWN;
    }
}

void GEvent::setRequestURL(const std::string& requestUrl) {
    _requestUrl = requestUrl;
}

void GEvent::setRowAndColumn(int row, int col) {
    _row = row;
    _col = col;
}

void GEvent::setSource(GObservable* source) {
    _source = source;
}

void GEvent::setX(double x) {
    _x = x;
}

void GEvent::setY(double y) {
    _y = y;
}

std::string GEvent::toString() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

long GEvent::getCurrentTimeMS() {
    timeval now;
    gettimeofday(&now, nullptr);
    // Microseconds are cut down to whole milliseconds: 12 s and 345678 us give 12345.
    return static_cast<long>(now.tv_sec) * 1000 + static_cast<long>(now.tv_usec) / 1000;
}

std::string GEvent::classToString(int eventClass) {
    const char* text = lookUp(CLASS_NAMES, eventClass);
    return text != nullptr ? text : "UNKNOWN";
}

std::string GEvent::typeToString(int eventType) {
    const char* text = lookUp(TYPE_NAMES, eventType);
    return text != nullptr ? text : "UNKNOWN";
}

// The table comes first so that control codes get readable names: 10 gives "Enter", not a line
// break.
std::string GEvent::keyCodeToString(int keyCode) {
    if (const char* text = lookUp(KEY_NAMES, keyCode)) {
        return text;
    }
    if (keyCode >= F1_KEY && keyCode <= F12_KEY) {
        // Works because the F codes are consecutive: F5_KEY - F1_KEY + 1 is 5, giving "F5".
        return "F" + std::to_string(keyCode - F1_KEY + 1);
    }
    // Any other code yields a one-character string from its low byte: 65 gives "A", and 0 gives a
    // string holding one NUL, not an empty one.
    return std::string(1, static_cast<char>(keyCode & 0xFF));
}

std::ostream& operator<<(std::ostream& out, const GEvent& event) {
    out << "GEvent("
        << "class=" << GEvent::classToString(event.getClass())
        << ",type=" << GEvent::typeToString(event.getType()) << ",name=" << event.getName()
        << ",time=" << event.getTime();
    // The source is asked for its text here, so it must still be alive when an event is printed or
    // logged.
    if (event.getSource() != nullptr) {
        out << ",source=" << event.getSource()->toString();
    }
    if (!event.getActionCommand().empty()) {
        out << ",actionCommand=\"" << event.getActionCommand() << "\"";
    }
    // Only these three classes add details; an Enter key press, for instance, adds
    // ",key=10(Enter)".
    switch (event.getClass()) {
        case KEY_EVENT:
            out << ",key=" << event.getKeyCode() << "(" << GEvent::keyCodeToString(event.getKeyCode()) << ")";
            break;
        case MOUSE_EVENT:
            out << ",x=" << event.getX() << ",y=" << event.getY() << ",button=" << event.getButton();
            break;
        case TABLE_EVENT:
            out << ",row=" << event.getRow() << ",col=" << event.getColumn();
            break;
        default:
            break;
    }
    return out << ")";
}
