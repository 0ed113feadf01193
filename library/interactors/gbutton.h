#pragma once
// A push button: a text, an optional picture (shown above the text unless told otherwise) and an optional
// keyboard shortcut. A click fires the action event "click" with the button's action command, a double
// click the mouse event "doubleclick". The toolkit side is a tool button, which can place its text beside,
// under or without its picture.

#include <functional>
#include <string>

#include "ginteractor.h"

class QIcon;
class QPixmap;
class QWidget;
class _Internal_QPushButton;

// Arguments of the older form of GButton::setTextPosition; their values are not used.
enum SwingConstants { SWING_CENTER = 0, SWING_TOP = 1, SWING_LEFT = 2, SWING_BOTTOM = 3, SWING_RIGHT = 4 };

class GButton : public GInteractor {
public:
    // An empty icon file name means no picture; a name that is not a readable regular file is recorded
    // (getIcon) but shows nothing.
    explicit GButton(const std::string& text = "", const std::string& iconFileName = "",
                     QWidget* parent = nullptr);
    GButton(const std::string& text, const QIcon& icon, QWidget* parent = nullptr);
    GButton(const std::string& text, const QPixmap& icon, QWidget* parent = nullptr);
    ~GButton() override;

    std::string getType() const override;
    // The shortcut in the toolkit's portable key-sequence text ("Ctrl+S"); empty when there is none.
    std::string getAccelerator() const override;
    // The action command when one was set (setText sets it too), else the text.
    std::string getActionCommand() const override;
    _Internal_QWidget* getInternalWidget() const override;
    QWidget* getWidget() const override;
    // "Ctrl-S" and "Ctrl+S" both work (see normalizeAccelerator); text the toolkit cannot read clears the
    // shortcut.
    void setAccelerator(const std::string& accelerator) override;
    // Each picture form puts the text under the picture again, whatever setTextPosition chose before.
    void setIcon(const QIcon& icon) override;
    void setIcon(const QPixmap& icon) override;
    // Records the name; loads the picture only from an existing regular file. The picture's own size
    // becomes the icon size only when retainIconSize is true.
    void setIcon(const std::string& filename, bool retainIconSize = true) override;

    virtual std::string getText() const;
    virtual TextPosition getTextPosition() const;
    // Also makes the text the action command.
    virtual void setText(const std::string& text);
    // A value other than the three positions changes nothing.
    virtual void setTextPosition(TextPosition position);
    // Always puts the text under the picture.
    virtual void setTextPosition(SwingConstants horizontal, SwingConstants vertical);

private:
    // What every public constructor does: makes the toolkit button on the GUI thread, sets the text, lets
    // setPicture give the picture, and hides the button until a container places it.
    GButton(const std::string& text, QWidget* parent, const std::function<void()>& setPicture);
    // On the GUI thread, after a picture was applied: the toolkit resets the text position with it.
    void recordTextPosition();

    _Internal_QPushButton* _iqpushbutton = nullptr;  // belongs to its toolkit parent
    // What the getters read: copied from the toolkit button on the GUI thread, under the lock.
    std::string _text;
    TextPosition _textPosition = TEXT_UNDER_ICON;
    std::string _accelerator;
};
