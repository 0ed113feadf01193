#include "gcontainer.h"

#include "ginteractor_internal.h"
#include "glayout.h"
#include "gthread.h"
#include "qtalignment.h"
#include "require.h"
#include "stringlib.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const GContainer::Region ALL_REGIONS[] = {GContainer::REGION_CENTER, GContainer::REGION_EAST,
                                          GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
                                          GContainer::REGION_WEST};

// Every occurrence leaves the list.
void removeAll(Vector<GInteractor*>& list, const GInteractor* interactor) {
    for (int i = list.size() - 1; i >= 0; i--) {
        if (list[i] == interactor) {
            list.remove(i);
        }
    }
}

bool holds(const Vector<const QWidget*>& widgets, const QWidget* widget) {
    for (const QWidget* held : widgets) {
        if (held == widget) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- GContainer: life ----

GContainer::GContainer(Layout layout, QWidget* parent) : _layout(layout) {
    GThread::runOnQtGuiThread([this, layout, parent]() {
        _iqcontainer = new _Internal_QContainer(this, layout, getInternalParent(parent));
        attachToolkitWidget(_iqcontainer);
    });
    setVisible(false);
}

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
    _interactors.clear();
    _interactorsByRegion.clear();
    for (GInteractor* child : children) {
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
    changeToolkitWidget([this, &change]() { change(_iqcontainer); });
}

void GContainer::adopt(GInteractor* interactor) {
    GContainer* previous = interactor->getContainer();
    if (previous != nullptr && previous != this) {
        previous->forget(interactor);  // the toolkit has moved its widget already
    }
    interactor->setContainer(this);
}

void GContainer::forget(GInteractor* interactor) {
    removeAll(_interactors, interactor);
    for (Region region : ALL_REGIONS) {
        if (_interactorsByRegion.containsKey(region)) {
            removeAll(_interactorsByRegion[region], interactor);
        }
    }
}

void GContainer::release(GInteractor* interactor) {
    forget(interactor);
    GContainer* holder = interactor->getContainer();
    if (holder != nullptr && holder != this) {
        holder->forget(interactor);  // no container may keep pointing at it
    }
    interactor->setContainer(nullptr);
}

// ---- GContainer: adding ----

void GContainer::add(GInteractor* interactor) {
    require::nonNull(interactor, "GContainer::add");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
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
    if (region == REGION_CENTER) {
        clearRegion(REGION_CENTER);  // the centre holds one interactor at a time
    }
    changeContainer(
        [widget, region](_Internal_QContainer* container) { container->addToRegion(widget, region); });
    adopt(interactor);
    _interactors.add(interactor);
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
    _interactors.checkIndex(index, 0, _interactors.size(), "insert");
    changeContainer([widget, index](_Internal_QContainer* container) { container->insert(index, widget); });
    adopt(interactor);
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
    inRegion.checkIndex(index, 0, inRegion.size(), "insert");
    changeContainer([widget, index, region](_Internal_QContainer* container) {
        container->insertToRegion(index, widget, region);
    });
    adopt(interactor);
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
    if (widget == nullptr) {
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
    release(interactor);
}

void GContainer::removeFromRegion(GInteractor* interactor, Region region) {
    require::nonNull(interactor, "GContainer::removeFromRegion");
    QWidget* widget = interactor->getWidget();
    if (widget == nullptr) {
        return;
    }
    changeContainer(
        [widget, region](_Internal_QContainer* container) { container->removeFromRegion(widget, region); });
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
    const Vector<GInteractor*> children = _interactors;
    _interactors.clear();
    _interactorsByRegion.clear();
    for (GInteractor* child : children) {
        release(child);
    }
}

void GContainer::clearRegion(Region region) {
    changeContainer([region](_Internal_QContainer* container) { container->clearRegion(region); });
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
    const QWidget* widget = interactor != nullptr ? interactor->getWidget() : nullptr;
    if (widget == nullptr) {
        return false;
    }
    QReadLocker locker(lock());
    for (const Vector<const QWidget*>& widgets : _layoutState.regionWidgets) {
        if (holds(widgets, widget)) {
            return true;
        }
    }
    return false;
}

bool GContainer::contains(GInteractor& interactor) const {
    return contains(&interactor);
}

bool GContainer::regionContains(GInteractor* interactor, Region region) const {
    if (_layout != LAYOUT_BORDER) {
        return contains(interactor);
    }
    const QWidget* widget = interactor != nullptr ? interactor->getWidget() : nullptr;
    if (widget == nullptr) {
        return false;
    }
    QReadLocker locker(lock());
    return holds(_layoutState.regionWidgets[region], widget);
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
    return _interactorsByRegion.containsKey(region) ? _interactorsByRegion.get(region).size() : 0;
}

int GContainer::getInteractorCountByRegion(const std::string& region) const {
    return getInteractorCountByRegion(stringToRegion(region));
}

bool GContainer::isEmpty() const {
    return getInteractorCount() == 0;
}

double GContainer::getMargin() const {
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
    const int sum =
        static_cast<int>(getPaddingTop() + getPaddingRight() + getPaddingBottom() + getPaddingLeft());
    return sum * 0.25;
}

GDimension GContainer::getPreferredSize() const {
    QReadLocker locker(lock());
    return GDimension(_layoutState.preferredSize.width(), _layoutState.preferredSize.height());
}

GDimension GContainer::getRegionSize(Region region) const {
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

void GContainer::captureToolkitState() {
    GInteractor::captureToolkitState();
    _layoutState.preferredSize = _iqcontainer->getPreferredSize();
    _layoutState.margin = _iqcontainer->getMargin();
    _layoutState.spacing = _iqcontainer->getSpacing();
    _layoutState.padding = _iqcontainer->contentsMargins();
    for (Region region : ALL_REGIONS) {
        _layoutState.regionSizes[region] = QSize(0, 0);
        _layoutState.regionWidgets[region].clear();
    }
    auto collect = [this](QLayout* layout, Region region) {
        if (layout == nullptr) {
            return;
        }
        _layoutState.regionSizes[region] = layout->geometry().size();
        for (int i = 0; i < layout->count(); i++) {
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
    changeContainer([region, halign, valign](_Internal_QContainer* container) {
        container->setRegionAlignment(region, halign, valign);
    });
}

void GContainer::setRegionAlignment(const std::string& region, const std::string& align) {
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

// ---- _Internal_QContainer ----

_Internal_QContainer::_Internal_QContainer(GContainer* gcontainer, GContainer::Layout layoutType,
                                           QWidget* parent)
    : QWidget(parent), _gcontainer(gcontainer) {
    require::nonNull(gcontainer, "_Internal_QContainer::constructor");
    setLayoutType(layoutType);
    if (layout() != nullptr) {
        setSpacing(8);
    }
}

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
    _layoutType = layoutType;
    if (layoutType == GContainer::LAYOUT_FLOW_HORIZONTAL || layoutType == GContainer::LAYOUT_FLOW_VERTICAL) {
        QBoxLayout* box = layoutType == GContainer::LAYOUT_FLOW_HORIZONTAL
                              ? static_cast<QBoxLayout*>(new QHBoxLayout())
                              : static_cast<QBoxLayout*>(new QVBoxLayout());
        box->setSpacing(_spacing);
        box->setContentsMargins(_margin, _margin, _margin, _margin);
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
    return _regionStretch.containsKey(region) && _regionStretch.get(region);
}

void _Internal_QContainer::setRegionStretch(GContainer::Region region, bool stretch) {
    _regionStretch.put(region, stretch);
}

// ---- _Internal_QContainer: placing ----

void _Internal_QContainer::add(QWidget* widget) {
    if (_layoutType == GContainer::LAYOUT_NONE) {
        error("GContainer::add: no layout has been set");
    }
    if (_layoutType == GContainer::LAYOUT_BORDER) {
        addToRegion(widget, GContainer::REGION_CENTER);
        return;
    }
    if (widget->parentWidget() != this) {
        widget->setParent(this);
    }
    if (_layoutType == GContainer::LAYOUT_GRID) {
        _currentIndex++;
        const int row = _cols > 0 ? _currentIndex / _cols : 0;
        const int col = _cols > 0 ? _currentIndex % _cols : 0;
        static_cast<QGridLayout*>(layout())->addWidget(widget, row, col);
    } else {
        QBoxLayout* box = static_cast<QBoxLayout*>(layout());
        box->insertWidget(box->count() - 1, widget);  // before the trailing stretch
    }
    widget->setVisible(true);
    update();
}

void _Internal_QContainer::addToGrid(QWidget* widget, int row, int col, int rowspan, int colspan) {
    if (_layoutType != GContainer::LAYOUT_GRID) {
        add(widget);
        return;
    }
    static_cast<QGridLayout*>(layout())->addWidget(widget, row, col, rowspan, colspan);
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
        GLayout::clearLayout(regionLayout);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        policy.setHorizontalStretch(255);
        policy.setVerticalStretch(255);
        widget->setSizePolicy(policy);
        regionLayout->addWidget(widget, 999);
    } else {
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        regionLayout->insertWidget(regionLayout->count() - 1, widget);
    }
    widget->setVisible(true);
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
    QLayoutItem* item = layout->takeAt(index);
    if (item == nullptr) {
        return;
    }
    if (QWidget* widget = item->widget()) {
        widget->hide();
    }
    delete item;  // the item only; its widget stays the container's child
}

void _Internal_QContainer::remove(QWidget* widget) {
    if (_layoutType == GContainer::LAYOUT_BORDER) {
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
    return contains(widget);
}

// ---- _Internal_QContainer: alignment, margins, spacing ----

void _Internal_QContainer::rebuildStretches(QBoxLayout* box, int leading, int trailing) {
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
            QSizePolicy policy = widget->sizePolicy();
            adjust(policy);
            policy.setHorizontalStretch(0);
            policy.setVerticalStretch(0);
            widget->setSizePolicy(policy);
        }
    }
}

}  // namespace

void _Internal_QContainer::setHorizontalAlignment(HorizontalAlignment halign) {
    _halign = halign;
    QLayout* current = layout();
    switch (_layoutType) {
        case GContainer::LAYOUT_FLOW_HORIZONTAL:
            rebuildStretches(static_cast<QBoxLayout*>(current), halign == ALIGN_LEFT ? 0 : 99,
                             halign == ALIGN_RIGHT ? 0 : 99);
            break;
        case GContainer::LAYOUT_FLOW_VERTICAL:
            alignWidgets(current, 1, current->count() - 2, toQtAlignment(halign));
            break;
        case GContainer::LAYOUT_BORDER:
            for (GContainer::Region region :
                 {GContainer::REGION_CENTER, GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
                  GContainer::REGION_EAST, GContainer::REGION_WEST}) {
                setRegionHorizontalAlignment(region, halign);
            }
            break;
        case GContainer::LAYOUT_GRID:
            alignWidgets(current, 0, current->count() - 1, toQtAlignment(halign));
            break;
        default:
            break;
    }
}

void _Internal_QContainer::setVerticalAlignment(VerticalAlignment valign) {
    _valign = valign;
    QLayout* current = layout();
    switch (_layoutType) {
        case GContainer::LAYOUT_FLOW_HORIZONTAL:
            alignWidgets(current, 1, current->count() - 2, toQtAlignment(valign));
            break;
        case GContainer::LAYOUT_FLOW_VERTICAL:
            rebuildStretches(static_cast<QBoxLayout*>(current), valign == ALIGN_TOP ? 0 : 99,
                             valign == ALIGN_BOTTOM ? 0 : 99);
            break;
        case GContainer::LAYOUT_BORDER:
            for (GContainer::Region region :
                 {GContainer::REGION_CENTER, GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
                  GContainer::REGION_EAST, GContainer::REGION_WEST}) {
                setRegionVerticalAlignment(region, valign);
            }
            break;
        case GContainer::LAYOUT_GRID:
            alignWidgets(current, 0, current->count() - 1, toQtAlignment(valign));
            break;
        default:
            break;
    }
}

void _Internal_QContainer::setRegionAlignment(GContainer::Region region, HorizontalAlignment halign,
                                              VerticalAlignment valign) {
    setRegionHorizontalAlignment(region, halign);
    setRegionVerticalAlignment(region, valign);
}

void _Internal_QContainer::setRegionHorizontalAlignment(GContainer::Region region,
                                                        HorizontalAlignment halign) {
    _regionHalign.put(region, halign);
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        setHorizontalAlignment(halign);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (regionLayout == nullptr) {
        return;
    }
    if (region == GContainer::REGION_NORTH || region == GContainer::REGION_SOUTH) {
        rebuildStretches(regionLayout, halign == ALIGN_CENTER || halign == ALIGN_RIGHT ? 99 : 0,
                         halign == ALIGN_CENTER || halign == ALIGN_LEFT ? 99 : 0);
    } else {
        const Qt::Alignment alignment = toQtAlignment(halign);
        alignRegionWidgets(regionLayout, alignment, [alignment](QSizePolicy& policy) {
            policy.setHorizontalPolicy((alignment & Qt::AlignJustify) ? QSizePolicy::Expanding
                                                                      : QSizePolicy::Preferred);
        });
    }
    regionLayout->update();
    update();
}

void _Internal_QContainer::setRegionVerticalAlignment(GContainer::Region region, VerticalAlignment valign) {
    _regionValign.put(region, valign);
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        setVerticalAlignment(valign);
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
    if (regionLayout == nullptr) {
        return;
    }
    if (region == GContainer::REGION_WEST || region == GContainer::REGION_EAST) {
        rebuildStretches(regionLayout, valign == ALIGN_MIDDLE || valign == ALIGN_BOTTOM ? 99 : 0,
                         valign == ALIGN_MIDDLE || valign == ALIGN_TOP ? 99 : 0);
    } else {
        alignRegionWidgets(regionLayout, toQtAlignment(valign),
                           [](QSizePolicy& policy) { policy.setVerticalPolicy(QSizePolicy::Preferred); });
    }
    regionLayout->update();
    update();
}

void _Internal_QContainer::fixAlignment(QWidget* widget, GContainer::Region region) {
    if (_layoutType != GContainer::LAYOUT_BORDER) {
        if (layout() != nullptr) {
            layout()->setAlignment(widget, toQtAlignment(_halign) | toQtAlignment(_valign));
        }
        return;
    }
    QBoxLayout* regionLayout = layoutForRegion(region);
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
    const QSize north = GLayout::getProperSize(_northLayout);
    const QSize south = GLayout::getProperSize(_southLayout);
    const QSize west = GLayout::getProperSize(_westLayout);
    const QSize east = GLayout::getProperSize(_eastLayout);
    QSize centre(0, 0);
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
