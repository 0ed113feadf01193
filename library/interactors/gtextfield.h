#pragma once
// A one-line input interactor of one of three input types, fixed at construction: text (a line edit),
// integer or real (a spin box with a range and a step). Gives its text and typed readings of it, a width in
// characters, a maximum length, a placeholder and an autocomplete list. Fires "textchange" (then
// "statechange", text fields only) on every change of its text, "action" on Return or Enter while anybody
// takes action events, and "keypress" and "keyrelease".
//
// Its action-listener operations register under "change", which no event of the field carries: listen to
// "action" or "textchange" by name instead.
//
// The getters read what the field mirrors from its toolkit widget on the GUI thread (after every change the
// library makes and every change of the text the user makes), under the interactor's lock.

#include <initializer_list>
#include <string>

#include "ginteractor.h"
#include "vector.h"

class _Internal_QDoubleSpinBox;
class _Internal_QLineEdit;
class _Internal_QSpinBox;
class QLineEdit;

class GTextField : public GInteractor {
public:
    enum InputType { INPUT_TYPE_TEXT = 0, INPUT_TYPE_INTEGER = 1, INPUT_TYPE_REAL = 2 };

    // A count of 0 or less keeps the toolkit's default width.
    GTextField(const std::string& text = "", int charsWide = 0, QWidget* parent = nullptr);
    explicit GTextField(int charsWide, QWidget* parent = nullptr);
    // Raise, before any toolkit widget exists, when max < min or the value lies outside min..max; the step
    // is not checked.
    GTextField(int value, int min, int max, int step, QWidget* parent = nullptr);
    GTextField(double value, double min, double max, double step, QWidget* parent = nullptr);
    ~GTextField() override;

    // The widget's width divided by the advance of "m" in its font, truncated.
    virtual int getCharsWide() const;
    virtual InputType getInputType() const;
    // 0 for no limit (the toolkit's 32767 reads as 0). A spin field reports at least the length of its
    // maximum's text ("100" for an integer, "100.000000" for a real).
    virtual int getMaxLength() const;
    virtual std::string getPlaceholder() const;
    virtual std::string getText() const;
    // The same as getText.
    virtual std::string getValue() const;
    // The getValueAs forms read the trimmed text (getValueAsChar the untrimmed one) and raise the string
    // conversions' errors for text that does not convert.
    virtual bool getValueAsBool() const;
    // The first byte, or '\0' for empty text.
    virtual char getValueAsChar() const;
    virtual double getValueAsDouble() const;
    virtual int getValueAsInt() const;
    virtual int getValueAsInteger() const;
    virtual bool isAutocompleteEnabled() const;
    virtual bool isEditable() const;
    virtual void removeTextChangeListener();
    virtual void setAutocompleteList(std::initializer_list<std::string> strings);
    // Empty items are skipped; the list is offered case-insensitively, in the given order. Even an empty list
    // installs completion.
    virtual void setAutocompleteList(const Vector<std::string>& strings);
    // False removes completion; true does nothing (set a list to bring it back).
    virtual void setAutocompleteEnabled(bool enabled);
    // Fixes the width at that many advances of "m"; a negative count raises.
    virtual void setCharsWide(int charsWide);
    virtual void setEditable(bool value);
    // Unchecked: the toolkit's own limits apply.
    virtual void setMaxLength(int maxLength);
    virtual void setPlaceholder(const std::string& text);
    // A spin field takes the text as typed and reads it by its own rules.
    virtual void setText(const std::string& text);
    virtual void setTextChangeListener(GEventListener func);
    virtual void setTextChangeListener(GEventListenerVoid func);
    // "true" or "false".
    virtual void setValue(bool value);
    virtual void setValue(char value);
    virtual void setValue(double value);
    virtual void setValue(int value);
    virtual void setValue(const std::string& value);
    // The valueIs forms test the trimmed text (valueIsChar the untrimmed one: exactly one byte).
    virtual bool valueIsBool() const;
    virtual bool valueIsChar() const;
    virtual bool valueIsDouble() const;
    virtual bool valueIsInt() const;
    virtual bool valueIsInteger() const;
    virtual bool valueIsReal() const;

    // "change".
    std::string getActionEventType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

protected:
    void captureToolkitState() override;

private:
    template <typename ToolkitEdit>
    friend class _Internal_TextFieldSide;

    // The line edit that holds the text: the field's own, or its spin box's. GUI thread only.
    QLineEdit* textLineEdit() const;

    _Internal_QLineEdit* _iqlineedit =
        nullptr;  // exactly one of the three is set; owned by the toolkit parent
    _Internal_QSpinBox* _iqspinbox = nullptr;
    _Internal_QDoubleSpinBox* _iqdoublespinbox = nullptr;
    InputType _inputType = INPUT_TYPE_TEXT;
    // Mirrored from the toolkit widget under the interactor's lock.
    std::string _text;
    std::string _placeholder;
    int _maxLength = 0;
    bool _editable = true;
    bool _autocompleteEnabled = false;
    double _advanceOfM = 0;
    std::string _maximumText;  // spin fields: the range's maximum as text, fixed at construction
};
