/*
 * Measures, empties and refreshes Qt layouts and widgets, and arranges items in five regions:
 * north, south, west, east and centre. The static helpers work on a layout through its item
 * interface, so they serve the border layout below as well as Qt's own. The border layout keeps
 * one list of wrappers, each pairing an item it owns with its region. Adding only appends to that
 * list; sizes and places are worked out from it when Qt asks for a size or sets the geometry.
 */
#include "glayout.h"

#include "ginteractor.h"
#include "require.h"
#include "stringlib.h"

#include <QWidget>
#include <QWidgetItem>

namespace {

// Per dimension: the first size's part when above 0, else the second's.
QSize firstPositive(const QSize& first, const QSize& fallback) {
    return QSize(first.width() > 0 ? first.width() : fallback.width(),
                 first.height() > 0 ? first.height() : fallback.height());
}

}  // namespace

void GLayout::clearLayout(QLayout* layout) {
    if (layout == nullptr) {
        return;
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A taken item belongs to the caller: free the stretches and widget items (never their widgets); a
        // nested layout stays alive, as a child of the layout it sat in.
        if (item->layout() == nullptr) {
            delete item;
        }
    }
    layout->update();
}

bool GLayout::contains(QLayout* layout, QWidget* widget) {
    if (layout == nullptr || widget == nullptr) {
        return false;
    }
    // Looks at this layout's direct items only: a widget inside a nested layout is not found.
    for (int i = 0; i < layout->count(); i++) {
        QLayoutItem* item = layout->itemAt(i);
        if (item != nullptr && item->widget() == widget) {
            return true;
        }
    }
    return false;
}

void GLayout::forceUpdate(GInteractor* interactor) {
    if (interactor != nullptr) {
        forceUpdate(interactor->getWidget());
    }
}

void GLayout::forceUpdate(QWidget* widget) {
    // A hidden widget is laid out anew when it is shown; showing it here would undo a hide by the program
    // (or by the toolkit, as with a table's headers or a closed pop-up list).
    if (widget == nullptr || widget->isHidden()) {
        return;
    }
    // Children go first, so their geometry is refreshed before this widget's own layout is redone.
    // Child windows, such as dialogs, are skipped because the parent's layout does not place them.
    for (QObject* child : widget->children()) {
        QWidget* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget != nullptr && !childWidget->isWindow()) {
            forceUpdate(childWidget);
        }
    }
    widget->updateGeometry();
    widget->update();
    if (widget->layout() != nullptr) {
        invalidateLayout(widget->layout());
    }
}

void GLayout::invalidateLayout(QLayout* layout) {
    if (layout == nullptr) {
        return;
    }
    for (int i = 0; i < layout->count(); i++) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->layout() != nullptr) {
            invalidateLayout(item->layout());
        } else {
            // Lets the item drop any size it has cached, so that the layout asks for it again.
            item->invalidate();
        }
    }
    // The order matters: activate redoes a layout only when it is marked as out of date, which
    // invalidate does.
    layout->invalidate();
    layout->activate();
}

QSize GLayout::getPreferredSize(QWidget* widget) {
    require::nonNull(widget, "GLayout::getPreferredSize", "widget");
    // The hint wins over the current size, per dimension: a hint of 80 x 0 on a widget now 60 x 30
    // gives 80 x 30. The getProperSize pair prefers the current size instead.
    return firstPositive(widget->sizeHint(), widget->geometry().size());
}

QSize GLayout::getProperSize(QLayout* layout) {
    require::nonNull(layout, "GLayout::getProperSize", "layout");
    return firstPositive(layout->geometry().size(), layout->sizeHint());
}

QSize GLayout::getProperSize(QWidget* widget) {
    require::nonNull(widget, "GLayout::getProperSize", "widget");
    return firstPositive(widget->geometry().size(), widget->sizeHint());
}

GLayout::Position GLayout::toPosition(const std::string& positionName) {
    // Upper-casing makes the match ignore case; an unknown or empty name falls through to CENTER.
    const std::string name = toUpperCase(positionName);
    if (name == "NORTH" || name == "TOP") {
        return NORTH;
    } else if (name == "SOUTH" || name == "BOTTOM") {
        return SOUTH;
    } else if (name == "EAST" || name == "RIGHT") {
        return EAST;
    } else if (name == "WEST" || name == "LEFT") {
        return WEST;
    }
    return CENTER;
}

// ---- GBorderLayout ----

