#pragma once
// Helpers that work directly on toolkit layouts (emptying, searching, measuring, forcing a re-layout), and
// GBorderLayout, a toolkit layout with five positions. Used on the GUI thread, by the container's toolkit
// side and by widgets that change their toolkit widgets' contents.

#include <string>

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

class GInteractor;
class QWidget;

class GLayout {
public:
    enum Position { WEST = 0, NORTH = 1, SOUTH = 2, EAST = 3, CENTER = 4 };

    // Takes every item out (the widgets keep their parent and visibility), then updates the layout.
    static void clearLayout(QLayout* layout);
    // Whether one of the layout's direct items holds the widget (nested layouts are not searched).
    static bool contains(QLayout* layout, QWidget* widget);
    // Makes the tree of widgets below lay itself out again and repaint. Widgets that are hidden (by the
    // program or the toolkit) and separate windows are left alone, and nothing is shown.
    static void forceUpdate(GInteractor* interactor);
    static void forceUpdate(QWidget* widget);
    // Invalidates the layout and the layouts nested in it, then recomputes it at once.
    static void invalidateLayout(QLayout* layout);
    // Per dimension: the size hint when above 0, else the current geometry.
    static QSize getPreferredSize(QWidget* widget);
    // Per dimension: the current geometry when above 0, else the size hint.
    static QSize getProperSize(QLayout* layout);
    static QSize getProperSize(QWidget* widget);
    // The whole upper-cased text (not trimmed): NORTH or TOP, SOUTH or BOTTOM, EAST or RIGHT, WEST or LEFT;
    // anything else is the centre.
    static Position toPosition(const std::string& positionName);

private:
    GLayout() = default;  // static operations only
};

// Items at west, north, south, east and centre. North and south span the width at the top and bottom;
// west, east and the centre share the height between them. Owns its items.
class GBorderLayout : public QLayout {
public:
    enum SizeType { MinimumSize = 0, SizeHint = 1 };

    explicit GBorderLayout(QWidget* parent, int margin = 0, int spacing = -1);
    explicit GBorderLayout(int spacing = -1);
    ~GBorderLayout() override;

    // Puts the item at the north.
    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    // The caller owns the item taken out.
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    QSize sizeHint() const override;

    void add(QLayoutItem* item, GLayout::Position position);
    // The widget is not given a new parent here.
    void addWidget(QWidget* widget, GLayout::Position position);
    void addWidget(QWidget* widget);  // at the centre

    // From (-1, -1): the heights of north, south and centre items and the widths of west, east and centre
    // items added up.
    QSize calculateSize(SizeType sizeType) const;

private:
    struct ItemWrapper {
        ItemWrapper(QLayoutItem* item, GLayout::Position position) : item(item), position(position) {}
        QLayoutItem* item;
        GLayout::Position position;
    };

    QList<ItemWrapper*> _list;
};
