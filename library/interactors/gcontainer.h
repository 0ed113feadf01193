#pragma once
// An interactor that holds other interactors and arranges them: in a row, in a column, in the five regions
// of a border layout, in a grid, or not at all. It keeps which interactors it holds (and where) on the
// program's side, and its toolkit side, _Internal_QContainer, carries out every placement on the GUI thread.
// It never owns its children: taking one out gives it back hidden and without a toolkit parent.
//
// Bookkeeping changes only once a call's checks have passed and its toolkit work has succeeded, so a refused
// call changes nothing. The bookkeeping is not locked: change a container from one thread at a time.

#include <string>

#include <QBoxLayout>
#include <QWidget>

#include "geometry.h"
#include "ginteractor.h"
#include "map.h"
#include "vector.h"

class _Internal_QContainer;

class GContainer : public GInteractor {
public:
    enum Layout : int {
        LAYOUT_NONE = 0,
        LAYOUT_FLOW_HORIZONTAL = 1,
        LAYOUT_FLOW_VERTICAL = 2,
        LAYOUT_BORDER = 3,
        LAYOUT_GRID = 4
    };

    // Regions matter only for the border kind; any other value stands for the centre.
    enum Region : int {
        REGION_CENTER = 0,
        REGION_EAST = 1,
        REGION_NORTH = 2,
        REGION_SOUTH = 3,
        REGION_WEST = 4
    };

    explicit GContainer(Layout layout = LAYOUT_FLOW_HORIZONTAL, QWidget* parent = nullptr);
    // Always a grid, whatever the kind argument says; only the column count is used.
    GContainer(Layout layout, int rows, int cols, QWidget* parent = nullptr);
    // Gives its children up (hidden, without a container) and detaches the toolkit side.
    ~GContainer() override;

    // Trimmed and lower-cased, then the first of "north"/"top", "south"/"bottom", "west"/"left",
    // "east"/"right" found anywhere in it; anything else is the centre.
    static Region stringToRegion(const std::string& regionStr);

