#pragma once
// A line of text drawn with its baseline starting at (x, y), in a font given as font text. Its size is
// measured from the text and the font (advance and line height) whenever either changes; its bounds start
// one font ascent above y. Labels keep one as the mirror that a window draws on its canvas.

#include <string>

#include <QFont>

#include "gobjects.h"

class GText : public GObject {
public:
    // The font every new text shape starts with.
    static const std::string DEFAULT_FONT;

    explicit GText(const std::string& text = "", double x = 0, double y = 0);
    ~GText() override;

    void draw(QPainter* painter) override;
    GRectangle getBounds() const override;
    std::string getType() const override;
    // Store the font text, measure again and repaint; the toolkit form is written as font text first.
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;

    virtual std::string getFont() const;
    // In pixels, of the toolkit font made from the font text, measured on every call.
    virtual int getFontAscent() const;
    virtual int getFontDescent() const;
    virtual std::string getLabel() const;
    virtual std::string getText() const;
    // Store the text, measure again and repaint.
    virtual void setLabel(const std::string& text);
    virtual void setText(const std::string& text);

    // Width = the text's advance in the font, height = the font's line height. setSize and setBounds
    // change the size only until the next measuring.
    void updateSize();

protected:
    std::string toStringExtra() const override;

private:
    std::string _text;  // guarded by GObject::shapeLock()
};
