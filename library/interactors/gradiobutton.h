#pragma once
// A radio button in a named group, of which at most one button is checked; clicking one fires a "change"
// event from it and unchecks the others of its group. Changes the program makes fire nothing.

#include <string>

#include "ginteractor.h"
#include "map.h"

class QButtonGroup;
class _Internal_QRadioButton;
template <typename Owner>
class _Internal_CheckableButtonLibrarySide;

class GRadioButton : public GInteractor {
public:
    // Any group name is a group, the empty one included.
    explicit GRadioButton(const std::string& text = "", const std::string& group = "default",
                          bool checked = false, QWidget* parent = nullptr);
    ~GRadioButton() override;

    virtual std::string getText() const;
    virtual bool isChecked() const;
    // The same as isChecked.
    virtual bool isSelected() const;
    // The toolkit group refuses to uncheck its checked button.
    virtual void setChecked(bool checked);
    // The same as setChecked.
    virtual void setSelected(bool selected);
    // Leaves the action command alone.
    virtual void setText(const std::string& text);
    virtual void toggle();

    // The stored action command, else the text.
    std::string getActionCommand() const override;
    // "change".
    std::string getActionEventType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

    // The toolkit button group of the name, made on its first use; groups live as long as the process.
    static QButtonGroup* getButtonGroup(const std::string& group);

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QRadioButton;
    friend class _Internal_CheckableButtonLibrarySide<GRadioButton>;

    _Internal_QRadioButton* _iqradioButton = nullptr;  // owned by its toolkit parent
    // Copied from the toolkit button on the GUI thread, for the getters (by the shared library side).
    std::string _text;
    bool _checked = false;

    // Read and written on the GUI thread only, so it needs no lock.
    static Map<std::string, QButtonGroup*> _buttonGroups;
};
