// The text field in its three input types, driven from the program thread; toolkit state is read and
// toolkit key events are sent on the GUI thread.
#include "gtextfield.h"
#include "gtextfield_internal.h"

#include "errormessage.h"
#include "guitest.h"
#include "stringlib.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCompleter>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPointer>
#include <QStringListModel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shows the toolkit widget as a window of its own, as a container would show it; events flow only then.
void show(GTextField& field) {
    testwindows::showAsWindow(field);
}

// sendEvent delivers synchronously and does not take ownership, so both events can live on the
// stack, and their effects on the widget are complete when this returns. Callers must already be
// on the GUI thread, inside guitest::onGui.
void pressAndRelease(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The casts are unchecked, so the input type decides which toolkit class is assumed; a type paired
// with the wrong widget would be undefined behaviour. In a spin field the text lives in an inner
// line edit, not in the widget itself. Call this on the GUI thread.
QLineEdit* lineEditOf(const GTextField& field) {
    switch (field.getInputType()) {
        case GTextField::INPUT_TYPE_INTEGER:
            return static_cast<_Internal_QSpinBox*>(field.getWidget())->lineEdit();
        case GTextField::INPUT_TYPE_REAL:
            return static_cast<_Internal_QDoubleSpinBox*>(field.getWidget())->lineEdit();
        default:
            return static_cast<QLineEdit*>(field.getWidget());
    }
}

// Every event name the field fires, in order.
std::vector<std::string>* recordEvents(GTextField& field) {
    // The listeners capture this pointer by value, so the vector has to stay alive as long as they
    // can fire. Ownership passes to the caller, and the tests wrap the result in a unique_ptr.
    auto* heard = new std::vector<std::string>();
    for (const char* name : {"textchange", "statechange", "action", "keypress", "keyrelease", "change"}) {
        field.setEventListener(name, [heard](GEvent event) { heard->push_back(event.getName()); });
    }
    return heard;
}

}  // namespace

TEST(GTextFieldConstruction, EachInputTypeMakesItsOwnToolkitWidgetHidden) {
    GTextField text("hello", 0);
    GTextField integer(5, 0, 10, 1);
    GTextField real(2.5, 0.0, 10.0, 0.5);
    struct Case {
        const GTextField* field;
        GTextField::InputType type;
        const char* objectName;
        const char* text;
    };
    // A double spin box shows two decimals by default, which is why 2.5 is expected back as "2.50"
    // from both getText and getValue.
    const Case cases[] = {{&text, GTextField::INPUT_TYPE_TEXT, "_Internal_QLineEdit_", "hello"},
                          {&integer, GTextField::INPUT_TYPE_INTEGER, "_Internal_QSpinBox_", "5"},
                          {&real, GTextField::INPUT_TYPE_REAL, "_Internal_QDoubleSpinBox_", "2.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        EXPECT_EQ(c.field->getType(), "GTextField");
        EXPECT_EQ(c.field->getActionEventType(), "change");
        EXPECT_EQ(c.field->getInputType(), c.type);
        EXPECT_FALSE(c.field->isVisible());
        EXPECT_EQ(c.field->getText(), c.text);
        EXPECT_EQ(c.field->getValue(), c.text);
        // The object name is a fixed prefix followed by the field's ID, so a text field with ID 7
        // would be named "_Internal_QLineEdit_7".
        EXPECT_EQ(guitest::onGui([&] { return c.field->getWidget()->objectName().toStdString(); }),
                  c.objectName + std::to_string(c.field->getID()));
    }
    guitest::onGui([&] {
        auto* spin = static_cast<QSpinBox*>(integer.getWidget());
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 10);
        EXPECT_EQ(spin->singleStep(), 1);
        EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(real.getWidget())->singleStep(), 0.5);
    });
}

