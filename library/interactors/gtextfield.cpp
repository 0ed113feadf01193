/*
 * Drives a one-line input field backed by exactly one of three toolkit widgets: a line edit, an
 * integer spin box or a real-number spin box, chosen by the constructor. Because each has a line
 * edit inside, textLineEdit lets most operations treat the three alike. Setters hand their work to
 * changeToolkitWidget, while captureToolkitState copies the widget's state into fields that the
 * getters read under the lock. In the other direction, the toolkit subclasses turn key presses,
 * key releases and text changes into the owner's events, refreshing the copied state before a text
 * listener runs.
 */
#include "gtextfield.h"
#include "gtextfield_internal.h"

#include "gevent.h"
#include "gthread.h"
#include "localeformat.h"
#include "require.h"
#include "stringlib.h"
#include "widgetevents_internal.h"

#include <QCompleter>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QStringListModel>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace {

const int TOOLKIT_NO_MAX_LENGTH = 32767;  // what a line edit's maximum length is when none was set

// The owner is read again after each step through its reference: a listener may destroy the field, which
// detaches this toolkit side.
void pressKey(GTextField* const& owner, QKeyEvent* event, const std::string& caller,
              const std::function<void()>& runToolkitHandling) {
    require::nonNull(event, caller, "event");
    // A field accepting "action" takes this branch for every key, not just Enter. The toolkit
    // handles the key first, so when the action event fires the edit has already dealt with it.
    if (owner != nullptr && owner->isAcceptingEvent("action")) {
        runToolkitHandling();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; both count as the
        // action.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            widgetevents::fireOwnerEvent(owner, ACTION_EVENT, ACTION_PERFORMED, "action");
        }
        // Leaving here keeps the key from also going down the "keypress" path, which could run the
        // toolkit's handling a second time.
        return;
    }
    // A key the listener takes never reaches the toolkit, so it does not change the text.
    if (!widgetevents::keyTakenByListener(owner, event, KEY_PRESSED, "keypress", caller)) {
        runToolkitHandling();
    }
}

// Like pressKey without the action branch: the toolkit's handling runs only if no "keyrelease"
// listener takes the key.
void releaseKey(GTextField* const& owner, QKeyEvent* event, const std::string& caller,
                const std::function<void()>& runToolkitHandling) {
    if (!widgetevents::keyTakenByListener(owner, event, KEY_RELEASED, "keyrelease", caller)) {
        runToolkitHandling();
    }
}

// Fires "textchange" first, then "statechange" when asked. The owner comes by reference, so if the
// first listener destroys the field, the second call is passed the null that detach left behind.
void fireTextChange(GTextField* const& owner, bool alsoStateChange) {
    widgetevents::fireOwnerEvent(owner, KEY_EVENT, KEY_TYPED, "textchange");
    if (alsoStateChange) {
        widgetevents::fireOwnerEvent(owner, CHANGE_EVENT, STATE_CHANGED, "statechange");
    }
}

}  // namespace

// ---- the toolkit sides ----

template <typename ToolkitEdit>
_Internal_TextFieldSide<ToolkitEdit>::_Internal_TextFieldSide(GTextField* owner, const std::string& className,
                                                              QWidget* parent)
    : ToolkitEdit(parent), _owner(owner), _className(className) {
    // The check has to precede the next line, which calls getID on the owner.
    require::nonNull(owner, className + "::constructor");
    // Makes the name distinct per field: the line edit of an owner with ID 7 is called
    // "_Internal_QLineEdit_7".
    this->setObjectName(QString::fromStdString(className + "_" + std::to_string(owner->getID())));
}

template <typename ToolkitEdit>
void _Internal_TextFieldSide<ToolkitEdit>::detach() {
    // pressKey, releaseKey and fireTextChange hold a reference to this very member, so clearing it
    // also reaches a handler that is still running.
    _owner = nullptr;
}

template <typename ToolkitEdit>
void _Internal_TextFieldSide<ToolkitEdit>::keyPressEvent(QKeyEvent* event) {
    pressKey(_owner, event, _className + "::keyPressEvent",
             [this, event]() { ToolkitEdit::keyPressEvent(event); });
}

