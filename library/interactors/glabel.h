#pragma once
// A label: a text or a picture (the toolkit label shows one of them at a time). A left-button press fires
// the action event "click", a double click with any button the mouse event "doubleclick". A text that looks
// like HTML shows as rich text, whose images and style sheets load through GTextResources only.
//
// A label can keep a mirror, a text shape that repeats its text, colour, font, position, size and
// visibility, so that a window can draw the label on its canvas instead of placing it as a widget. The
// mirror is made the first time the label is placed or sized directly (setLocation, setX, setY, setSize,
// setWidth, setHeight); from then on the text, colour, font, bounds and visibility setters keep it in step.
// The mirror outlives the label, since a canvas may still draw it: whoever ends its use deletes it.
// The mirror's part of the label is built with the shapes, in the graphics folder.

#include <functional>
#include <string>

#include "ginteractor.h"

class GText;
class QIcon;
class QPixmap;
class QWidget;
class _Internal_QLabel;

class GLabel : public GInteractor {
public:
    // An empty icon file name means no picture; a name that is not a readable regular file is recorded
    // (getIcon) but shows nothing.
    explicit GLabel(const std::string& text = "", const std::string& iconFileName = "",
                    QWidget* parent = nullptr);
    GLabel(const std::string& text, const QIcon& icon, QWidget* parent = nullptr);
    GLabel(const std::string& text, const QPixmap& icon, QWidget* parent = nullptr);
    ~GLabel() override;

    std::string getType() const override;
    _Internal_QWidget* getInternalWidget() const override;
    QWidget* getWidget() const override;
    // These keep an existing mirror in step; none of them makes one.
    void setBounds(double x, double y, double width, double height) override;
    void setBounds(const GRectangle& bounds) override;
    void setColor(int rgb) override;
    void setColor(const std::string& color) override;
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;
    void setForeground(int rgb) override;
    void setForeground(const std::string& color) override;
    void setVisible(bool visible) override;
    // These make the mirror when there is none, then move or size it and the label.
    void setHeight(double height) override;
    void setLocation(double x, double y) override;
    void setSize(double width, double height) override;
    void setSize(const GDimension& size) override;
    void setWidth(double width) override;
    void setX(double x) override;
    void setY(double y) override;
    // The picture takes the text's place in the toolkit label; a label that has a text as well writes a
    // warning to the standard error stream. getText keeps answering the text last set.
    void setIcon(const QIcon& icon) override;
    void setIcon(const QPixmap& icon) override;
    // Records the name; loads the picture only from an existing regular file.
    void setIcon(const std::string& filename, bool retainIconSize = true) override;

    virtual std::string getLabel() const;
    virtual std::string getText() const;
    // Always TEXT_BESIDE_ICON.
    virtual TextPosition getTextPosition() const;
    virtual bool isWordWrap() const;
    virtual void setLabel(const std::string& text);
    // The action command is not touched: a label's is only what setActionCommand stored.
    virtual void setText(const std::string& text);
    // Does nothing.
    virtual void setTextPosition(TextPosition position);
    virtual void setWordWrap(bool wrap);

    // The mirror, or null while there is none.
    GText* getGText() const;
    bool hasGText() const;
    // Makes the mirror, at (0, 0) with the label's text, colour and font, unless there is one already.
    void ensureGText();

private:
    // What every public constructor does: makes the toolkit label on the GUI thread, sets the text, lets
    // setPicture give the picture, and hides the label until a container places it.
    GLabel(const std::string& text, QWidget* parent, const std::function<void()>& setPicture);
    // The toolkit part of setText.
    void changeToolkitText(const std::string& text);
    // On the GUI thread, after a picture took the place of the text.
    void warnIfTextIsHidden() const;

    _Internal_QLabel* _iqlabel = nullptr;  // belongs to its toolkit parent
    GText* _gtext = nullptr;               // made once, never deleted here (see above)
    // What the getters read, written under the lock.
    std::string _text;
    bool _wordWrap = false;
};