TEST(GTextFieldConstruction, NumericRangesAreCheckedBeforeAnyWidgetExists) {
    struct Case {
        // Construction is wrapped in a function so that it runs inside messageOf, which turns a
        // thrown error into its text and yields "<no error>" when nothing is thrown.
        std::function<void()> make;
        const char* message;
    };
    // The first two rows break both rules at once: 3 lies outside 5 to 1, yet the message is about
    // min and max, so that check has to come first. The fifth row passes 10 with a maximum of 10,
    // which shows that the upper bound is inclusive.
    const Case cases[] = {
        {[] { GTextField field(3, 5, 1, 1); },
         "GTextField::constructor: min (5) cannot be greater than max (1)"},
        {[] { GTextField field(3.0, 5.0, 1.0, 1.0); },
         "GTextField::constructor: min (5.000000) cannot be greater than max (1.000000)"},
        {[] { GTextField field(11, 0, 10, 1); },
         "GTextField::constructor: value must be between 0 and 10 inclusive but was 11"},
        {[] { GTextField field(-0.5, 0.0, 1.0, 0.1); },
         "GTextField::constructor: value must be between 0.000000 and 1.000000 inclusive but was -0.500000"},
        {[] { GTextField field(10, 0, 10, -7); }, "<no error>"},  // the step is not checked
        {[] { GTextField field("", -5); }, "<no error>"},         // a negative width is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageOf(c.make), c.message);
    }
}

TEST(GTextFieldWidth, CharsWideFixesTheWidthInAdvancesOfM) {
    GTextField field(12);
    // The advance is fractional and depends on the widget's font, so it is measured here rather
    // than written as a constant.
    const double advance =
        guitest::onGui([&] { return QFontMetricsF(field.getWidget()->font()).horizontalAdvance("m"); });
    EXPECT_EQ(field.getWidth(), static_cast<int>(advance * 12));
    // Both conversions truncate, so the count read back may be smaller than the one set. With an
    // advance of 7.6, 12 characters give 91.2, stored as 91 pixels, and 91 / 7.6 = 11.97 reads
    // back as 11. With an advance of exactly 8 it would be 96 pixels and 12.
    EXPECT_EQ(field.getCharsWide(), static_cast<int>(static_cast<int>(advance * 12) / advance));
    field.setCharsWide(0);
    EXPECT_EQ(field.getWidth(), 0);
    EXPECT_EQ(field.getCharsWide(), 0);
    EXPECT_EQ(messageOf([&] { field.setCharsWide(-1); }),
              "GTextField::setCharsWide: value must be non-negative but was -1");

    // A width of 0 given to the constructor keeps the widget's default width, unlike
    // setCharsWide(0) above, which shrinks the field to nothing.
    GTextField defaultWidth("", 0);
    EXPECT_GT(defaultWidth.getWidth(), 0);
}

TEST(GTextFieldSettings, MaxLengthReportsNoLimitAsZeroAndSpinFieldsTheirMaximumsText) {
    GTextField text;
    GTextField integer(0, 0, 100, 1);
    GTextField real(0.0, 0.0, 100.0, 1.0);
    EXPECT_EQ(text.getMaxLength(), 0);
    // With no explicit limit, the length is that of the maximum written out: "100" has three
    // characters. The real field counts six decimals, more than the two it displays.
    EXPECT_EQ(integer.getMaxLength(), 3);
    EXPECT_EQ(real.getMaxLength(), 10);  // "100.000000"
    text.setMaxLength(5);
    EXPECT_EQ(text.getMaxLength(), 5);
    // 32767 is QLineEdit's own default limit, so setting it explicitly cannot be told apart from
    // having no limit and also reads back as 0.
    text.setMaxLength(32767);
    EXPECT_EQ(text.getMaxLength(), 0);
    // An explicit limit replaces the one derived from the maximum, and the next checks confirm
    // that it reaches the inner line edit.
    integer.setMaxLength(8);
    EXPECT_EQ(integer.getMaxLength(), 8);
    EXPECT_EQ(guitest::onGui([&] { return lineEditOf(integer)->maxLength(); }), 8);
}

