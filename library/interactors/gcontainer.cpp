// The library side of a container: what it holds and where, and the checks and conversions of every call
// before its toolkit side (gcontainer_internal.cpp) places anything.
#include "gcontainer.h"

#include "gcontainer_internal.h"
#include "ginteractor_internal.h"
#include "gthread.h"
#include "require.h"
#include "stringlib.h"

namespace {

// The regions that forget and captureToolkitState walk. A region left out here would keep stale
// entries in the bookkeeping and stale widgets in the captured layout state.
const GContainer::Region ALL_REGIONS[] = {GContainer::REGION_CENTER, GContainer::REGION_EAST,
                                          GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
                                          GContainer::REGION_WEST};

// Every occurrence leaves the list.
void removeAll(Vector<GInteractor*>& list, const GInteractor* interactor) {
    // Walked from the end, so a removal shifts only elements already looked at. Taking a out of
    // [a, b, a] removes index 2, passes b, removes index 0 and leaves [b].
    for (int i = list.size() - 1; i >= 0; i--) {
        if (list[i] == interactor) {
            list.remove(i);
        }
    }
}

// Compares plain addresses, so one template serves lists of interactors and lists of widgets. The
// item must be passed as the same pointer type as the list holds: with multiple inheritance, an
// object's address can differ between its base classes.
template <typename Pointer>
bool listed(const Vector<Pointer>& list, const void* item) {
    for (const Pointer held : list) {
        if (static_cast<const void*>(held) == item) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- GContainer: life ----

GContainer::GContainer(Layout layout, QWidget* parent) : _layout(layout) {
    // Toolkit widgets may be created only on the GUI thread, so both the construction and the
    // attachment happen inside the hand-off.
    GThread::runOnQtGuiThread([this, layout, parent]() {
        _iqcontainer = new _Internal_QContainer(this, layout, getInternalParent(parent));
        attachToolkitWidget(_iqcontainer);
    });
    // A container starts out hidden. This follows the hand-off because the toolkit widget has to
    // exist before its visibility can be set.
    setVisible(false);
}

// Giving rows and columns implies a grid: the layout argument is ignored and LAYOUT_GRID is stored
// whatever the caller passes.
GContainer::GContainer(Layout /*layout*/, int rows, int cols, QWidget* parent) : _layout(LAYOUT_GRID) {
    GThread::runOnQtGuiThread([this, rows, cols, parent]() {
        _iqcontainer = new _Internal_QContainer(this, rows, cols, getInternalParent(parent));
        attachToolkitWidget(_iqcontainer);
    });
    setVisible(false);
}

GContainer::~GContainer() {
    // The children are given up first, so that their toolkit widgets outlive this container's.
    const Vector<GInteractor*> children = _interactors;
    // The lists are emptied before a child is touched and the loop walks the copy, so a call that
    // comes back into this container meanwhile finds it empty and cannot disturb the loop.
    _interactors.clear();
    _interactorsByRegion.clear();
    for (GInteractor* child : children) {
        // A child whose reference names another container is left alone, since clearing it would
        // cut that container's link.
        if (child->getContainer() == this) {
            try {
                child->setContainer(nullptr);
            } catch (...) {
                // A destructor raises nothing.
            }
        }
    }
    releaseToolkitWidget();
    _iqcontainer = nullptr;
}

std::string GContainer::getType() const {
    return "GContainer";
}

QWidget* GContainer::getWidget() const {
    return _iqcontainer;
}

_Internal_QWidget* GContainer::getInternalWidget() const {
    return _iqcontainer;
}

GContainer::Layout GContainer::getLayout() const {
    return _layout;
}

// Never raises: a text without a known word, the empty text included, means the centre. The order
// of the tests settles mixed texts, vertical words first: "Top Left" and "northwest" both give
// REGION_NORTH, and " Right " gives REGION_EAST.
GContainer::Region GContainer::stringToRegion(const std::string& regionStr) {
    const std::string region = toLowerCase(trim(regionStr));
    if (stringContains(region, "north") || stringContains(region, "top")) {
        return REGION_NORTH;
    } else if (stringContains(region, "south") || stringContains(region, "bottom")) {
        return REGION_SOUTH;
    } else if (stringContains(region, "west") || stringContains(region, "left")) {
        return REGION_WEST;
    } else if (stringContains(region, "east") || stringContains(region, "right")) {
        return REGION_EAST;
    }
    return REGION_CENTER;
}

// ---- GContainer: bookkeeping ----

void GContainer::changeContainer(const std::function<void(_Internal_QContainer*)>& change) {
    // The path by which the methods below alter the toolkit container. The inner lambda holds the
    // change by reference, so it is valid only while this call is running; _iqcontainer is read
    // when the change runs, not when it is handed over.
    changeToolkitWidget([this, &change]() { change(_iqcontainer); });
}

// Keeps an interactor from being listed by two containers: the previous one drops its entries
// before the reference moves here. When the previous container is this one, its entries stay, so
// adding a child twice lists it twice; that is why forget takes out every occurrence.
void GContainer::adopt(GInteractor* interactor) {
    GContainer* previous = interactor->getContainer();
    if (previous != nullptr && previous != this) {
        previous->forget(interactor);  // the toolkit has moved its widget already
    }
    interactor->setContainer(this);
}

// Bookkeeping only: neither the toolkit layout nor the interactor's container reference changes.
// The key test keeps the walk from creating empty lists for regions that were never used, since []
// on the map supplies a missing entry.
void GContainer::forget(GInteractor* interactor) {
    removeAll(_interactors, interactor);
    for (Region region : ALL_REGIONS) {
        if (_interactorsByRegion.containsKey(region)) {
            removeAll(_interactorsByRegion[region], interactor);
        }
    }
}

// Either sign is enough, the interactor's own reference or an entry in the list, so a removal
// still goes ahead when only one of the two is present.
bool GContainer::holds(const GInteractor* interactor) const {
    return interactor->getContainer() == this || listed(_interactors, interactor);
}

// The counterpart of adopt. The callers change the toolkit layout themselves before they come
// here; this step only brings the lists and the reference into line with it.
void GContainer::release(GInteractor* interactor) {
    forget(interactor);
    // Another container's child keeps its reference: that container still lists it and lays it out.
    if (interactor->getContainer() == this) {
        interactor->setContainer(nullptr);
    }
}

// ---- GContainer: adding ----

void GContainer::add(GInteractor* interactor) {
    require::nonNull(interactor, "GContainer::add");
    QWidget* widget = interactor->getWidget();
    // An interactor without a toolkit widget has nothing to lay out, so it is ignored without an
    // error and never listed.
    if (widget == nullptr) {
        return;
    }
    // The toolkit goes first, the bookkeeping second: if the change raises, the lists and the
    // interactor's reference are still as they were.
    changeContainer([widget](_Internal_QContainer* container) { container->add(widget); });
    adopt(interactor);
    _interactors.add(interactor);
}

void GContainer::add(GInteractor& interactor) {
    add(&interactor);
}

void GContainer::addToGrid(GInteractor* interactor, int row, int col, int rowspan, int colspan) {
    require::nonNull(interactor, "GContainer::addToGrid");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    // Cell and spans are passed on without a check here and are not recorded on this side. The
    // list keeps only the order of adding, so a list index says nothing about a row or column.
    changeContainer([widget, row, col, rowspan, colspan](_Internal_QContainer* container) {
        container->addToGrid(widget, row, col, rowspan, colspan);
    });
    adopt(interactor);
    _interactors.add(interactor);
}

void GContainer::addToGrid(GInteractor& interactor, int row, int col, int rowspan, int colspan) {
    addToGrid(&interactor, row, col, rowspan, colspan);
}

void GContainer::addToRegion(GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GContainer::addToRegion");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    // Must come before the new interactor is placed and listed: run afterwards, it would release
    // the newcomer together with the old one.
    if (region == REGION_CENTER) {
        clearRegion(REGION_CENTER);  // the centre holds one interactor at a time
    }
    changeContainer(
        [widget, region](_Internal_QContainer* container) { container->addToRegion(widget, region); });
    adopt(interactor);
    _interactors.add(interactor);
    // The interactor now stands in two lists, the general one and its region's. Here [] creates
    // the region's list on first use.
    _interactorsByRegion[region].add(interactor);
}

void GContainer::addToRegion(GInteractor* interactor, const std::string& region) {
    addToRegion(interactor, stringToRegion(region));
}

void GContainer::addToRegion(GInteractor& interactor, Region region) {
    addToRegion(&interactor, region);
}

void GContainer::addToRegion(GInteractor& interactor, const std::string& region) {
    addToRegion(&interactor, stringToRegion(region));
}

void GContainer::insert(int index, GInteractor* interactor) {
    require::nonNull(interactor, "GContainer::insert");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    // The upper bound is size(), not size() - 1, so that inserting at the end is allowed: with
    // three children, 0 to 3 pass. Checking before the hand-off keeps a bad index from reaching
    // the layout.
    _interactors.checkIndex(index, 0, _interactors.size(), "insert");
    changeContainer([widget, index](_Internal_QContainer* container) { container->insert(index, widget); });
    adopt(interactor);
    // The index checked above still fits, because adopt takes entries out of another container's
    // lists but never out of this one's.
    _interactors.insert(index, interactor);
}

void GContainer::insert(int index, GInteractor& interactor) {
    insert(index, &interactor);
}

void GContainer::insertToRegion(int index, GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GContainer::insertToRegion");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    const Vector<GInteractor*> inRegion = _interactorsByRegion.get(region);
    // The index counts within the region, not within the container: with two interactors in the
    // region, 0 to 2 pass, however many the other regions hold.
    inRegion.checkIndex(index, 0, inRegion.size(), "insert");
    changeContainer([widget, index, region](_Internal_QContainer* container) {
        container->insertToRegion(index, widget, region);
    });
    adopt(interactor);
    // Only the region's list follows the index; the general list records the order of adding. With
    // a in the north and b in the south, inserting c at 0 in the north gives [c, a] for the north
    // and [a, b, c] overall.
    _interactors.add(interactor);
    _interactorsByRegion[region].insert(index, interactor);
}

void GContainer::insertToRegion(int index, GInteractor* interactor, const std::string& region) {
    insertToRegion(index, interactor, stringToRegion(region));
}

void GContainer::insertToRegion(int index, GInteractor& interactor, Region region) {
    insertToRegion(index, &interactor, region);
}

void GContainer::insertToRegion(int index, GInteractor& interactor, const std::string& region) {
    insertToRegion(index, &interactor, stringToRegion(region));
}

// ---- GContainer: taking out ----

void GContainer::remove(GInteractor* interactor) {
    require::nonNull(interactor, "GContainer::remove");
    QWidget* widget = interactor->getWidget();
    // An interactor this container does not hold is passed over quietly, so the layout is never
    // asked to take out a widget that belongs elsewhere.
    if (widget == nullptr || !holds(interactor)) {
        return;
    }
    changeContainer([widget](_Internal_QContainer* container) { container->remove(widget); });
    release(interactor);
}

void GContainer::remove(GInteractor& interactor) {
    remove(&interactor);
}

// The widget of the interactor at the index leaves the layout: in a grid, list positions and layout items
// need not agree.
void GContainer::remove(int index) {
    GInteractor* interactor = _interactors[index];
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    changeContainer([widget](_Internal_QContainer* container) { container->remove(widget); });
    // Takes out every entry of the interactor, not just the one at the index: with [a, b, a],
    // removing index 0 leaves [b].
    release(interactor);
}

void GContainer::removeFromRegion(GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GContainer::removeFromRegion");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr || !holds(interactor)) {
        return;
    }
    changeContainer(
        [widget, region](_Internal_QContainer* container) { container->removeFromRegion(widget, region); });
    // Naming a region limits only the toolkit call. The release takes the interactor out of the
    // general list and out of each region's list, and ends its tie to this container.
    release(interactor);
}

void GContainer::removeFromRegion(GInteractor* interactor, const std::string& region) {
    removeFromRegion(interactor, stringToRegion(region));
}

void GContainer::removeFromRegion(GInteractor& interactor, Region region) {
    removeFromRegion(&interactor, region);
}

void GContainer::removeFromRegion(GInteractor& interactor, const std::string& region) {
    removeFromRegion(&interactor, stringToRegion(region));
}

void GContainer::removeFromRegion(int index, Region region) {
    // The index counts within the region. With a in the north and b in the south, index 0 of the
    // south is b, while remove(0) would take out a.
    const Vector<GInteractor*> inRegion = _interactorsByRegion.get(region);
    GInteractor* interactor = inRegion[index];
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    changeContainer(
        [widget, region](_Internal_QContainer* container) { container->removeFromRegion(widget, region); });
    release(interactor);
}

void GContainer::removeFromRegion(int index, const std::string& region) {
    removeFromRegion(index, stringToRegion(region));
}

void GContainer::clear() {
    changeContainer([](_Internal_QContainer* container) { container->clear(); });
    // The children are copied before the lists are emptied, because release still has to clear
    // each one's reference. Its own search through the lists then finds nothing left to do.
    const Vector<GInteractor*> children = _interactors;
    _interactors.clear();
    _interactorsByRegion.clear();
    for (GInteractor* child : children) {
        release(child);
    }
}

void GContainer::clearRegion(Region region) {
    changeContainer([region](_Internal_QContainer* container) { container->clearRegion(region); });
    // Copied before the entry is dropped, or there would be nobody left to release. The release is
    // still needed for the general list, which the removal of the region's entry does not touch.
    const Vector<GInteractor*> inRegion = _interactorsByRegion.get(region);
    _interactorsByRegion.remove(region);
    for (GInteractor* child : inRegion) {
        release(child);
        child->setVisible(false);
    }
}

void GContainer::clearRegion(const std::string& region) {
    clearRegion(stringToRegion(region));
}

// ---- GContainer: queries ----

bool GContainer::contains(GInteractor* interactor) const {
    // Answered from the captured toolkit layout, not from _interactors, so it tells whether the
    // widget is really laid out. A null interactor, or one without a widget, gives false.
    const QWidget* widget = interactor != nullptr ? interactor->getWidget() : nullptr;
    if (widget == nullptr) {
        return false;
    }
    QReadLocker locker(lock());
    for (const Vector<const QWidget*>& widgets : _layoutState.regionWidgets) {
        if (listed(widgets, widget)) {
            return true;
        }
    }
    return false;
}

bool GContainer::contains(GInteractor& interactor) const {
    return contains(&interactor);
}

bool GContainer::regionContains(GInteractor* interactor, Region region) const {
    // Other layouts have no regions, so the region is ignored and the question becomes whether the
    // container holds the interactor at all: asking a non-border container about the north gives
    // true for any widget in its layout.
    if (_layout != LAYOUT_BORDER) {
        return contains(interactor);
    }
    const QWidget* widget = interactor != nullptr ? interactor->getWidget() : nullptr;
    if (widget == nullptr) {
        return false;
    }
    QReadLocker locker(lock());
    return listed(_layoutState.regionWidgets[region], widget);
}

bool GContainer::regionContains(GInteractor* interactor, const std::string& region) const {
    return regionContains(interactor, stringToRegion(region));
}

bool GContainer::regionContains(GInteractor& interactor, Region region) const {
    return regionContains(&interactor, region);
}

bool GContainer::regionContains(GInteractor& interactor, const std::string& region) const {
    return regionContains(&interactor, stringToRegion(region));
}

// Depth first, each child ahead of its own contents: a container with a button and an inner
// container holding a label gives button, inner, label for "" or "*". An inner container is
// searched even when it does not match the type itself, but only if it reports the type name
// "GContainer".
Vector<GInteractor*> GContainer::getDescendents(const std::string& type) const {
    Vector<GInteractor*> result;
    for (GInteractor* child : _interactors) {
        if (type.empty() || type == "*" || equalsIgnoreCase(type, child->getType())) {
            result.add(child);
        }
        if (equalsIgnoreCase(child->getType(), "GContainer")) {
            if (const GContainer* inner = dynamic_cast<const GContainer*>(child)) {
                result.addAll(inner->getDescendents(type));
            }
        }
    }
    return result;
}

GInteractor* GContainer::getInteractor(int i) const {
    return _interactors[i];
}

// A reference to the live list, not a copy: adding or removing children changes it under the
// caller. Copy it before a loop that removes, as clear does.
const Vector<GInteractor*>& GContainer::getInteractors() const {
    return _interactors;
}

int GContainer::getInteractorCount() const {
    return _interactors.size();
}

GInteractor* GContainer::getInteractorByRegion(int i, Region region) const {
    return _interactorsByRegion.get(region)[i];
}

GInteractor* GContainer::getInteractorByRegion(int i, const std::string& region) const {
    return getInteractorByRegion(i, stringToRegion(region));
}

int GContainer::getInteractorCountByRegion(Region region) const {
    // The key test makes a region that never held anything count as 0.
    return _interactorsByRegion.containsKey(region) ? _interactorsByRegion.get(region).size() : 0;
}

int GContainer::getInteractorCountByRegion(const std::string& region) const {
    return getInteractorCountByRegion(stringToRegion(region));
}

bool GContainer::isEmpty() const {
    return getInteractorCount() == 0;
}

double GContainer::getMargin() const {
    // Like the other layout getters below, this reads the copy made by captureToolkitState under
    // the read lock and so needs no call into the toolkit widget.
    QReadLocker locker(lock());
    return _layoutState.margin;
}

double GContainer::getSpacing() const {
    QReadLocker locker(lock());
    return _layoutState.spacing;
}

double GContainer::getPaddingTop() const {
    QReadLocker locker(lock());
    return _layoutState.padding.top();
}

double GContainer::getPaddingRight() const {
    QReadLocker locker(lock());
    return _layoutState.padding.right();
}

double GContainer::getPaddingBottom() const {
    QReadLocker locker(lock());
    return _layoutState.padding.bottom();
}

double GContainer::getPaddingLeft() const {
    QReadLocker locker(lock());
    return _layoutState.padding.left();
}

double GContainer::getPadding() const {
    // The mean of the four sides: 1, 2, 3 and 4 sum to 10 and give 2.5. The sum is a whole number,
    // so the result is a multiple of a quarter.
    const int sum =
        static_cast<int>(getPaddingTop() + getPaddingRight() + getPaddingBottom() + getPaddingLeft());
    return sum * 0.25;
}

GDimension GContainer::getPreferredSize() const {
    QReadLocker locker(lock());
    return GDimension(_layoutState.preferredSize.width(), _layoutState.preferredSize.height());
}

GDimension GContainer::getRegionSize(Region region) const {
    // Without a border layout there are no regions to measure, so the size is 0 by 0 rather than
    // an error.
    if (_layout != LAYOUT_BORDER) {
        return GDimension(0, 0);
    }
    QReadLocker locker(lock());
    const QSize size = _layoutState.regionSizes[region];
    return GDimension(size.width(), size.height());
}

GDimension GContainer::getRegionSize(const std::string& region) const {
    return getRegionSize(stringToRegion(region));
}

double GContainer::getRegionWidth(Region region) const {
    return getRegionSize(region).getWidth();
}

double GContainer::getRegionWidth(const std::string& region) const {
    return getRegionWidth(stringToRegion(region));
}

double GContainer::getRegionHeight(Region region) const {
    return getRegionSize(region).getHeight();
}

double GContainer::getRegionHeight(const std::string& region) const {
    return getRegionHeight(stringToRegion(region));
}

// Refreshes the copy that the layout getters, contains and regionContains answer from. The base
// class captures its own part first.
void GContainer::captureToolkitState() {
    GInteractor::captureToolkitState();
    _layoutState.preferredSize = _iqcontainer->getPreferredSize();
    _layoutState.margin = _iqcontainer->getMargin();
    _layoutState.spacing = _iqcontainer->getSpacing();
    _layoutState.padding = _iqcontainer->contentsMargins();
    // Each region is reset before collecting, because collect appends widgets: without this,
    // widgets that have left would stay and the others would be listed again at each capture.
    for (Region region : ALL_REGIONS) {
        _layoutState.regionSizes[region] = QSize(0, 0);
        _layoutState.regionWidgets[region].clear();
    }
    auto collect = [this](QLayout* layout, Region region) {
        // A region without a layout keeps the reset values, size 0 by 0 and no widgets.
        if (layout == nullptr) {
            return;
        }
        _layoutState.regionSizes[region] = layout->geometry().size();
        for (int i = 0; i < layout->count(); i++) {
            // Spacers and nested layouts are layout items too, but their widget() is null, so they
            // are passed over.
            if (const QWidget* widget = layout->itemAt(i)->widget()) {
                _layoutState.regionWidgets[region].add(widget);
            }
        }
    };
    if (_layout == LAYOUT_BORDER) {
        for (Region region : ALL_REGIONS) {
            collect(_iqcontainer->layoutForRegion(region), region);
        }
    } else {
        // A container without regions files its whole layout under the centre; contains finds the
        // widgets there because it searches all regions.
        collect(_iqcontainer->getQLayout(), REGION_CENTER);
    }
}

// ---- GContainer: alignment, margins, spacing ----

void GContainer::setAlignment(HorizontalAlignment halign, VerticalAlignment valign) {
    setHorizontalAlignment(halign);
    setVerticalAlignment(valign);
}

void GContainer::setHorizontalAlignment(HorizontalAlignment halign) {
    changeContainer([halign](_Internal_QContainer* container) { container->setHorizontalAlignment(halign); });
}

void GContainer::setVerticalAlignment(VerticalAlignment valign) {
    changeContainer([valign](_Internal_QContainer* container) { container->setVerticalAlignment(valign); });
}

void GContainer::setMargin(double margin) {
    // The toolkit takes whole pixels, so getMargin later returns the toolkit's whole number, not a
    // fraction passed here.
    const int pixels = toWholePixels(margin);
    changeContainer([pixels](_Internal_QContainer* container) { container->setMargin(pixels); });
}

void GContainer::setSpacing(double spacing) {
    const int pixels = toWholePixels(spacing);
    changeContainer([pixels](_Internal_QContainer* container) { container->setSpacing(pixels); });
}

void GContainer::setPadding(double padding) {
    setPadding(padding, padding, padding, padding);
}

void GContainer::setPadding(double topBottom, double leftRight) {
    // The four-sided form runs clockwise from the top, so setPadding(5, 10) becomes 5 top, 10
    // right, 5 bottom, 10 left. The toolkit's own QMargins starts at the left instead.
    setPadding(topBottom, leftRight, topBottom, leftRight);
}

void GContainer::setPadding(double top, double right, double bottom, double left) {
    const int t = toWholePixels(top);
    const int r = toWholePixels(right);
    const int b = toWholePixels(bottom);
    const int l = toWholePixels(left);
    changeContainer([t, r, b, l](_Internal_QContainer* container) { container->setPadding(t, r, b, l); });
}

void GContainer::setRegionAlignment(Region region, HorizontalAlignment halign) {
    setRegionHorizontalAlignment(region, halign);
}

void GContainer::setRegionAlignment(Region region, VerticalAlignment valign) {
    setRegionVerticalAlignment(region, valign);
}

void GContainer::setRegionAlignment(Region region, HorizontalAlignment halign, VerticalAlignment valign) {
    // Both directions change in one hand-off, whereas setAlignment for the whole container makes
    // two.
    changeContainer([region, halign, valign](_Internal_QContainer* container) {
        container->setRegionAlignment(region, halign, valign);
    });
}

void GContainer::setRegionAlignment(const std::string& region, const std::string& align) {
    // The same text goes through both converters, so this form sets the horizontal and the
    // vertical alignment together. To change one direction alone, use the horizontal or vertical
    // method.
    setRegionAlignment(stringToRegion(region), toHorizontalAlignment(align), toVerticalAlignment(align));
}

void GContainer::setRegionAlignment(const std::string& region, const std::string& halign,
                                    const std::string& valign) {
    setRegionAlignment(stringToRegion(region), toHorizontalAlignment(halign), toVerticalAlignment(valign));
}

void GContainer::setRegionHorizontalAlignment(Region region, HorizontalAlignment halign) {
    changeContainer([region, halign](_Internal_QContainer* container) {
        container->setRegionHorizontalAlignment(region, halign);
    });
}

void GContainer::setRegionHorizontalAlignment(const std::string& region, const std::string& halign) {
    setRegionHorizontalAlignment(stringToRegion(region), toHorizontalAlignment(halign));
}

void GContainer::setRegionVerticalAlignment(Region region, VerticalAlignment valign) {
    changeContainer([region, valign](_Internal_QContainer* container) {
        container->setRegionVerticalAlignment(region, valign);
    });
}

void GContainer::setRegionVerticalAlignment(const std::string& region, const std::string& valign) {
    setRegionVerticalAlignment(stringToRegion(region), toVerticalAlignment(valign));
}