template <typename ToolkitEdit>
void _Internal_TextFieldSide<ToolkitEdit>::keyReleaseEvent(QKeyEvent* event) {
    // The line edit has no key-release handling of its own: the generic widget's runs.
    releaseKey(_owner, event, _className + "::keyReleaseEvent",
               [this, event]() { ToolkitEdit::keyReleaseEvent(event); });
}

template <typename ToolkitEdit>
QSize _Internal_TextFieldSide<ToolkitEdit>::sizeHint() const {
    return preferredSizeOr(ToolkitEdit::sizeHint());
}

template <typename ToolkitEdit>
void _Internal_TextFieldSide<ToolkitEdit>::handleTextChange(const QString&) {
    // The text may still change after detach, when there is no owner left whose state could be
    // refreshed.
    if (_owner != nullptr) {
        _owner->refreshToolkitState();  // the getters see the new text before any listener runs
    }
    // Decided by the toolkit type at compile time: the plain line edit sends "textchange" and
    // "statechange", the two spin boxes "textchange" alone.
    fireTextChange(_owner, /* alsoStateChange */ std::is_same<ToolkitEdit, QLineEdit>::value);
}

template <typename ToolkitSpinBox, typename Value>
_Internal_SpinFieldSide<ToolkitSpinBox, Value>::_Internal_SpinFieldSide(GTextField* owner,
                                                                        const std::string& className,
                                                                        Value min, Value max, Value step,
                                                                        QWidget* parent)
    : _Internal_TextFieldSide<ToolkitSpinBox>(owner, className, parent) {
    // Range and step are set before the signal is connected, so adjusting them here does not call
    // handleTextChange.
    this->setRange(min, max);
    this->setSingleStep(step);
    // The spin box's own text signal stays quiet while the text does not change its value (an intermediate
    // "-", a repeated number); its line edit reports every change of what is shown.
    QObject::connect(lineEdit(), &QLineEdit::textChanged, this,
                     &_Internal_TextFieldSide<ToolkitSpinBox>::handleTextChange);
}

template <typename ToolkitSpinBox, typename Value>
QLineEdit* _Internal_SpinFieldSide<ToolkitSpinBox, Value>::lineEdit() const {
    // The toolkit keeps its spin boxes' lineEdit protected; this override lets GTextField reach
    // the edit from outside.
    return ToolkitSpinBox::lineEdit();
}

// The member templates are defined in this source file, so other sources can link only to the
// combinations instantiated here. A further toolkit type needs its own line.
template class _Internal_TextFieldSide<QLineEdit>;
template class _Internal_TextFieldSide<QSpinBox>;
template class _Internal_TextFieldSide<QDoubleSpinBox>;
template class _Internal_SpinFieldSide<QSpinBox, int>;
template class _Internal_SpinFieldSide<QDoubleSpinBox, double>;

_Internal_QLineEdit::_Internal_QLineEdit(GTextField* owner, QWidget* parent)
    : _Internal_TextFieldSide<QLineEdit>(owner, "_Internal_QLineEdit", parent) {
    connect(this, &QLineEdit::textChanged, this, &_Internal_QLineEdit::handleTextChange);
}

_Internal_QSpinBox::_Internal_QSpinBox(GTextField* owner, int min, int max, int step, QWidget* parent)
    : _Internal_SpinFieldSide<QSpinBox, int>(owner, "_Internal_QSpinBox", min, max, step, parent) {}

_Internal_QDoubleSpinBox::_Internal_QDoubleSpinBox(GTextField* owner, double min, double max, double step,
                                                   QWidget* parent)
    : _Internal_SpinFieldSide<QDoubleSpinBox, double>(owner, "_Internal_QDoubleSpinBox", min, max, step,
                                                      parent) {}

// ---- GTextField: life ----

GTextField::GTextField(const std::string& text, int charsWide, QWidget* parent) {
    // Widgets may be created only on the GUI thread. The member is assigned before
    // attachToolkitWidget is called, because getWidget, getInternalWidget and textLineEdit find
    // the widget through it.
    GThread::runOnQtGuiThread([this, parent]() {
        _iqlineedit = new _Internal_QLineEdit(this, getInternalParent(parent));
        _inputType = INPUT_TYPE_TEXT;
        attachToolkitWidget(_iqlineedit);
    });
    // A new line edit is already empty, so empty text needs no call.
    if (!text.empty()) {
        setText(text);
    }
    // Zero or a negative width leaves the toolkit's default width, so a negative number given here
    // never meets the check in setCharsWide.
    if (charsWide > 0) {
        setCharsWide(charsWide);
    }
    setVisible(false);
}