    virtual void add(GInteractor* interactor);
    virtual void add(GInteractor& interactor);
    virtual void addToGrid(GInteractor* interactor, int row, int col, int rowspan = 1, int colspan = 1);
    virtual void addToGrid(GInteractor& interactor, int row, int col, int rowspan = 1, int colspan = 1);
    // The centre holds one interactor at a time: adding there first clears it.
    virtual void addToRegion(GInteractor* interactor, Region region);
    virtual void addToRegion(GInteractor* interactor, const std::string& region = "Center");
    virtual void addToRegion(GInteractor& interactor, Region region);
    virtual void addToRegion(GInteractor& interactor, const std::string& region = "Center");
    virtual void clear();
    virtual void clearRegion(Region region);
    virtual void clearRegion(const std::string& region);
    // Asks the toolkit layouts, not the list of interactors.
    virtual bool contains(GInteractor* interactor) const;
    virtual bool contains(GInteractor& interactor) const;
    // The children in order, each container followed by its own descendants; the empty type or "*" takes
    // every one, any other type the ones whose getType equals it ignoring case.
    virtual Vector<GInteractor*> getDescendents(const std::string& type = "") const;
    virtual GInteractor* getInteractor(int i) const;
    virtual const Vector<GInteractor*>& getInteractors() const;
    virtual int getInteractorCount() const;
    virtual GInteractor* getInteractorByRegion(int i, Region region) const;
    virtual GInteractor* getInteractorByRegion(int i, const std::string& region = "Center") const;
    virtual int getInteractorCountByRegion(Region region) const;
    virtual int getInteractorCountByRegion(const std::string& region = "Center") const;
    virtual Layout getLayout() const;
    virtual double getMargin() const;
    // A quarter of the four paddings added up.
    virtual double getPadding() const;
    virtual double getPaddingBottom() const;
    virtual double getPaddingLeft() const;
    virtual double getPaddingRight() const;
    virtual double getPaddingTop() const;
    virtual double getRegionHeight(Region region) const;
    virtual double getRegionHeight(const std::string& region) const;
    // The size of the region's layout; 0 by 0 for every kind but border.
    virtual GDimension getRegionSize(Region region) const;
    virtual GDimension getRegionSize(const std::string& region) const;
    virtual double getRegionWidth(Region region) const;
    virtual double getRegionWidth(const std::string& region) const;
    virtual double getSpacing() const;
    virtual void insert(int index, GInteractor* interactor);
    virtual void insert(int index, GInteractor& interactor);
    // Appends the interactor to the list but puts it at the index of the region's list.
    virtual void insertToRegion(int index, GInteractor* interactor, Region region);
    virtual void insertToRegion(int index, GInteractor* interactor, const std::string& region = "Center");
    virtual void insertToRegion(int index, GInteractor& interactor, Region region);
    virtual void insertToRegion(int index, GInteractor& interactor, const std::string& region = "Center");
    virtual bool isEmpty() const;
    virtual bool regionContains(GInteractor* interactor, Region region) const;
    virtual bool regionContains(GInteractor* interactor, const std::string& region) const;
    virtual bool regionContains(GInteractor& interactor, Region region) const;
    virtual bool regionContains(GInteractor& interactor, const std::string& region) const;
    // Taking an interactor out, by whatever operation, takes it out of every region list too. Taking out one
    // this container does not hold changes nothing, here or in the container that holds it.
    virtual void remove(GInteractor* interactor);
    virtual void remove(GInteractor& interactor);
    virtual void remove(int index);
    virtual void removeFromRegion(GInteractor* interactor, Region region);
    virtual void removeFromRegion(GInteractor* interactor, const std::string& region);
    virtual void removeFromRegion(GInteractor& interactor, Region region);
    virtual void removeFromRegion(GInteractor& interactor, const std::string& region);
    virtual void removeFromRegion(int index, Region region);
    virtual void removeFromRegion(int index, const std::string& region);
    virtual void setAlignment(HorizontalAlignment halign, VerticalAlignment valign);
    virtual void setHorizontalAlignment(HorizontalAlignment halign);
    // Margin, spacing and padding are whole pixels (truncated).
    virtual void setMargin(double margin);
    virtual void setPadding(double padding);
    // Top and bottom, then left and right.
    virtual void setPadding(double topBottom, double leftRight);
    virtual void setPadding(double top, double right, double bottom, double left);
    virtual void setVerticalAlignment(VerticalAlignment valign);
    virtual void setRegionAlignment(Region region, HorizontalAlignment halign);
    virtual void setRegionAlignment(Region region, VerticalAlignment valign);
    virtual void setRegionAlignment(Region region, HorizontalAlignment halign, VerticalAlignment valign);
    // One text read both ways, as a horizontal and as a vertical alignment.
    virtual void setRegionAlignment(const std::string& region, const std::string& align);
    virtual void setRegionAlignment(const std::string& region, const std::string& halign,
                                    const std::string& valign);
    virtual void setRegionHorizontalAlignment(Region region, HorizontalAlignment halign);
    virtual void setRegionHorizontalAlignment(const std::string& region, const std::string& halign);
    virtual void setRegionVerticalAlignment(const std::string& region, const std::string& valign);
    virtual void setRegionVerticalAlignment(Region region, VerticalAlignment valign);
    virtual void setSpacing(double spacing);

    // The toolkit layouts' own preferred size (a size recorded with setPreferredSize is not consulted).
    GDimension getPreferredSize() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;
    _Internal_QWidget* getInternalWidget() const override;

protected:
    void captureToolkitState() override;

private:
    // What the queries answer, copied from the toolkit side on the GUI thread.
    struct LayoutState {
        QSize preferredSize;
        int margin = 0;
        int spacing = 0;
        QMargins padding;
        QSize regionSizes[5];
        // The widgets each region's layout holds as direct items; every kind but border uses the centre's.
        Vector<const QWidget*> regionWidgets[5];
    };

    // Puts the interactor into the bookkeeping: out of any other container's, then this one's.
    void adopt(GInteractor* interactor);
    // Takes every occurrence of the interactor out of the list and the region lists; no toolkit work.
    void forget(GInteractor* interactor);
    // Hands a toolkit change over; the toolkit container is fetched again on the GUI thread.
    void changeContainer(const std::function<void(_Internal_QContainer*)>& change);
    // In the list, or named by the interactor's own container reference.
    bool holds(const GInteractor* interactor) const;
    void release(GInteractor* interactor);

    friend class GInteractor;  // a destroyed interactor leaves the bookkeeping

    _Internal_QContainer* _iqcontainer = nullptr;  // owned by its toolkit parent, never deleted here
    Vector<GInteractor*> _interactors;
    Map<Region, Vector<GInteractor*>> _interactorsByRegion;
    Layout _layout;
    LayoutState _layoutState;  // under the interactor's lock
};
