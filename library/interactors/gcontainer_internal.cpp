// The toolkit side of a container: the toolkit layouts for each layout kind, and the placing, taking out and
// aligning of the children's toolkit widgets, on the GUI thread.
#include "gcontainer_internal.h"

#include "glayout.h"
#include "qtalignment.h"
#include "require.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// ---- _Internal_QContainer ----

_Internal_QContainer::_Internal_QContainer(GContainer* gcontainer, GContainer::Layout layoutType,
                                           QWidget* parent)
    : QWidget(parent), _gcontainer(gcontainer) {
    // Checked before setLayoutType because building a border layout reads the container's ID
    // through this pointer.
    require::nonNull(gcontainer, "_Internal_QContainer::constructor");
    setLayoutType(layoutType);
    // LAYOUT_NONE leaves the widget without a toolkit layout, so there is nothing to space out.
    // This has to follow setLayoutType, which creates the layout.
    if (layout() != nullptr) {
        setSpacing(8);
    }
}

// The row count is ignored: add derives the row from a running index and _cols, so the grid grows
// downwards as widgets arrive. _cols is set in the initialiser list, before any widget can be
// placed.
_Internal_QContainer::_Internal_QContainer(GContainer* gcontainer, int /*rows*/, int cols, QWidget* parent)
    : QWidget(parent), _gcontainer(gcontainer), _cols(cols) {
    require::nonNull(gcontainer, "_Internal_QContainer::constructor");
    setObjectName(QString::fromStdString("_Internal_QContainer_" + std::to_string(gcontainer->getID())));
    setLayoutType(GContainer::LAYOUT_GRID);
    if (layout() != nullptr) {
        setMargin(5);
        setSpacing(8);
    }
}

// The toolkit widget belongs to its toolkit parent and can outlive the GContainer, so the back
// pointer is dropped here. The pointer must still be set while the constructor builds the layouts,
// since makeBorderLayout dereferences it.
void _Internal_QContainer::detach() {
    _gcontainer = nullptr;
}

void _Internal_QContainer::update() {
    GLayout::forceUpdate(this);
}

void _Internal_QContainer::setLayoutType(GContainer::Layout layoutType) {
    // A toolkit widget keeps its first layout, so the kind is set once, by the constructor.
    if (layoutType == _layoutType || layout() != nullptr) {
        return;
    }
    // Recorded before the layout is built because the alignment calls below choose their branch by
    // _layoutType. They also work on layout(), which is why setLayout comes before them.
    _layoutType = layoutType;
    if (layoutType == GContainer::LAYOUT_FLOW_HORIZONTAL || layoutType == GContainer::LAYOUT_FLOW_VERTICAL) {
        QBoxLayout* box = layoutType == GContainer::LAYOUT_FLOW_HORIZONTAL
                              ? static_cast<QBoxLayout*>(new QHBoxLayout())
                              : static_cast<QBoxLayout*>(new QVBoxLayout());
        box->setSpacing(_spacing);
        box->setContentsMargins(_margin, _margin, _margin, _margin);
        // A flow keeps a stretch as its first item and another as its last, with the widgets in
        // between, so widget i is item i + 1. The inserting, removing and aligning code all counts
        // on this. The factors given here are provisional: the alignment call along the flow
        // replaces both stretches.
        box->addStretch(99);
        box->addStretch(99);
        setLayout(box);
        setHorizontalAlignment(_halign);
        setVerticalAlignment(_valign);
    } else if (layoutType == GContainer::LAYOUT_GRID) {
        setLayout(new QGridLayout());
    } else if (layoutType == GContainer::LAYOUT_BORDER) {
        makeBorderLayout();
    }
}