TEST(GTextFieldSettings, PlaceholderAndEditableActOnTheLineEditThatHoldsTheText) {
    GTextField text;
    GTextField integer(1, 0, 9, 1);
    for (GTextField* field : {&text, &integer}) {
        field->setPlaceholder("number");
        field->setEditable(false);
        EXPECT_EQ(field->getPlaceholder(), "number");
        EXPECT_FALSE(field->isEditable());
        // Reading the line edit directly catches a setter that updates what the getters report but
        // not what the user sees.
        guitest::onGui([&] {
            EXPECT_EQ(lineEditOf(*field)->placeholderText().toStdString(), "number");
            EXPECT_TRUE(lineEditOf(*field)->isReadOnly());
        });
        field->setEditable(true);
        EXPECT_TRUE(field->isEditable());
    }
}

TEST(GTextFieldSettings, AutocompleteListSkipsEmptyItemsAndCanOnlyBeSwitchedOff) {
    GTextField field;
    EXPECT_FALSE(field.isAutocompleteEnabled());
    // An empty list still installs a completer, and it is the presence of a completer, not of
    // items, that counts as enabled.
    field.setAutocompleteList({});
    EXPECT_TRUE(field.isAutocompleteEnabled());
    field.setAutocompleteList({"pear", "", "Apple", "pear"});
    // The lambda asks the widget again on every call, so the check at the end sees the current
    // completer and not one fetched earlier.
    const auto completer = [&] { return guitest::onGui([&] { return lineEditOf(field)->completer(); }); };
    guitest::onGui([&] {
        QCompleter* installed = lineEditOf(field)->completer();
        const auto* model = static_cast<QStringListModel*>(installed->model());
        EXPECT_EQ(model->stringList(), (QStringList{"pear", "Apple", "pear"}));
        EXPECT_EQ(installed->caseSensitivity(), Qt::CaseInsensitive);
        EXPECT_EQ(installed->completionMode(), QCompleter::PopupCompletion);
        EXPECT_EQ(installed->modelSorting(), QCompleter::CaseInsensitivelySortedModel);
    });
    // A replaced completer is freed, not left to pile up in the widget; in a spin field too.
    GTextField spin(1, 0, 9, 1);
    for (GTextField* each : {&field, &spin}) {
        each->setAutocompleteList({"a"});
        // A QPointer becomes null by itself when its object is destroyed, so it can be tested
        // after the replacement without touching freed memory.
        const QPointer<QCompleter> first = guitest::onGui([&] { return lineEditOf(*each)->completer(); });
        each->setAutocompleteList(Vector<std::string>{"x"});
        EXPECT_TRUE(guitest::onGui([&] { return first.isNull(); }));
    }

    field.setAutocompleteEnabled(false);
    EXPECT_FALSE(field.isAutocompleteEnabled());
    // Switching off discards the completer together with its list, so there is nothing left to
    // switch back on; a new setAutocompleteList call is needed.
    field.setAutocompleteEnabled(true);
    EXPECT_FALSE(field.isAutocompleteEnabled());
    EXPECT_EQ(completer(), nullptr);
}

