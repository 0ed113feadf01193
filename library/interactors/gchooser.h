#pragma once
// A drop-down list of text items, optionally editable, that fires a "change" event whenever the selected
// index changes: by the user, by the program, by the first item added to an empty list or by emptying it.

#include <initializer_list>
#include <string>
#include <vector>

#include "ginteractor.h"
#include "vector.h"

class _Internal_QComboBox;

class GChooser : public GInteractor {
public:
    explicit GChooser(QWidget* parent = nullptr);
    // Empty texts among the items are skipped.
    explicit GChooser(std::initializer_list<std::string> items, QWidget* parent = nullptr);
    explicit GChooser(const Vector<std::string>& items, QWidget* parent = nullptr);
    ~GChooser() override;

    // Raises for an empty item.
    virtual void addItem(const std::string& item);
    // Skip empty texts without an error.
    virtual void addItems(std::initializer_list<std::string> items);
    virtual void addItems(const Vector<std::string>& items);
    virtual void clearItems();
    // Indexes run from 0 to size() - 1; any other raises.
    virtual std::string getItem(int index) const;
    virtual int getItemCount() const;
    // -1 while nothing is selected.
    virtual int getSelectedIndex() const;
    // The selected item's text, or what the edit field of an editable chooser holds; empty when nothing is
    // selected.
    virtual std::string getSelectedItem() const;
    virtual bool isEditable() const;
    virtual bool isEmpty() const;
    virtual void setEditable(bool editable);
    // The new text is not checked and may be empty.
    virtual void setItem(int index, const std::string& item);
    virtual void setSelectedIndex(int index);
    // Selects the first item with exactly this text; does nothing when there is none.
    virtual void setSelectedItem(const std::string& item);
    virtual int size() const;

    // The stored action command, else the selected item.
    std::string getActionCommand() const override;
    // "change".
    std::string getActionEventType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QComboBox;

    // Raises the range error unless min <= index <= max; a negative max stands for size() - 1.
    void checkIndex(const std::string& member, int index, int min = 0, int max = -1) const;
    // Appends the non-empty texts in one hand-off.
    void appendItems(const std::vector<std::string>& items);

    _Internal_QComboBox* _iqcomboBox = nullptr;  // owned by its toolkit parent
    // Copied from the toolkit combo box on the GUI thread, for the getters.
    std::vector<std::string> _items;
    int _selectedIndex = -1;
    std::string _selectedItem;
    bool _editable = false;
};