// Builds a column of north, middle and south, where the middle is itself a row of west, centre and
// east. Stretch 99 on the middle row and on the centre sends spare space there, while the sides,
// at 0, stay near the size their widgets ask for.
void _Internal_QContainer::makeBorderLayout() {
    const std::string id = std::to_string(_gcontainer->getID());
    auto make = [&id](QBoxLayout* box, const char* prefix, int spacing) {
        box->setObjectName(QString::fromStdString(prefix + id));
        box->setSpacing(spacing);
        box->setContentsMargins(0, 0, 0, 0);
        return box;
    };
    _overallLayout = make(new QVBoxLayout(), "_overallLayout_", 0);
    _northLayout = make(new QHBoxLayout(), "_northLayout_", _spacing);
    _southLayout = make(new QHBoxLayout(), "_southLayout_", _spacing);
    _westLayout = make(new QVBoxLayout(), "_westLayout_", _spacing);
    _eastLayout = make(new QVBoxLayout(), "_eastLayout_", _spacing);
    _centerLayout = make(new QHBoxLayout(), "_centerLayout_", 0);
    _middleLayout = make(new QHBoxLayout(), "_middleLayout_", 0);
    // The four sides follow the same rule as a flow: first and last items are stretches, and
    // widget i is item i + 1. The centre is different. It has one placeholder stretch that goes
    // when a widget is put in, so its widget is item 0.
    for (QBoxLayout* side : {_northLayout, _southLayout, _westLayout, _eastLayout}) {
        side->addStretch(99);
        side->addStretch(99);
    }
    _centerLayout->addStretch(999);
    _middleLayout->addLayout(_westLayout, 0);
    _middleLayout->addLayout(_centerLayout, 99);
    _middleLayout->addLayout(_eastLayout, 0);
    _overallLayout->addLayout(_northLayout, 0);
    _overallLayout->addLayout(_middleLayout, 99);
    _overallLayout->addLayout(_southLayout, 0);
    setLayout(_overallLayout);
    _overallLayout->setSpacing(0);
    _overallLayout->setContentsMargins(0, 0, 0, 0);
    // These calls also record the alignments, so fixAlignment can give them to widgets added
    // later. The centre gets no default: without an alignment, a toolkit layout lets the widget
    // fill its whole cell.
    setRegionAlignment(GContainer::REGION_NORTH, ALIGN_CENTER, ALIGN_MIDDLE);
    setRegionAlignment(GContainer::REGION_SOUTH, ALIGN_CENTER, ALIGN_MIDDLE);
    setRegionAlignment(GContainer::REGION_WEST, ALIGN_LEFT, ALIGN_MIDDLE);
    setRegionAlignment(GContainer::REGION_EAST, ALIGN_LEFT, ALIGN_MIDDLE);
}

GContainer::Layout _Internal_QContainer::getLayoutType() const {
    return _layoutType;
}

QLayout* _Internal_QContainer::getQLayout() const {
    return layout();
}

// Returns null for every kind but border, which alignRegion relies on to do nothing. The other
// callers check for the border kind first and use the result without a null test. An unknown
// region value gives the centre.
QBoxLayout* _Internal_QContainer::layoutForRegion(GContainer::Region region) const {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        return nullptr;
    }
    switch (region) {
        case GContainer::REGION_EAST:
            return _eastLayout;
        case GContainer::REGION_NORTH:
            return _northLayout;
        case GContainer::REGION_SOUTH:
            return _southLayout;
        case GContainer::REGION_WEST:
            return _westLayout;
        default:
            return _centerLayout;
    }
}

int _Internal_QContainer::getMargin() const {
    return _margin;
}

int _Internal_QContainer::getSpacing() const {
    return _spacing;
}

HorizontalAlignment _Internal_QContainer::getHorizontalAlignment() const {
    return _halign;
}

VerticalAlignment _Internal_QContainer::getVerticalAlignment() const {
    return _valign;
}

bool _Internal_QContainer::isRegionStretch(GContainer::Region region) const {
    // A region that was never set counts as not stretched.
    return _regionStretch.containsKey(region) && _regionStretch.get(region);
}

void _Internal_QContainer::setRegionStretch(GContainer::Region region, bool stretch) {
    _regionStretch.put(region, stretch);
}

// ---- _Internal_QContainer: placing ----