GTextField::GTextField(int charsWide, QWidget* parent) : GTextField("", charsWide, parent) {}

GTextField::GTextField(int value, int min, int max, int step, QWidget* parent) {
    // The bounds are compared before the value: with min 10 and max 5 no value could be in range,
    // and the error should name the bounds. Both checks come before any widget is made.
    require::require(
        max >= min, "GTextField::constructor",
        "min (" + std::to_string(min) + ") cannot be greater than max (" + std::to_string(max) + ")");
    require::inRange(value, min, max, "GTextField::constructor", "value");
    // Kept as text because getMaxLength needs its length: a max of 1000 is stored as "1000", four
    // characters.
    _maximumText = std::to_string(max);
    GThread::runOnQtGuiThread([this, value, min, max, step, parent]() {
        _iqspinbox = new _Internal_QSpinBox(this, min, max, step, getInternalParent(parent));
        // The box's constructor has already set the range. Under the toolkit's default range of 0
        // to 99, a value of 500 would be cut to 99.
        _iqspinbox->setValue(value);
        _inputType = INPUT_TYPE_INTEGER;
        attachToolkitWidget(_iqspinbox);
    });
    setVisible(false);
}

GTextField::GTextField(double value, double min, double max, double step, QWidget* parent) {
    require::require(max >= min, "GTextField::constructor",
                     "min (" + veltramlib::formatFixedSix(min) + ") cannot be greater than max (" +
                         veltramlib::formatFixedSix(max) + ")");
    require::inRange(value, min, max, "GTextField::constructor", "value");
    _maximumText = veltramlib::formatFixedSix(max);
    // Same order as for the integer box: range and step in the constructor, then the value, then
    // attaching.
    GThread::runOnQtGuiThread([this, value, min, max, step, parent]() {
        _iqdoublespinbox = new _Internal_QDoubleSpinBox(this, min, max, step, getInternalParent(parent));
        _iqdoublespinbox->setValue(value);
        _inputType = INPUT_TYPE_REAL;
        attachToolkitWidget(_iqdoublespinbox);
    });
    setVisible(false);
}

GTextField::~GTextField() {
    // Comes first, while getInternalWidget and getWidget still return the widget; once the three
    // members are cleared, both return null.
    releaseToolkitWidget();
    _iqlineedit = nullptr;
    _iqspinbox = nullptr;
    _iqdoublespinbox = nullptr;
}

std::string GTextField::getActionEventType() const {
    return "change";
}

// The same search as getWidget, converted to the toolkit side's other base class. The two bases
// can lie at different addresses within the object, so one result must not be cast blindly to the
// other.
_Internal_QWidget* GTextField::getInternalWidget() const {
    if (_iqlineedit != nullptr) {
        return _iqlineedit;
    }
    if (_iqspinbox != nullptr) {
        return _iqspinbox;
    }
    return _iqdoublespinbox;
}

std::string GTextField::getType() const {
    return "GTextField";
}

QWidget* GTextField::getWidget() const {
    if (_iqlineedit != nullptr) {
        return _iqlineedit;
    }
    if (_iqspinbox != nullptr) {
        return _iqspinbox;
    }
    // With no widget at all this is a null pointer, which stays null when converted to the base
    // class.
    return _iqdoublespinbox;
}

GTextField::InputType GTextField::getInputType() const {
    return _inputType;
}

// Gives the edit that holds the visible text, whichever widget the field has, or null when it has
// none. Calls on the result belong on the GUI thread, as for any widget.
QLineEdit* GTextField::textLineEdit() const {
    if (_iqlineedit != nullptr) {
        return _iqlineedit;
    }
    if (_iqspinbox != nullptr) {
        return _iqspinbox->lineEdit();
    }
    if (_iqdoublespinbox != nullptr) {
        return _iqdoublespinbox->lineEdit();
    }
    return nullptr;
}

