#pragma once
// The toolkit side of a container, for the library sources that place widgets through it.

#include <functional>

#include <QBoxLayout>
#include <QWidget>

#include "gcontainer.h"
#include "map.h"

// The toolkit widget behind a container: turns the layout kind into toolkit layouts and places, inserts and
// removes the children's toolkit widgets. Changed on the GUI thread only.
class _Internal_QContainer : public QWidget, public _Internal_QWidget {
public:
    _Internal_QContainer(GContainer* gcontainer, GContainer::Layout layoutType, QWidget* parent = nullptr);
    _Internal_QContainer(GContainer* gcontainer, int rows, int cols, QWidget* parent = nullptr);

    // Kind none refuses: "GContainer::add: no layout has been set".
    virtual void add(QWidget* widget);
    virtual void addToGrid(QWidget* widget, int row, int col, int rowspan = 1, int colspan = 1);
    virtual void addToRegion(QWidget* widget, GContainer::Region region);
    virtual void clear();
    virtual void clearRegion(GContainer::Region region);
    virtual bool contains(QWidget* widget) const;
    void detach() override;
    virtual void fixAlignment(QWidget* widget, GContainer::Region region = GContainer::REGION_CENTER);
    virtual void fixMargin(QLayout* layout, bool hasStretch = false);
    virtual HorizontalAlignment getHorizontalAlignment() const;
    virtual VerticalAlignment getVerticalAlignment() const;
    virtual GContainer::Layout getLayoutType() const;
    virtual int getMargin() const;
    QSize getPreferredSize() const override;
    virtual QLayout* getQLayout() const;
    virtual int getSpacing() const;
    virtual void insert(int index, QWidget* widget);
    virtual void insertToRegion(int index, QWidget* widget, GContainer::Region region);
    virtual bool isRegionStretch(GContainer::Region region) const;
    virtual QBoxLayout* layoutForRegion(GContainer::Region region) const;
    virtual bool regionContains(QWidget* widget, GContainer::Region region) const;
    virtual void remove(QWidget* widget);
    virtual void removeFromRegion(QWidget* widget, GContainer::Region region);
    virtual void remove(int index);
    virtual void removeFromRegion(int index, GContainer::Region region);
    virtual void setHorizontalAlignment(HorizontalAlignment halign);
    virtual void setLayoutType(GContainer::Layout layoutType);
    virtual void setMargin(int margin);
    virtual void setPadding(int padding);
    virtual void setPadding(int top, int right, int bottom, int left);
    virtual void setRegionAlignment(GContainer::Region region, HorizontalAlignment halign,
                                    VerticalAlignment valign);
    virtual void setRegionHorizontalAlignment(GContainer::Region region, HorizontalAlignment halign);
    // Recorded only; no layout decision reads it.
    virtual void setRegionStretch(GContainer::Region region, bool stretch = true);
    virtual void setRegionVerticalAlignment(GContainer::Region region, VerticalAlignment valign);
    virtual void setSpacing(int spacing);
    virtual void setVerticalAlignment(VerticalAlignment valign);

    QSize sizeHint() const override;

private:
    // One axis of the whole container's alignment: the flow along the axis moves its widgets by its two
    // stretches, the flow across it and the grid align each widget, and a border layout has alignRegion
    // align each region.
    void alignOnAxis(Qt::Orientation axis, int leadingStretch, int trailingStretch, Qt::Alignment alignment,
                     const std::function<void(GContainer::Region)>& alignRegion);
    // One axis of a border region's alignment: a region laid out along the axis gets new stretches, any
    // other aligns each widget and changes its size policy by adjustPolicy, without stretch factors.
    void alignRegion(GContainer::Region region, bool stretchesAlong, int leadingStretch, int trailingStretch,
                     Qt::Alignment alignment, const std::function<void(QSizePolicy&)>& adjustPolicy);
    // Takes the leading and trailing stretches out of a box layout and puts new ones with these factors.
    void rebuildStretches(QBoxLayout* layout, int leading, int trailing);
    // Takes the item at the index out of the layout and hides its widget; no item there, nothing.
    void takeOutItem(QLayout* layout, int index);
    void update();
    void makeBorderLayout();

    GContainer* _gcontainer;
    GContainer::Layout _layoutType = GContainer::LAYOUT_NONE;
    HorizontalAlignment _halign = ALIGN_CENTER;
    VerticalAlignment _valign = ALIGN_MIDDLE;
    int _margin = 5;
    int _spacing = 8;
    int _cols = 0;
    int _currentIndex = -1;
    QBoxLayout* _overallLayout = nullptr;
    QBoxLayout* _northLayout = nullptr;
    QBoxLayout* _southLayout = nullptr;
    QBoxLayout* _westLayout = nullptr;
    QBoxLayout* _eastLayout = nullptr;
    QBoxLayout* _centerLayout = nullptr;
    QBoxLayout* _middleLayout = nullptr;
    Map<GContainer::Region, HorizontalAlignment> _regionHalign;
    Map<GContainer::Region, VerticalAlignment> _regionValign;
    Map<GContainer::Region, bool> _regionStretch;
};