void _Internal_QContainer::add(QWidget* widget) {
    // The branches below cast layout() and use it without a null test, so the kind that has no
    // layout is refused first.
    if (_layoutType == GContainer::LAYOUT_NONE) {
        error("GContainer::add: no layout has been set");
    }
    // add passes border containers to addToRegion, and addToRegion passes all other kinds to add.
    // Each hands over only the kinds the other handles itself, so the two can't call each other
    // endlessly. The insert, remove and clear pairs follow the same pattern.
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        addToRegion(widget, GContainer::REGION_CENTER);
        return;
    }
    if (widget->parentWidget() != this) {
        widget->setParent(this);
    }
    if (_layoutType == GContainer::LAYOUT_GRID) {
        // The index names the last cell filled and is -1 after clear, so it is advanced before
        // use. With 3 columns, an index going from 3 to 4 gives row 4 / 3 = 1 and column 4 % 3 =
        // 1. A column count of 0 or less uses cell 0, 0 instead of dividing by zero.
        _currentIndex++;
        const int row = _cols > 0 ? _currentIndex / _cols : 0;
        const int col = _cols > 0 ? _currentIndex % _cols : 0;
        static_cast<QGridLayout*>(layout())->addWidget(widget, row, col);
    } else {
        QBoxLayout* box = static_cast<QBoxLayout*>(layout());
        box->insertWidget(box->count() - 1, widget);  // before the trailing stretch
    }
    // Changing a widget's parent hides it in the toolkit, so it has to be shown again after being
    // placed.
    widget->setVisible(true);
    update();
}

void _Internal_QContainer::addToGrid(QWidget* widget, int row, int col, int rowspan, int colspan) {
    // Without a grid the cell and spans mean nothing, so the widget is simply added in the
    // container's own way.
    if (_layoutType != GContainer::LAYOUT_GRID) {
        add(widget);
        return;
    }
    static_cast<QGridLayout*>(layout())->addWidget(widget, row, col, rowspan, colspan);
    // Makes a later add carry on from the cell after this one. With 4 columns, row 1 and column 2
    // store 6, so the next add takes index 7, which is row 1, column 3.
    _currentIndex = row * _cols + col;
    widget->setVisible(true);
    update();
}

void _Internal_QContainer::insert(int index, QWidget* widget) {
    if (_layoutType == GContainer::LAYOUT_NONE) {
        error("GContainer::insert: no layout has been set");
    }
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        insertToRegion(index, widget, GContainer::REGION_CENTER);
        return;
    }
    if (_layoutType == GContainer::LAYOUT_GRID) {
        const int row = _cols > 0 ? index / _cols : 0;
        const int col = _cols > 0 ? index % _cols : 0;
        static_cast<QGridLayout*>(layout())->addWidget(widget, row, col);
    } else {
        // With two widgets the box holds stretch, A, B, stretch. Index 0 becomes item 1, in front
        // of A, and index 2 becomes item 3, behind B but still before the trailing stretch. The
        // index must lie between 0 and the number of widgets to keep the stretches outermost.
        static_cast<QBoxLayout*>(layout())->insertWidget(index + 1, widget);  // behind the leading stretch
    }
    widget->setVisible(true);
    update();
}

void _Internal_QContainer::addToRegion(QWidget* widget, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        add(widget);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (region == GContainer::REGION_CENTER) {
        // Besides enforcing the single occupant, this drops the placeholder stretch, so the new
        // widget becomes item 0. removeFromRegion by index and getPreferredSize look for it there.
        GLayout::clearLayout(regionLayout);
        // Ignored makes the toolkit disregard the widget's size hint, so the centre takes whatever
        // room the sides leave rather than imposing its own size. 255 is the largest stretch a
        // size policy can hold.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        policy.setHorizontalStretch(255);
        policy.setVerticalStretch(255);
        widget->setSizePolicy(policy);
        regionLayout->addWidget(widget, 999);
    } else {
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Goes in just before the trailing stretch. In an empty side the count is 2, so the widget
        // becomes item 1, between the two stretches.
        regionLayout->insertWidget(regionLayout->count() - 1, widget);
    }
    widget->setVisible(true);
    // Both fixes need the widget in the layout already: setAlignment looks it up among the
    // layout's items, and fixMargin counts items to decide whether the region is occupied.
    fixAlignment(widget, region);
    fixMargin(regionLayout, region != GContainer::REGION_CENTER);
    update();
}