GBorderLayout::GBorderLayout(QWidget* parent, int margin, int spacing) : QLayout(parent) {
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

GBorderLayout::GBorderLayout(int spacing) {
    setSpacing(spacing);
}

GBorderLayout::~GBorderLayout() {
    // Must happen in this class: by the time the base destructor runs, the list is gone and a
    // virtual call no longer reaches this takeAt. Unlike clearLayout, this deletes nested layouts
    // too.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void GBorderLayout::add(QLayoutItem* item, GLayout::Position position) {
    require::nonNull(item, "GBorderLayout::add");
    // The layout owns the item from here until takeAt hands it back. A region may hold several
    // items.
    _list.append(new ItemWrapper(item, position));
}

void GBorderLayout::addItem(QLayoutItem* item) {
    require::nonNull(item, "GBorderLayout::addItem");
    // Qt's generic call carries no region, so such items go north, whereas a widget added without
    // a region goes to the centre.
    add(item, GLayout::NORTH);
}

void GBorderLayout::addWidget(QWidget* widget, GLayout::Position position) {
    require::nonNull(widget, "GBorderLayout::addWidget", "widget");
    add(new QWidgetItem(widget), position);
}

void GBorderLayout::addWidget(QWidget* widget) {
    addWidget(widget, GLayout::CENTER);
}

int GBorderLayout::count() const {
    return _list.size();
}

QLayoutItem* GBorderLayout::itemAt(int index) const {
    // Null past the end is how Qt, walking a layout by index, learns that it has no more items.
    return index >= 0 && index < _list.size() ? _list.at(index)->item : nullptr;
}

QLayoutItem* GBorderLayout::takeAt(int index) {
    if (index < 0 || index >= _list.size()) {
        return nullptr;
    }
    ItemWrapper* wrapper = _list.takeAt(index);
    QLayoutItem* item = wrapper->item;
    // Frees only the wrapper; the item now belongs to the caller. Later items move down one index,
    // so repeated takeAt(0) empties the layout.
    delete wrapper;
    return item;
}

Qt::Orientations GBorderLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

bool GBorderLayout::hasHeightForWidth() const {
    return false;
}

QSize GBorderLayout::minimumSize() const {
    return calculateSize(MinimumSize);
}

QSize GBorderLayout::sizeHint() const {
    return calculateSize(SizeHint);
}

QSize GBorderLayout::calculateSize(SizeType sizeType) const {
    QSize total(-1, -1);
    for (const ItemWrapper* wrapper : _list) {
        const QSize itemSize =
            sizeType == MinimumSize ? wrapper->item->minimumSize() : wrapper->item->sizeHint();
        const GLayout::Position position = wrapper->position;
        // North, centre and south stack, so their heights add up; west, centre and east stand side
        // by side, so their widths do. With no items the result stays (-1, -1), an invalid QSize.
        if (position == GLayout::NORTH || position == GLayout::SOUTH || position == GLayout::CENTER) {
            total.rheight() += itemSize.height();
        }
        if (position == GLayout::WEST || position == GLayout::EAST || position == GLayout::CENTER) {
            total.rwidth() += itemSize.width();
        }
    }
    return total;
}

// North, west, east and the centre are placed from the top (and the centre from the left) of the layout's
// own coordinates, not from the rectangle's corner.
void GBorderLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    int northHeight = 0;
    int southHeight = 0;
    int westWidth = 0;
    int eastWidth = 0;
    ItemWrapper* centre = nullptr;

    // North and south come first, since the height of the middle row is what they leave over.
    for (ItemWrapper* wrapper : _list) {
        QLayoutItem* item = wrapper->item;
        if (wrapper->position == GLayout::NORTH) {
            item->setGeometry(QRect(rect.x(), northHeight, rect.width(), item->sizeHint().height()));
            northHeight += item->geometry().height() + spacing();
        } else if (wrapper->position == GLayout::SOUTH) {
            // Sized first and moved afterwards, because the item may settle on another height than
            // asked. With y 0, height 300, spacing 5 and an item 20 high, southHeight becomes 25
            // and the item starts at 300 - 25 + 5 = 280, flush with the bottom.
            item->setGeometry(
                QRect(item->geometry().x(), item->geometry().y(), rect.width(), item->sizeHint().height()));
            southHeight += item->geometry().height() + spacing();
            item->setGeometry(QRect(rect.x(), rect.y() + rect.height() - southHeight + spacing(),
                                    item->geometry().width(), item->geometry().height()));
        } else if (wrapper->position == GLayout::CENTER) {
            // With several centre items the last one added wins; the others are not placed.
            centre = wrapper;
        }
    }

    // Both sums already include the gaps: 300 high, with 30 north, 20 south and spacing 5, leaves
    // 300 - 35 - 25 = 240. Nothing keeps this from going negative in a small rectangle.
    const int centreHeight = rect.height() - northHeight - southHeight;

    for (ItemWrapper* wrapper : _list) {
        QLayoutItem* item = wrapper->item;
        if (wrapper->position == GLayout::WEST) {
            item->setGeometry(
                QRect(rect.x() + westWidth, northHeight, item->sizeHint().width(), centreHeight));
            westWidth += item->geometry().width() + spacing();
        } else if (wrapper->position == GLayout::EAST) {
            // The same two steps as for south, from the right edge inwards: the first east item
            // added is the outermost.
            item->setGeometry(
                QRect(item->geometry().x(), item->geometry().y(), item->sizeHint().width(), centreHeight));
            eastWidth += item->geometry().width() + spacing();
            item->setGeometry(QRect(rect.x() + rect.width() - eastWidth + spacing(), northHeight,
                                    item->geometry().width(), item->geometry().height()));
        }
    }

    // Comes last because it needs the final west and east sums: 400 wide, with 50 west, 60 east
    // and spacing 5, leaves 400 - 65 - 55 = 280.
    if (centre != nullptr) {
        centre->item->setGeometry(
            QRect(westWidth, northHeight, rect.width() - eastWidth - westWidth, centreHeight));
    }
}