TEST(GTextFieldValues, ReadingsConvertTheTrimmedTextAndRejectWhatDoesNotConvert) {
    GTextField field;
    struct Case {
        const char* text;
        bool isInteger;
        bool isDouble;
        bool isBool;
        bool isChar;
        char asChar;
    };
    // Number and bool readings trim first, so " 42 " is an integer and " true" a bool. The char
    // readings use the raw text: "x " is two characters and so not a char, yet getValueAsChar
    // still returns its first character, and returns '\0' for empty text.
    const Case cases[] = {
        {" 42 ", true, true, false, false, ' '},   {"x", false, false, false, true, 'x'},
        {"x ", false, false, false, false, 'x'},   {"", false, false, false, false, '\0'},
        {" true", false, false, true, false, ' '}, {"-2.5e1", false, true, false, false, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field.setText(c.text);
        EXPECT_EQ(field.valueIsInteger(), c.isInteger);
        EXPECT_EQ(field.valueIsInt(), c.isInteger);
        EXPECT_EQ(field.valueIsDouble(), c.isDouble);
        EXPECT_EQ(field.valueIsReal(), c.isDouble);
        EXPECT_EQ(field.valueIsBool(), c.isBool);
        EXPECT_EQ(field.valueIsChar(), c.isChar);
        EXPECT_EQ(field.getValueAsChar(), c.asChar);
    }
    field.setText(" 42 ");
    EXPECT_EQ(field.getValueAsInteger(), 42);
    EXPECT_EQ(field.getValueAsInt(), 42);
    EXPECT_DOUBLE_EQ(field.getValueAsDouble(), 42.0);
    field.setText(" true ");
    EXPECT_TRUE(field.getValueAsBool());

    field.setText("12abc");
    // Expected messages come from the conversion functions themselves, so rewording them does not
    // break this test. The last check keeps the comparison from passing merely because neither
    // side failed.
    const std::string integerError = messageOf([] { stringToInteger("12abc"); });
    EXPECT_EQ(messageOf([&] { field.getValueAsInteger(); }), integerError);
    EXPECT_EQ(messageOf([&] { field.getValueAsDouble(); }), messageOf([] { stringToDouble("12abc"); }));
    EXPECT_EQ(messageOf([&] { field.getValueAsBool(); }), messageOf([] { stringToBool("12abc"); }));
    EXPECT_NE(integerError, "<no error>");
}

TEST(GTextFieldValues, SetValueWritesEachTypeAsTextAndSpinFieldsTakeItUnchanged) {
    GTextField field;
    field.setValue(true);
    EXPECT_EQ(field.getText(), "true");
    field.setValue(3);
    EXPECT_EQ(field.getText(), "3");
    field.setValue('q');
    EXPECT_EQ(field.getText(), "q");
    field.setValue(2.5);
    EXPECT_EQ(field.getText(), realToString(2.5));
    // Both non-ASCII letters take two bytes in UTF-8, so this fails if the text is converted
    // through a one-byte encoding in either direction.
    field.setValue(std::string(u8"gr\u00fc\u00df"));
    EXPECT_EQ(field.getText(), u8"gr\u00fc\u00df");

    GTextField spin(1, 0, 50, 1);
    spin.setText("42");
    EXPECT_EQ(spin.getText(), "42");
    EXPECT_EQ(guitest::onGui([&] { return lineEditOf(spin)->text().toStdString(); }), "42");
    EXPECT_EQ(spin.getValueAsInteger(), 42);
}

TEST(GTextFieldEvents, TypingFiresTextchangeThenStatechangeAndSpinFieldsTextchangeOnly) {
    GTextField text;
    GTextField spin(1, 0, 99, 1);
    struct Case {
        GTextField* field;
        std::vector<std::string> want;
        const char* textAfter;
    };
    const Case cases[] = {{&text, {"textchange", "statechange"}, "17"}, {&spin, {"textchange"}, "17"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textAfter);
        std::unique_ptr<std::vector<std::string>> heard(recordEvents(*c.field));
        // Without these two removals the key events would be recorded as well, and the expected
        // lists hold text events only.
        c.field->removeEventListener("keypress");
        c.field->removeEventListener("keyrelease");
        guitest::onGui([&] {
            // Moves the cursor to the end without selecting, so that 7 is appended to "1" and
            // gives "17" rather than "71" or a replacement.
            lineEditOf(*c.field)->end(false);
            pressAndRelease(c.field->getWidget(), Qt::Key_7, "7");
        });
        EXPECT_TRUE(heard->empty()) << "hidden";  // events of a hidden widget are dropped
        // Resets whatever the hidden typing left behind, so that the spin field's "17" stays
        // within its maximum of 99. It comes before show so that any event it causes is dropped
        // with the hidden ones.
        c.field->setText("1");
        show(*c.field);
        guitest::onGui([&] {
            lineEditOf(*c.field)->end(false);
            pressAndRelease(c.field->getWidget(), Qt::Key_7, "7");
        });
        EXPECT_EQ(*heard, c.want);
        EXPECT_EQ(c.field->getText(), c.textAfter);
        // The field outlives this iteration but the vector does not, so the listeners must go
        // before heard is freed.
        c.field->clearEventListeners();
    }
}

TEST(GTextFieldEvents, ReturnFiresOneActionAfterTheToolkitAndNoKeypress) {
    GTextField field("abc");
    show(field);
    std::unique_ptr<std::vector<std::string>> heard(recordEvents(field));
    field.setActionCommand("submit");
    std::string command;
    std::string textSeen;
    // This takes the place of the "action" listener from recordEvents, so it has to record the
    // name itself; the expected list holds a single "action".
    field.setEventListener("action", [&](GEvent event) {
        heard->push_back(event.getName());
        command = event.getActionCommand();
        // Read inside the listener to show that the x typed just before is already in the text
        // when the action fires.
        textSeen = field.getText();
        EXPECT_EQ(event.getEventClass(), ACTION_EVENT);
        EXPECT_EQ(event.getEventType(), ACTION_PERFORMED);
    });
    guitest::onGui([&] {
        pressAndRelease(field.getWidget(), Qt::Key_X, "x");
        pressAndRelease(field.getWidget(), Qt::Key_Return, "\r");
    });
    // Typing ran the toolkit's handling; with "action" taken, no "keypress" reaches anybody.
    EXPECT_EQ(*heard,
              (std::vector<std::string>{"textchange", "statechange", "keyrelease", "action", "keyrelease"}));
    EXPECT_EQ(command, "submit");
    EXPECT_EQ(textSeen, "abcx");
}

TEST(GTextFieldEvents, AKeypressListenerThatIgnoresTheKeyKeepsItFromTheField) {
    GTextField field;
    show(field);
    std::vector<char> keys;
    // The listener runs before the toolkit handles the key, so ignoring the event stops the
    // character from being inserted. All three keys are heard, but only the two y's reach the
    // text.
    field.setEventListener("keypress", [&](GEvent event) {
        keys.push_back(event.getKeyChar());
        if (event.getKeyChar() == 'n') {
            event.ignore();
        }
    });
    guitest::onGui([&] {
        for (const char* key : {"y", "n", "y"}) {
            // Qt's letter key codes are consecutive from Key_A, so 'y' - 'a' = 24 gives Key_Y.
            pressAndRelease(field.getWidget(), Qt::Key_A + (key[0] - 'a'), key);
        }
    });
    EXPECT_EQ(keys, (std::vector<char>{'y', 'n', 'y'}));
    EXPECT_EQ(field.getText(), "yy");
}

TEST(GTextFieldEvents, ADestroyedFieldFiresNothingFromItsStillShownWidget) {
    QWidget* host = testwindows::openWindow();
    int heard = 0;
    QWidget* widget = nullptr;
    {
        // The host window is the toolkit parent and keeps the widget alive after the field object
        // goes out of scope, which is the situation under test.
        GTextField field("", 0, host);
        widget = field.getWidget();
        // The widget must be visible, or its events would be dropped anyway and the zero count
        // would prove nothing.
        guitest::onGui([&] { widget->show(); });
        field.setTextChangeListener([&] { heard++; });
        field.setEventListener("keypress", [&] { heard++; });
    }
    guitest::onGui([&] { pressAndRelease(widget, Qt::Key_Z, "z"); });
    EXPECT_EQ(heard, 0);
    // The z in the text shows that the widget is still alive and handled the key, so the silence
    // comes from the detached listeners and not from a lost event.
    EXPECT_EQ(guitest::onGui([&] { return static_cast<QLineEdit*>(widget)->text().toStdString(); }), "z");
    testwindows::closeWindow(host);
}