void _Internal_QContainer::insertToRegion(int index, QWidget* widget, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        insert(index, widget);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (region == GContainer::REGION_CENTER) {
        GLayout::clearLayout(regionLayout);
        regionLayout->addWidget(widget);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        // Skips the leading stretch, so index 0 puts the widget in front of the region's other
        // widgets.
        regionLayout->insertWidget(index + 1, widget);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    widget->setVisible(true);
    fixAlignment(widget, region);
    fixMargin(regionLayout, region != GContainer::REGION_CENTER);
    update();
}

// ---- _Internal_QContainer: taking out ----

void _Internal_QContainer::takeOutItem(QLayout* layout, int index) {
    if (layout == nullptr) {
        return;
    }
    // The toolkit returns null for an index outside the layout, and then nothing is taken. The
    // index counts layout items, not widgets, so callers add 1 first where a leading stretch
    // exists.
    QLayoutItem* item = layout->takeAt(index);
    if (item == nullptr) {
        return;
    }
    // Leaving a layout neither hides a widget nor changes its parent, so without this it would
    // stay on screen at its last position. A stretch has no widget and is just deleted.
    if (QWidget* widget = item->widget()) {
        widget->hide();
    }
    delete item;  // the item only; its widget stays the container's child
}

void _Internal_QContainer::remove(QWidget* widget) {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        // The caller doesn't say which region holds the widget, so each is tried; removeFromRegion
        // returns at once for a region without it.
        for (GContainer::Region region :
             {GContainer::REGION_CENTER, GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
              GContainer::REGION_WEST, GContainer::REGION_EAST}) {
            removeFromRegion(widget, region);
        }
        return;
    }
    if (layout() != nullptr) {
        layout()->removeWidget(widget);
        update();
    }
}

void _Internal_QContainer::removeFromRegion(QWidget* widget, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        remove(widget);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (!GLayout::contains(regionLayout, widget)) {
        return;
    }
    widget->hide();
    // The item is taken out before fixMargin runs, so that removing a side's last widget leaves
    // only the two stretches and brings its margin back to 0.
    regionLayout->removeWidget(widget);
    regionLayout->update();
    fixMargin(regionLayout, region != GContainer::REGION_CENTER);
    update();
}

void _Internal_QContainer::remove(int index) {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        removeFromRegion(index, GContainer::REGION_CENTER);
        return;
    }
    if (layout() == nullptr) {
        return;
    }
    const bool flow = _layoutType != GContainer::LAYOUT_GRID;
    // A flow's widget 0 is item 1, while a grid has no stretches and its index is used as it
    // stands. In a flow the index must name a widget the box holds: with two widgets, index 2
    // would reach item 3, the trailing stretch.
    takeOutItem(layout(), flow ? index + 1 : index);
    layout()->update();
    update();
}

void _Internal_QContainer::removeFromRegion(int index, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        remove(index);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    const bool side = region != GContainer::REGION_CENTER;
    // A side has a leading stretch to skip; the centre's widget is item 0.
    takeOutItem(regionLayout, side ? index + 1 : index);
    regionLayout->update();
    fixMargin(regionLayout, side);
    update();
}

void _Internal_QContainer::clear() {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        for (GContainer::Region region :
             {GContainer::REGION_NORTH, GContainer::REGION_SOUTH, GContainer::REGION_WEST,
              GContainer::REGION_EAST, GContainer::REGION_CENTER}) {
            clearRegion(region);
        }
        return;
    }
    GLayout::clearLayout(layout());
    // The next add to a grid starts again at row 0, column 0.
    _currentIndex = -1;
    // Puts the stretches of a flow back.
    setHorizontalAlignment(_halign);
    setVerticalAlignment(_valign);
}

void _Internal_QContainer::clearRegion(GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        clear();
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    const bool side = region != GContainer::REGION_CENTER;
    if (side) {
        // Item 1 is taken repeatedly because the rest move down after each removal. With three
        // widgets the count goes from 5 to 2, leaving the two stretches that insertion and
        // alignment need.
        while (regionLayout->count() > 2) {
            delete regionLayout->takeAt(1);  // the widgets between the two stretches
        }
    } else {
        GLayout::clearLayout(regionLayout);
    }
    fixMargin(regionLayout, side);
    update();
}

bool _Internal_QContainer::contains(QWidget* widget) const {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        for (QBoxLayout* regionLayout :
             {_northLayout, _southLayout, _westLayout, _eastLayout, _centerLayout}) {
            if (GLayout::contains(regionLayout, widget)) {
                return true;
            }
        }
        return false;
    }
    return GLayout::contains(layout(), widget);
}

