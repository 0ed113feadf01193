#pragma once
// A check box that fires a "change" event whenever its state changes, by the user or by the program.

#include <string>

#include "ginteractor.h"

class _Internal_QCheckBox;
template <typename Owner>
class _Internal_CheckableButtonLibrarySide;

class GCheckBox : public GInteractor {
public:
    explicit GCheckBox(const std::string& text = "", bool checked = false, QWidget* parent = nullptr);
    ~GCheckBox() override;

    virtual std::string getText() const;
    virtual bool isChecked() const;
    // The same as isChecked.
    virtual bool isSelected() const;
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

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QCheckBox;
    friend class _Internal_CheckableButtonLibrarySide<GCheckBox>;

    _Internal_QCheckBox* _iqcheckbox = nullptr;  // owned by its toolkit parent
    // Copied from the toolkit check box on the GUI thread, for the getters (by the shared library side).
    std::string _text;
    bool _checked = false;
};