// Takes the copies that the getters report, so a new getter of toolkit state needs its reading
// added here. It takes no lock itself, though the getters read these fields under one.
void GTextField::captureToolkitState() {
    GInteractor::captureToolkitState();
    const QLineEdit* edit = textLineEdit();
    // Without a widget the earlier copies stay as they are.
    if (edit == nullptr) {
        return;
    }
    _text = edit->text().toStdString();
    _placeholder = edit->placeholderText().toStdString();
    _maxLength = edit->maxLength();
    _editable = !edit->isReadOnly();
    // Having a completer is what counts as enabled, even one whose list is empty.
    _autocompleteEnabled = edit->completer() != nullptr;
    // Measured here so that getCharsWide can work from a stored number without asking the toolkit
    // for font metrics.
    _advanceOfM = QFontMetricsF(getWidget()->font()).horizontalAdvance(QStringLiteral("m"));
}

// ---- GTextField: text ----

std::string GTextField::getText() const {
    QReadLocker locker(lock());
    // The returned string is copied before the locker goes out of scope, so a simultaneous refresh
    // cannot alter it halfway.
    return _text;
}

std::string GTextField::getValue() const {
    return getText();
}

void GTextField::setText(const std::string& text) {
    // Setting the text already shown does nothing, so it causes no change event.
    if (getText() == text) {
        return;
    }
    const QString qtext = QString::fromStdString(text);
    // The lambda holds its own copy of the converted text. For a spin box the text goes straight
    // into the inner line edit, not through the box's numeric setValue; the setValue overloads
    // below all take this route.
    changeToolkitWidget([this, qtext]() { textLineEdit()->setText(qtext); });
}

void GTextField::setValue(const std::string& value) {
    setText(value);
}

void GTextField::setValue(bool value) {
    setText(boolToString(value));
}

void GTextField::setValue(char value) {
    setText(std::string(1, value));
}

void GTextField::setValue(double value) {
    setText(realToString(value));
}

void GTextField::setValue(int value) {
    setText(std::to_string(value));
}

std::string GTextField::getPlaceholder() const {
    QReadLocker locker(lock());
    return _placeholder;
}

void GTextField::setPlaceholder(const std::string& text) {
    if (getPlaceholder() == text) {
        return;
    }
    const QString qtext = QString::fromStdString(text);
    changeToolkitWidget([this, qtext]() { textLineEdit()->setPlaceholderText(qtext); });
}

int GTextField::getMaxLength() const {
    QReadLocker locker(lock());
    // The toolkit's "none set" value is reported as 0, so a limit explicitly set to 32767 also
    // reads as 0.
    const int length = _maxLength == TOOLKIT_NO_MAX_LENGTH ? 0 : _maxLength;
    if (_inputType == INPUT_TYPE_TEXT) {
        return length;
    }
    // Numeric fields report at least the length of their maximum. With a max of 1000 ("1000", 4
    // characters), no limit gives max(0, 4) = 4 and a limit of 10 gives 10.
    return std::max(length, static_cast<int>(_maximumText.size()));
}

void GTextField::setMaxLength(int maxLength) {
    // The toolkit also cuts text that is already too long: a limit of 3 leaves "abc" of "abcdef".
    changeToolkitWidget([this, maxLength]() { textLineEdit()->setMaxLength(maxLength); });
}

bool GTextField::isEditable() const {
    QReadLocker locker(lock());
    return _editable;
}

void GTextField::setEditable(bool value) {
    if (isEditable() == value) {
        return;
    }
    // Set on the spin box itself, not through textLineEdit: a read-only box also refuses to step
    // its value with the arrows, which its line edit alone could not prevent.
    changeToolkitWidget([this, value]() {
        if (_iqlineedit != nullptr) {
            _iqlineedit->setReadOnly(!value);
        } else if (_iqspinbox != nullptr) {
            _iqspinbox->setReadOnly(!value);  // passed on to its line edit
        } else {
            _iqdoublespinbox->setReadOnly(!value);
        }
    });
}

// ---- GTextField: width ----

int GTextField::getCharsWide() const {
    // Read before the lock is taken, so getWidth is not called while this method holds it.
    const double width = getWidth();
    QReadLocker locker(lock());
    // Truncates to whole characters: a width of 100 with an "m" of 8 gives 12.5, so 12.
    return _advanceOfM > 0 ? static_cast<int>(width / _advanceOfM) : 0;  // no font metrics: no characters
}