bool _Internal_QContainer::regionContains(QWidget* widget, GContainer::Region region) const {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        return GLayout::contains(layoutForRegion(region), widget);
    }
    // Only a border container has regions, so for the other kinds the question becomes whether the
    // container holds the widget at all.
    return contains(widget);
}

// ---- _Internal_QContainer: alignment, margins, spacing ----

void _Internal_QContainer::rebuildStretches(QBoxLayout* box, int leading, int trailing) {
    // Swaps the outer stretches for new ones and leaves the widgets between them alone. A box of
    // two or more items must therefore begin and end with a stretch, or a widget's item would be
    // deleted. A box just emptied by clear has none to remove and simply receives both. A factor
    // of 0 still adds an item, so the index offset of 1 holds for every alignment.
    if (box->count() >= 2) {
        delete box->takeAt(0);
        delete box->takeAt(box->count() - 1);
    }
    box->insertStretch(0, leading);
    box->addStretch(trailing);
}

namespace {

// Gives every widget item between index first and last (inclusive) the alignment.
void alignWidgets(QLayout* layout, int first, int last, Qt::Alignment alignment) {
    // An empty flow gives a last index of 0 and an empty grid gives -1, so the loop does nothing
    // for either. Items without a widget, such as stretches, are passed over.
    for (int i = first; i <= last && i < layout->count(); i++) {
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            layout->setAlignment(widget, alignment);
        }
    }
}

// Gives every widget of a region the alignment, and a size policy without stretch factors that adjust has
// changed in one direction.
void alignRegionWidgets(QBoxLayout* regionLayout, Qt::Alignment alignment,
                        const std::function<void(QSizePolicy&)>& adjust) {
    for (int i = 0; i < regionLayout->count(); i++) {
        if (QWidget* widget = regionLayout->itemAt(i)->widget()) {
            regionLayout->setAlignment(widget, alignment);
            // The toolkit hands out a copy of the policy, so the changes take effect only when it
            // is set again. For a centre widget placed by addToRegion, this also replaces the
            // Ignored policy in the direction that adjust changes and clears both 255 stretches.
            QSizePolicy policy = widget->sizePolicy();
            adjust(policy);
            policy.setHorizontalStretch(0);
            policy.setVerticalStretch(0);
            widget->setSizePolicy(policy);
        }
    }
}

}  // namespace

// Both container-wide alignments share this. Along a flow's own direction the widgets move as a
// group, so only the outer stretches change; across it, and in a grid, each widget is aligned in
// its cell. ALIGN_RIGHT on a horizontal flow gives stretches 99 and 0, pushing the row to the
// right edge, while on a vertical flow it aligns each widget to the right. A border passes the
// alignment to its five regions.
void _Internal_QContainer::alignOnAxis(Qt::Orientation axis, int leadingStretch, int trailingStretch,
                                       Qt::Alignment alignment,
                                       const std::function<void(GContainer::Region)>& alignRegion) {
    const GContainer::Layout flowAlong =
        axis == Qt::Horizontal ? GContainer::LAYOUT_FLOW_HORIZONTAL : GContainer::LAYOUT_FLOW_VERTICAL;
    const GContainer::Layout flowAcross =
        axis == Qt::Horizontal ? GContainer::LAYOUT_FLOW_VERTICAL : GContainer::LAYOUT_FLOW_HORIZONTAL;
    // Null for LAYOUT_NONE, but no branch below matches that kind, so it isn't dereferenced.
    QLayout* current = layout();
    if (_layoutType == flowAlong) {
        rebuildStretches(static_cast<QBoxLayout*>(current), leadingStretch, trailingStretch);
    } else if (_layoutType == flowAcross) {
        alignWidgets(current, 1, current->count() - 2, alignment);  // between the two stretches
    } else if (_layoutType == GContainer::LAYOUT_BORDER) {
        for (GContainer::Region region :
             {GContainer::REGION_CENTER, GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
              GContainer::REGION_EAST, GContainer::REGION_WEST}) {
            alignRegion(region);
        }
    } else if (_layoutType == GContainer::LAYOUT_GRID) {
        alignWidgets(current, 0, current->count() - 1, alignment);
    }
}