void GTextField::setCharsWide(int charsWide) {
    require::nonNegative(charsWide, "GTextField::setCharsWide");
    changeToolkitWidget([this, charsWide]() {
        QWidget* widget = getWidget();
        const double advance = QFontMetricsF(widget->font()).horizontalAdvance(QStringLiteral("m"));
        // Fixes the whole widget's width, frame included: ten characters at 8.4 each give 84. A
        // later font change does not adjust it, as the advance is measured only during this call.
        widget->setFixedWidth(static_cast<int>(advance * charsWide));
        widget->updateGeometry();
    });
}

// ---- GTextField: autocompletion ----

bool GTextField::isAutocompleteEnabled() const {
    QReadLocker locker(lock());
    return _autocompleteEnabled;
}

void GTextField::setAutocompleteList(std::initializer_list<std::string> strings) {
    Vector<std::string> list;
    for (const std::string& item : strings) {
        list.add(item);
    }
    setAutocompleteList(list);
}

void GTextField::setAutocompleteList(const Vector<std::string>& strings) {
    QStringList items;
    for (const std::string& item : strings) {
        // Empty strings are dropped, so they never appear among the suggestions.
        if (!item.empty()) {
            items.append(QString::fromStdString(item));
        }
    }
    // Each call replaces the whole list and thereby switches autocompletion on.
    changeToolkitWidget([this, items]() {
        // A child of the line edit that uses it: the line edit deletes a completer of its own when another
        // replaces it, so repeated lists do not pile up (the spin box's line edit too).
        QLineEdit* edit = textLineEdit();
        auto* completer = new QCompleter(edit);
        // The model is the completer's child, so it is deleted along with it.
        completer->setModel(new QStringListModel(items, completer));
        // Declared sorted so lookups may bisect; the order stays the program's.
        completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
        // Typing "ap" also offers "Apple".
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        edit->setCompleter(completer);
    });
}

void GTextField::setAutocompleteEnabled(bool enabled) {
    // Nothing to do for true: autocompletion comes from a completer, and only setAutocompleteList
    // makes one.
    if (enabled) {
        return;
    }
    // The line edit deletes the completer that is its child, and the list goes with it. To switch
    // autocompletion on again, the program must set a list again.
    changeToolkitWidget([this]() { textLineEdit()->setCompleter(nullptr); });
}

// ---- GTextField: value readings ----

bool GTextField::valueIsBool() const {
    // The readings as bool, integer and real trim the text first, so " 42 " counts as the integer
    // 42.
    return stringIsBool(trim(getText()));
}

bool GTextField::valueIsChar() const {
    // Not trimmed, so a single space is a character. The length counts UTF-8 bytes: "é" takes two
    // and is not accepted.
    return getText().length() == 1;
}

bool GTextField::valueIsDouble() const {
    return stringIsDouble(trim(getText()));
}

bool GTextField::valueIsInt() const {
    return valueIsInteger();
}

bool GTextField::valueIsInteger() const {
    // Uses the same trimming and base 10 as getValueAsInteger, so it is the matching check to make
    // before that call; change both together.
    return stringIsInteger(trim(getText()), 10);
}

bool GTextField::valueIsReal() const {
    return stringIsReal(trim(getText()));
}

bool GTextField::getValueAsBool() const {
    return stringToBool(trim(getText()));
}

char GTextField::getValueAsChar() const {
    const std::string text = getText();
    // Empty text gives the null character, since there is no first one to return.
    return text.empty() ? '\0' : text[0];
}

double GTextField::getValueAsDouble() const {
    return stringToDouble(trim(getText()));
}

int GTextField::getValueAsInt() const {
    return getValueAsInteger();
}

int GTextField::getValueAsInteger() const {
    return stringToInteger(trim(getText()), 10);
}

// ---- GTextField: listeners ----

void GTextField::setTextChangeListener(GEventListener func) {
    // This name has to match the one fireTextChange fires. Listeners for "statechange" are
    // registered separately and are not affected here.
    setEventListener("textchange", func);
}

void GTextField::setTextChangeListener(GEventListenerVoid func) {
    setEventListener("textchange", func);
}

void GTextField::removeTextChangeListener() {
    removeEventListener("textchange");
}