void _Internal_QContainer::setHorizontalAlignment(HorizontalAlignment halign) {
    // Kept as well as applied, because clear applies it again to rebuild a flow's stretches.
    _halign = halign;
    alignOnAxis(Qt::Horizontal, halign == ALIGN_LEFT ? 0 : 99, halign == ALIGN_RIGHT ? 0 : 99,
                toQtAlignment(halign),
                [this, halign](GContainer::Region region) { setRegionHorizontalAlignment(region, halign); });
}

void _Internal_QContainer::setVerticalAlignment(VerticalAlignment valign) {
    _valign = valign;
    alignOnAxis(Qt::Vertical, valign == ALIGN_TOP ? 0 : 99, valign == ALIGN_BOTTOM ? 0 : 99,
                toQtAlignment(valign),
                [this, valign](GContainer::Region region) { setRegionVerticalAlignment(region, valign); });
}

void _Internal_QContainer::setRegionAlignment(GContainer::Region region, HorizontalAlignment halign,
                                              VerticalAlignment valign) {
    setRegionHorizontalAlignment(region, halign);
    setRegionVerticalAlignment(region, valign);
}

void _Internal_QContainer::alignRegion(GContainer::Region region, bool stretchesAlong, int leadingStretch,
                                       int trailingStretch, Qt::Alignment alignment,
                                       const std::function<void(QSizePolicy&)>& adjustPolicy) {
    // Null means the container has no regions. Otherwise a region whose widgets run along the axis
    // gets new stretches, and any other region has its widgets aligned one by one. The centre must
    // take the second way for both axes, since it lacks the pair of stretches that
    // rebuildStretches replaces.
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (regionLayout == nullptr) {
        return;
    }
    if (stretchesAlong) {
        rebuildStretches(regionLayout, leadingStretch, trailingStretch);
    } else {
        alignRegionWidgets(regionLayout, alignment, adjustPolicy);
    }
    regionLayout->update();
    update();
}

void _Internal_QContainer::setRegionHorizontalAlignment(GContainer::Region region,
                                                        HorizontalAlignment halign) {
    // Recorded even when the region is empty, so fixAlignment can apply it to widgets added later.
    // For other kinds the setting becomes the whole container's; that call comes back to the
    // regions only for a border, so it ends there.
    _regionHalign.put(region, halign);
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        setHorizontalAlignment(halign);
        return;
    }
    // The north and south regions are rows between two stretches; the others align each widget.
    const Qt::Alignment alignment = toQtAlignment(halign);
    // For the north and south rows, ALIGN_LEFT gives stretches 0 and 99, ALIGN_CENTER 99 and 99,
    // and ALIGN_RIGHT 99 and 0, so the free space collects on the side away from the alignment.
    alignRegion(region, region == GContainer::REGION_NORTH || region == GContainer::REGION_SOUTH,
                halign == ALIGN_CENTER || halign == ALIGN_RIGHT ? 99 : 0,
                halign == ALIGN_CENTER || halign == ALIGN_LEFT ? 99 : 0, alignment,
                [alignment](QSizePolicy& policy) {
                    // A justified widget is meant to fill the width, so its policy lets it grow;
                    // with any other alignment it keeps to its preferred width where it can.
                    policy.setHorizontalPolicy((alignment & Qt::AlignJustify) ? QSizePolicy::Expanding
                                                                              : QSizePolicy::Preferred);
                });
}

void _Internal_QContainer::setRegionVerticalAlignment(GContainer::Region region, VerticalAlignment valign) {
    _regionValign.put(region, valign);
    // On a container without regions this sets the vertical alignment of the whole container.
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        setVerticalAlignment(valign);
        return;
    }
    // The west and east regions are columns between two stretches; the others align each widget.
    alignRegion(region, region == GContainer::REGION_WEST || region == GContainer::REGION_EAST,
                valign == ALIGN_MIDDLE || valign == ALIGN_BOTTOM ? 99 : 0,
                valign == ALIGN_MIDDLE || valign == ALIGN_TOP ? 99 : 0, toQtAlignment(valign),
                [](QSizePolicy& policy) { policy.setVerticalPolicy(QSizePolicy::Preferred); });
}

void _Internal_QContainer::fixAlignment(QWidget* widget, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        if (layout() != nullptr) {
            layout()->setAlignment(widget, toQtAlignment(_halign) | toQtAlignment(_valign));
        }
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    // Setting an alignment replaces the item's previous one, so both recorded directions are
    // combined into a single call. A region with nothing recorded is left alone, which lets its
    // widget fill the cell.
    if (_regionHalign.containsKey(region)) {
        Qt::Alignment alignment = toQtAlignment(_regionHalign.get(region));
        if (_regionValign.containsKey(region)) {
            alignment |= toQtAlignment(_regionValign.get(region));
        }
        regionLayout->setAlignment(widget, alignment);
    } else if (_regionValign.containsKey(region)) {
        regionLayout->setAlignment(widget, toQtAlignment(_regionValign.get(region)));
    }
}

void _Internal_QContainer::fixMargin(QLayout* regionLayout, bool hasStretch) {
    if (!hasStretch || regionLayout == nullptr) {
        return;
    }
    // A side region takes the margin only while it shows a widget between its two stretches.
    const int margin = regionLayout->count() >= 3 ? _margin : 0;
    regionLayout->setContentsMargins(margin, margin, margin, margin);
    GLayout::invalidateLayout(regionLayout);
}

void _Internal_QContainer::setMargin(int margin) {
    // Remembered because a border applies it later too, when fixMargin finds that a side has
    // gained its first widget. The centre takes no margin.
    _margin = margin;
    if (layout() == nullptr) {
        return;
    }
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        for (QBoxLayout* side : {_northLayout, _southLayout, _westLayout, _eastLayout}) {
            fixMargin(side, true);
        }
    } else {
        layout()->setContentsMargins(margin, margin, margin, margin);
    }
}

void _Internal_QContainer::setSpacing(int spacing) {
    _spacing = spacing;
    if (layout() == nullptr) {
        return;
    }
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        // The outer column and the middle row are left out, so spacing falls between widgets of
        // one region and not between the regions themselves.
        for (QBoxLayout* regionLayout :
             {_northLayout, _southLayout, _westLayout, _eastLayout, _centerLayout}) {
            regionLayout->setSpacing(spacing);
        }
    } else {
        layout()->setSpacing(spacing);
    }
}

void _Internal_QContainer::setPadding(int padding) {
    setPadding(padding, padding, padding, padding);
}

void _Internal_QContainer::setPadding(int top, int right, int bottom, int left) {
    // The toolkit takes left, top, right, bottom, whereas this method takes top, right, bottom,
    // left.
    setContentsMargins(left, top, right, bottom);
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        for (QBoxLayout* side : {_northLayout, _southLayout, _westLayout, _eastLayout}) {
            side->setContentsMargins(left, top, right, bottom);
        }
    }
    update();
}

QSize _Internal_QContainer::getPreferredSize() const {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        return layout() != nullptr ? layout()->sizeHint() : QWidget::sizeHint();
    }
    // The width is added up along the middle row and the height down the column. With north 200 by
    // 30, west 50 by 100, centre 300 by 200 and the other two empty at 0 by 0, the result is 50 +
    // 300 = 350 wide and 30 + 200 = 230 high.
    const QSize north = GLayout::getProperSize(_northLayout);
    const QSize south = GLayout::getProperSize(_southLayout);
    const QSize west = GLayout::getProperSize(_westLayout);
    const QSize east = GLayout::getProperSize(_eastLayout);
    QSize centre(0, 0);
    // Until a widget is put in, the centre's item 0 is the placeholder stretch, which has no
    // widget to measure, so the centre then counts as 0 by 0.
    if (!_centerLayout->isEmpty() && _centerLayout->count() > 0 &&
        _centerLayout->itemAt(0)->widget() != nullptr) {
        centre = GLayout::getPreferredSize(_centerLayout->itemAt(0)->widget());
    }
    return QSize(west.width() + centre.width() + east.width(),
                 north.height() + centre.height() + south.height());
}

QSize _Internal_QContainer::sizeHint() const {
    return hasPreferredSize() ? getPreferredSize() : QWidget::sizeHint();
}
