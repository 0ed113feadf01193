// Containers: bookkeeping on the program thread, placement by the toolkit layouts. Positions are checked
// against what the layouts computed (margins, spacing, the children's sizes), never against fixed pixels.
#include "gcontainer.h"

#include "errormessage.h"
#include "glayout.h"
#include "guitest.h"
#include "testinteractor.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QGridLayout>

#include <memory>
#include <string>
#include <vector>

using testwindows::showAsWindow;

namespace {

// Children of a known preferred size, made on the program thread.
std::vector<std::unique_ptr<TestInteractor>> makeChildren(int count, double width = 40, double height = 20) {
    std::vector<std::unique_ptr<TestInteractor>> children;
    for (int i = 0; i < count; i++) {
        children.push_back(std::make_unique<TestInteractor>());
        // Each child is 10 wider and 5 higher than the one before: by default 40 by 20, 50 by 25,
        // 60 by 30. Different sizes make a mixed-up order visible in the positions.
        children.back()->setPreferredSize(width + 10 * i, height + 5 * i);
    }
    return children;
}

// The toolkit lays a shown window out from its event loop: wait until the mirrored geometry settles.
bool laidOut(const GInteractor& interactor) {
    // Callers assert the result before they read positions, since numbers read earlier could come
    // from an unfinished layout.
    return guitest::waitUntil([&] { return interactor.isVisible() && interactor.getWidth() > 0; });
}

// Finds a region's layout by its object name, the prefix followed by the container's ID, and gives
// null if there is none. The layout belongs to the toolkit, so callers use the pointer inside
// onGui.
QBoxLayout* regionLayout(GContainer& container, const char* prefix) {
    return guitest::onGui([&] {
        return container.getWidget()->findChild<QBoxLayout*>(prefix + QString::number(container.getID()));
    });
}

QMargins layoutMargins(QLayout* layout) {
    return guitest::onGui([layout] { return layout->contentsMargins(); });
}

}  // namespace

TEST(GContainerRegions, StringToRegionReadsTheFirstKeywordAnywhereInTheText) {
    struct Case {
        const char* text;
        GContainer::Region want;
    };
    // "bottom left" holds two keywords and gives south. "upper" is not a keyword, so "upper right"
    // gives east. Text without a keyword means the centre and is no error.
    const Case cases[] = {{"  North ", GContainer::REGION_NORTH},   {"TOP", GContainer::REGION_NORTH},
                          {"northwest", GContainer::REGION_NORTH},  {"bottom left", GContainer::REGION_SOUTH},
                          {"upper right", GContainer::REGION_EAST}, {"Left", GContainer::REGION_WEST},
                          {"", GContainer::REGION_CENTER},          {"middle", GContainer::REGION_CENTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GContainer::stringToRegion(c.text), c.want);
    }
}

TEST(GContainerLayouts, AHorizontalFlowPlacesChildrenInARowSpacedAndCentred) {
    GContainer row(GContainer::LAYOUT_FLOW_HORIZONTAL);
    // The children are declared after the container and so are destroyed before it, while it can
    // still take them out of its lists.
    auto children = makeChildren(3);
    for (auto& child : children) {
        row.add(child.get());
    }
    // The children need 40 + 50 + 60 = 150 pixels and two gaps, so 400 leaves width to spare for
    // the centring checked below.
    showAsWindow(row, 400, 100);
    for (auto& child : children) {
        ASSERT_TRUE(laidOut(*child));
    }
    const double spacing = row.getSpacing();
    for (int i = 1; i < 3; i++) {
        EXPECT_EQ(children[i]->getX(), children[i - 1]->getX() + children[i - 1]->getWidth() + spacing);
        EXPECT_EQ(children[i]->getWidth(), children[i]->getPreferredWidth());
    }
    // Equal stretches on both sides: the row sits in the middle.
    const double leftGap = children[0]->getX();
    // One pixel of difference is allowed because an odd remainder cannot be split evenly.
    const double rightGap = row.getWidth() - (children[2]->getX() + children[2]->getWidth());
    EXPECT_NEAR(leftGap, rightGap, 1);
    // Equal gaps alone would also fit a row that fills the window. A gap wider than the margin
    // shows that spare width really was shared out.
    EXPECT_GT(leftGap, row.getMargin());
}

TEST(GContainerLayouts, AVerticalFlowPlacesChildrenInAColumn) {
    GContainer column(GContainer::LAYOUT_FLOW_VERTICAL);
    auto children = makeChildren(3);
    for (auto& child : children) {
        // Children go in by reference here and by pointer in the row test, so both forms of add()
        // are used.
        column.add(*child);
    }
    // The children need 20 + 25 + 30 = 75 pixels and two gaps out of 300, and top alignment leaves
    // the spare height below them.
    column.setVerticalAlignment(ALIGN_TOP);
    showAsWindow(column, 200, 300);
    for (auto& child : children) {
        ASSERT_TRUE(laidOut(*child));
    }
    EXPECT_EQ(children[0]->getY(), column.getMargin());  // top-aligned: no leading stretch
    for (int i = 1; i < 3; i++) {
        EXPECT_EQ(children[i]->getY(),
                  children[i - 1]->getY() + children[i - 1]->getHeight() + column.getSpacing());
    }
}

TEST(GContainerLayouts, ALeftAlignedRowStaysLeftAlignedAfterClear) {
    GContainer row(GContainer::LAYOUT_FLOW_HORIZONTAL);
    // Alignment, margin and spacing are set before clear() and must still hold after it. The
    // positions checked at the end depend on all three.
    row.setHorizontalAlignment(ALIGN_LEFT);
    row.setMargin(3);
    row.setSpacing(12);
    auto children = makeChildren(2);
    row.add(children[0].get());
    // Clearing detaches and hides the child but does not destroy it, so the same object can be
    // added again further down.
    row.clear();
    EXPECT_EQ(children[0]->getContainer(), nullptr);
    EXPECT_FALSE(children[0]->isVisible());
    // The children go back in reverse order. Child 1 is 50 wide, so child 0 starts at 3 + 50 + 12
    // = 65.
    row.add(children[1].get());
    row.add(children[0].get());
    showAsWindow(row, 400, 100);
    ASSERT_TRUE(laidOut(*children[0]));
    EXPECT_EQ(children[1]->getX(), 3);
    EXPECT_EQ(children[0]->getX(), 3 + children[1]->getWidth() + 12);
}

TEST(GContainerLayouts, InsertPutsAChildAtItsListPosition) {
    GContainer row(GContainer::LAYOUT_FLOW_HORIZONTAL);
    auto children = makeChildren(3);
    row.add(children[0].get());
    row.add(children[1].get());
    // The order becomes 2, 0, 1, in the list and on the screen alike.
    row.insert(0, children[2].get());
    EXPECT_EQ(row.getInteractor(0), children[2].get());
    showAsWindow(row);
    ASSERT_TRUE(laidOut(*children[2]));
    ASSERT_TRUE(laidOut(*children[1]));
    EXPECT_LT(children[2]->getX(), children[0]->getX());
    EXPECT_LT(children[0]->getX(), children[1]->getX());
}

TEST(GContainerLayouts, AGridFillsRowByRowAndContinuesAfterAnExplicitCell) {
    // A row and column count turns the container into a grid even though a flow layout was asked
    // for.
    GContainer grid(GContainer::LAYOUT_FLOW_HORIZONTAL, 3, 3);
    EXPECT_EQ(grid.getLayout(), GContainer::LAYOUT_GRID);
    auto children = makeChildren(7);
    for (int i = 0; i < 5; i++) {
        grid.add(children[i].get());
    }
    // Five adds fill the cells up to row 1, column 1. This one jumps to row 2, column 1, and the
    // next plain add follows at row 2, column 2. The cell skipped at row 1, column 2 stays empty.
    grid.addToGrid(children[5].get(), 2, 1);
    grid.add(children[6].get());
    auto cellOf = [&grid](const GInteractor& child) {
        return guitest::onGui([&] {
            auto* layout = static_cast<QGridLayout*>(grid.getWidget()->layout());
            // Row and column start at -1, so a widget that the layout does not know cannot pass
            // for one in a real cell.
            int row = -1, col = -1, rowSpan = 0, colSpan = 0;
            layout->getItemPosition(layout->indexOf(child.getWidget()), &row, &col, &rowSpan, &colSpan);
            return std::make_pair(row, col);
        });
    };
    // The expected cells as row and column, in the order of the children.
    const std::pair<int, int> want[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}, {2, 2}};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(cellOf(*children[i]), want[i]) << i;
    }
    EXPECT_EQ(grid.getInteractorCount(), 7);
    showAsWindow(grid);
    ASSERT_TRUE(laidOut(*children[6]));
    EXPECT_LT(children[0]->getX(), children[1]->getX());
    EXPECT_LT(children[0]->getY(), children[3]->getY());
    EXPECT_EQ(children[3]->getX(), children[0]->getX());  // one column, one left edge
    // Clearing also releases the child that was placed by an explicit cell.
    grid.clear();
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(children[5]->getContainer(), nullptr);
}

// Without a column count there is nothing to tell where a row ends, so the position does not move
// on and the children overlap.
TEST(GContainerLayouts, AGridWithoutAColumnCountPutsEveryChildInTheFirstCell) {
    GContainer grid(GContainer::LAYOUT_GRID);
    auto children = makeChildren(2);
    grid.add(children[0].get());
    grid.add(children[1].get());
    for (auto& child : children) {
        EXPECT_EQ(guitest::onGui([&] {
                      auto* layout = static_cast<QGridLayout*>(grid.getWidget()->layout());
                      int row = -1, col = -1, rowSpan = 0, colSpan = 0;
                      layout->getItemPosition(layout->indexOf(child->getWidget()), &row, &col, &rowSpan,
                                              &colSpan);
                      // Real cells have no negative numbers, so the sum is 0 just for the first
                      // cell. A widget missing from the layout would give -2.
                      return row + col;
                  }),
                  0);
    }
}

TEST(GContainerBorder, TheFiveRegionsSurroundTheCentre) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto children = makeChildren(5);
    // In the order of the children: the named references and the loop further down rely on child i
    // being in region i.
    const GContainer::Region regions[] = {GContainer::REGION_NORTH, GContainer::REGION_SOUTH,
                                          GContainer::REGION_WEST, GContainer::REGION_EAST,
                                          GContainer::REGION_CENTER};
    for (int i = 0; i < 5; i++) {
        border.addToRegion(children[i].get(), regions[i]);
    }
    showAsWindow(border, 500, 400);
    for (auto& child : children) {
        ASSERT_TRUE(laidOut(*child));
    }
    GInteractor& north = *children[0];
    GInteractor& south = *children[1];
    GInteractor& west = *children[2];
    GInteractor& east = *children[3];
    GInteractor& centre = *children[4];
    // Being laid out is not enough here. The centre child prefers 40 + 4 * 10 = 80 pixels, so a
    // width above 100 shows that the layout has stretched it.
    ASSERT_TRUE(guitest::waitUntil([&] { return centre.getWidth() > 100; }));
    EXPECT_LT(north.getY() + north.getHeight(), centre.getY());
    EXPECT_LT(centre.getY() + centre.getHeight(), south.getY());
    EXPECT_LE(west.getX() + west.getWidth(), centre.getX());
    EXPECT_LE(centre.getX() + centre.getWidth(), east.getX());
    // North and south sit centred in their rows; the centre takes what the sides leave.
    EXPECT_NEAR(north.getX() + north.getWidth() / 2, border.getWidth() / 2, 1);
    // The centre's region is as wide as its child, while the outer regions count their margin on
    // both sides: a child 20 high with a margin of 5 makes a region 30 high.
    EXPECT_EQ(border.getRegionWidth(GContainer::REGION_CENTER), centre.getWidth());
    EXPECT_EQ(border.getRegionHeight("north"), north.getHeight() + 2 * border.getMargin());
    EXPECT_EQ(border.getRegionSize(GContainer::REGION_WEST).getWidth(),
              west.getWidth() + 2 * border.getMargin());

    for (int i = 0; i < 5; i++) {
        EXPECT_TRUE(border.regionContains(children[i].get(), regions[i]));
        // The index counts within the region, so the single child of each region is number 0
        // there, whatever its place in the whole list.
        EXPECT_EQ(border.getInteractorByRegion(0, regions[i]), children[i].get());
    }
    EXPECT_FALSE(border.regionContains(&north, GContainer::REGION_SOUTH));
    EXPECT_TRUE(border.contains(east));
}

TEST(GContainerBorder, NewRegionsAlignAndMarginOnlyRegionsThatShowAWidget) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto children = makeChildren(1);
    // Just the west region gets a child, so the two layouts below stand for a region in use and an
    // empty one.
    border.addToRegion(children[0].get(), "west");
    QBoxLayout* west = regionLayout(border, "_westLayout_");
    QBoxLayout* north = regionLayout(border, "_northLayout_");
    ASSERT_NE(west, nullptr);
    // The toolkit keeps the alignment with the widget's item in the layout, so the item is looked
    // up through the widget.
    const Qt::Alignment alignment =
        guitest::onGui([&] { return west->itemAt(west->indexOf(children[0]->getWidget()))->alignment(); });
    EXPECT_EQ(alignment, Qt::AlignLeft | Qt::AlignVCenter);
    // The fraction is cut off, not rounded: 7.9 becomes 7.
    border.setMargin(7.9);
    EXPECT_EQ(border.getMargin(), 7);
    EXPECT_EQ(layoutMargins(west), QMargins(7, 7, 7, 7));
    // An empty region keeps margins of 0, so it takes no room from the others.
    EXPECT_EQ(layoutMargins(north), QMargins(0, 0, 0, 0));
}

TEST(GContainerBorder, TheCentreHoldsOneInteractorAtATime) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto children = makeChildren(2);
    border.addToRegion(children[0].get(), GContainer::REGION_CENTER);
    // The second child pushes out the first, which is then detached and hidden as if it had been
    // removed, and leaves the whole list as well as the region's.
    border.addToRegion(children[1].get(), "center");
    EXPECT_EQ(border.getInteractorCount(), 1);
    EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_CENTER), 1);
    EXPECT_EQ(border.getInteractor(0), children[1].get());
    EXPECT_EQ(children[0]->getContainer(), nullptr);
    EXPECT_FALSE(children[0]->isVisible());
    EXPECT_FALSE(border.contains(children[0].get()));
}

TEST(GContainerBorder, InsertToRegionAppendsToTheListButLeadsTheRegion) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto children = makeChildren(2);
    border.addToRegion(children[0].get(), GContainer::REGION_NORTH);
    // The index 0 is a place within the region. In the whole list the child is appended and gets
    // index 1, so the two orders differ from here on.
    border.insertToRegion(0, children[1].get(), GContainer::REGION_NORTH);
    EXPECT_EQ(border.getInteractor(1), children[1].get());
    EXPECT_EQ(border.getInteractorByRegion(0, "north"), children[1].get());
    showAsWindow(border);
    ASSERT_TRUE(laidOut(*children[0]));
    ASSERT_TRUE(laidOut(*children[1]));
    EXPECT_LT(children[1]->getX(), children[0]->getX());

    // Index 0 of the region is child 1, the one inserted in front, although child 0 was added
    // first.
    border.removeFromRegion(0, GContainer::REGION_NORTH);
    EXPECT_FALSE(children[1]->isVisible());
    EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_NORTH), 1);
    EXPECT_EQ(border.getInteractors().size(), 1);
    QBoxLayout* north = regionLayout(border, "_northLayout_");
    // A removed widget that stayed in the layout would make the count 4.
    EXPECT_EQ(guitest::onGui([&] { return north->count(); }), 3);  // both stretches and the one widget

    // After clearing, the children go back in the other order. Adding appends to the region, so
    // their indexes follow the new order with nothing left over from before.
    border.clearRegion(GContainer::REGION_NORTH);
    border.addToRegion(children[1].get(), GContainer::REGION_NORTH);
    border.addToRegion(children[0].get(), GContainer::REGION_NORTH);
    EXPECT_EQ(border.getInteractorByRegion(0, GContainer::REGION_NORTH), children[1].get());
    EXPECT_EQ(border.getInteractorByRegion(1, GContainer::REGION_NORTH), children[0].get());
}

TEST(GContainerBorder, ThePreferredSizeAddsTheCentreToTheSides) {
    GContainer border(GContainer::LAYOUT_BORDER);
    TestInteractor centre;
    centre.setPreferredSize(120, 30);
    border.addToRegion(centre, GContainer::REGION_CENTER);
    // With the outer regions empty, the preferred size is that of the centre child, without
    // margins.
    EXPECT_EQ(border.getPreferredSize(), GDimension(120, 30));
    TestInteractor north;
    border.addToRegion(north, GContainer::REGION_NORTH);
    // The north row counts its margin above and below the child. It adds to the height, while the
    // width stays at the centre's 120.
    const double northRow = north.getPreferredHeight() + 2 * border.getMargin();
    EXPECT_EQ(border.getPreferredSize(), GDimension(120, 30 + northRow));
}

TEST(GContainerBookkeeping, RefusedCallsRaiseOnTheCallersThreadAndChangeNothing) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto children = makeChildren(2);
    // The border starts with one child in the north and the stranger belongs to no container. Each
    // refused call must leave exactly this state.
    border.addToRegion(children[0].get(), GContainer::REGION_NORTH);
    TestInteractor& stranger = *children[1];
    struct Case {
        std::function<void()> call;
        // A part of the expected message. The null checks name the container's own function, while
        // bad indexes for getting and removing are reported under "operator []".
        const char* wantInMessage;
    };
    // Indexes are checked against the list they address: 1 is refused for the south, which is
    // empty, and 2 for the north, which holds one child.
    const Case cases[] = {
        {[&] { border.insert(2, stranger); }, "insert"},
        {[&] { border.insert(-1, &stranger); }, "insert"},
        {[&] { border.insertToRegion(2, stranger, GContainer::REGION_NORTH); }, "insert"},
        {[&] { border.insertToRegion(1, stranger, "south"); }, "insert"},
        {[&] { border.getInteractor(1); }, "operator []"},
        {[&] { border.getInteractorByRegion(0, GContainer::REGION_EAST); }, "operator []"},
        {[&] { border.remove(3); }, "operator []"},
        {[&] { border.removeFromRegion(1, GContainer::REGION_NORTH); }, "operator []"},
        {[&] { border.add(nullptr); }, "GContainer::add"},
        {[&] { border.addToRegion(nullptr, "north"); }, "GContainer::addToRegion"},
        {[&] { border.insertToRegion(0, nullptr, "north"); }, "GContainer::insertToRegion"},
        {[&] { border.removeFromRegion(nullptr, GContainer::REGION_NORTH); }, "GContainer::removeFromRegion"},
    };
    for (const Case& c : cases) {
        const std::string message = messageOf(c.call);
        SCOPED_TRACE(message);
        EXPECT_NE(message.find(c.wantInMessage), std::string::npos);
        // The state is compared after each call and not once at the end, so a failure points to
        // the call that caused it.
        EXPECT_EQ(border.getInteractorCount(), 1);
        EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_NORTH), 1);
        EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_SOUTH), 0);
        EXPECT_EQ(stranger.getContainer(), nullptr);
        EXPECT_FALSE(border.contains(stranger));
    }
}

TEST(GContainerBookkeeping, AddingWithoutALayoutRaisesToTheCallerAndChangesNothing) {
    GContainer plain(GContainer::LAYOUT_NONE);
    TestInteractor child;
    EXPECT_EQ(messageOf([&] { plain.add(child); }), "GContainer::add: no layout has been set");
    // A region makes no difference when no layout is set, and the message names add() here too.
    EXPECT_EQ(messageOf([&] { plain.addToRegion(child, "north"); }),
              "GContainer::add: no layout has been set");
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_EQ(child.getContainer(), nullptr);
    // The refusal must come before the toolkit widget gets a new parent. Otherwise the widget
    // would sit in a container that does not list it.
    EXPECT_NE(guitest::onGui([&] { return child.getWidget()->parentWidget(); }), plain.getWidget());
}

TEST(GContainerBookkeeping, RemovingTakesTheInteractorOutOfEveryRegionList) {
    GContainer border(GContainer::LAYOUT_BORDER);
    TestInteractor child;
    border.addToRegion(child, GContainer::REGION_NORTH);
    // remove() is not told the region, yet the region's list must lose the child as well.
    border.remove(child);
    EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_NORTH), 0);
    EXPECT_EQ(child.getContainer(), nullptr);
    EXPECT_FALSE(child.isVisible());
    border.addToRegion(child, GContainer::REGION_WEST);
    // Removing by index in the whole list has to clear the region's list in the same way.
    border.remove(0);
    EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_WEST), 0);
    EXPECT_FALSE(border.contains(child));
}

TEST(GContainerBookkeeping, TakingOutAnInteractorHeldElsewhereChangesNeitherContainer) {
    GContainer border(GContainer::LAYOUT_BORDER);
    GContainer holder;
    TestInteractor own;
    // The border keeps a child of its own in the north, so a call that took out the wrong
    // interactor would lower its counts.
    border.addToRegion(own, GContainer::REGION_NORTH);
    auto child = std::make_unique<TestInteractor>();
    holder.add(child.get());
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Each call names an interactor that the border does not hold. None of them raises an error,
    // in contrast to a null pointer or a bad index.
    const Case cases[] = {
        {"remove pointer", [&] { border.remove(child.get()); }},
        {"remove reference", [&] { border.remove(*child); }},
        {"removeFromRegion centre", [&] { border.removeFromRegion(child.get(), GContainer::REGION_CENTER); }},
        {"removeFromRegion north", [&] { border.removeFromRegion(*child, "north"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(holder.getInteractorCount(), 1);
        EXPECT_EQ(child->getContainer(), &holder);
        EXPECT_TRUE(holder.contains(*child));
        // The toolkit parent is checked along with the lists, since detaching the widget would
        // leave the holder listing a child that it no longer shows.
        EXPECT_EQ(guitest::onGui([&] { return child->getWidget()->parentWidget(); }), holder.getWidget());
        EXPECT_EQ(border.getInteractorCount(), 1);
        EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_NORTH), 1);
        EXPECT_EQ(own.getContainer(), &border);
    }
    // Its own container still lets it go when it is destroyed.
    child.reset();
    EXPECT_TRUE(holder.isEmpty());
}

TEST(GContainerBookkeeping, MovingAnInteractorToAnotherContainerLeavesTheFirstWithoutIt) {
    GContainer first;
    GContainer second(GContainer::LAYOUT_FLOW_VERTICAL);
    TestInteractor child;
    first.add(child);
    // The child is not removed from the first container beforehand: adding it to the second moves
    // it, in both lists and in the toolkit.
    second.add(child);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(child.getContainer(), &second);
    EXPECT_EQ(guitest::onGui([&] { return child.getWidget()->parentWidget(); }), second.getWidget());
}

TEST(GContainerLifecycle, ADestroyedInteractorLeavesItsContainerAndADestroyedContainerItsChildren) {
    GContainer border(GContainer::LAYOUT_BORDER);
    auto child = std::make_unique<TestInteractor>();
    border.addToRegion(child.get(), GContainer::REGION_EAST);
    // The address is kept for comparison alone. After the reset it must not be used to reach the
    // widget.
    const QWidget* childWidget = child->getWidget();
    child.reset();
    EXPECT_TRUE(border.isEmpty());
    EXPECT_EQ(border.getInteractorCountByRegion(GContainer::REGION_EAST), 0);
    // The toolkit's own tree is searched too, since the container's lists could be empty while the
    // widget still hung below it.
    EXPECT_FALSE(guitest::onGui(
        [&] { return border.getWidget()->findChildren<const QWidget*>().contains(childWidget); }));

    TestInteractor survivor;
    auto inner = std::make_unique<GContainer>();
    inner->add(survivor);
    border.addToRegion(inner.get(), GContainer::REGION_CENTER);
    // The destroyed container is a child and a parent at once: it has to leave the border and also
    // let go of the survivor.
    inner.reset();
    EXPECT_EQ(survivor.getContainer(), nullptr);
    EXPECT_TRUE(border.isEmpty());
    survivor.setBounds(1, 2, 3, 4);  // its toolkit widget outlived the container's
    EXPECT_EQ(survivor.getBounds(), GRectangle(1, 2, 3, 4));
}

TEST(GContainerPadding, PaddingMarginAndSpacingAreWholePixels) {
    GContainer column(GContainer::LAYOUT_FLOW_VERTICAL);
    EXPECT_EQ(column.getMargin(), 5);
    EXPECT_EQ(column.getSpacing(), 8);
    // Two numbers mean top and bottom, then left and right. getPadding() is the mean of the four
    // sides: (4 + 8 + 4 + 8) / 4 = 6.
    column.setPadding(4, 8);
    EXPECT_EQ(column.getPaddingTop(), 4);
    EXPECT_EQ(column.getPaddingRight(), 8);
    EXPECT_EQ(column.getPaddingBottom(), 4);
    EXPECT_EQ(column.getPaddingLeft(), 8);
    EXPECT_EQ(column.getPadding(), 6);
    // The sides are cut to 1, 2, 3 and 4 before the mean is taken: 10 / 4 = 2.5. The uncut values
    // would give 3.4.
    column.setPadding(1.9, 2.9, 3.9, 4.9);
    EXPECT_EQ(column.getPadding(), 2.5);
    column.setSpacing(12.7);
    EXPECT_EQ(column.getSpacing(), 12);

    TestInteractor child;
    column.add(child);
    // Aligned to the left and top, the child sits in the corner, so its position is the padding
    // plus the margin with no spare space added.
    column.setAlignment(ALIGN_LEFT, ALIGN_TOP);
    showAsWindow(column, 300, 200);
    ASSERT_TRUE(laidOut(child));
    EXPECT_EQ(child.getX(), column.getPaddingLeft() + column.getMargin());
    EXPECT_EQ(child.getY(), column.getPaddingTop() + column.getMargin());
}

TEST(GContainerQueries, DescendentsComeInPreOrderAndFilterByTypeIgnoringCase) {
    GContainer outer;
    TestInteractor first;
    GContainer inner(GContainer::LAYOUT_FLOW_VERTICAL);
    TestInteractor grandchild;
    TestInteractor last;
    outer.add(first);
    outer.add(inner);
    inner.add(grandchild);
    // Added after the grandchild, yet listed behind it for another reason: the inner container's
    // children come directly after it, before its next sibling.
    outer.add(last);
    auto listOf = [&outer](const std::string& type) {
        std::vector<GInteractor*> found;
        // The result is copied into a standard vector, so that the found objects can be compared
        // by address and in order.
        for (GInteractor* interactor : outer.getDescendents(type)) {
            found.push_back(interactor);
        }
        return found;
    };
    const std::vector<GInteractor*> all = {&first, &inner, &grandchild, &last};
    // The empty text and "*" both stand for any type.
    EXPECT_EQ(listOf(""), all);
    EXPECT_EQ(listOf("*"), all);
    EXPECT_EQ(listOf("testinteractor"), (std::vector<GInteractor*>{&first, &grandchild, &last}));
    // The outer container has this type too but is not in the result: the search covers what lies
    // below it, not the container itself.
    EXPECT_EQ(listOf("GCONTAINER"), std::vector<GInteractor*>{&inner});
}

TEST(GContainerEvents, AChildTakenOutOfItsContainerFiresNothing) {
    GContainer row;
    showAsWindow(row);
    TestInteractor child;
    int heard = 0;
    child.setActionListener([&heard] { heard++; });
    row.add(child);
    ASSERT_TRUE(laidOut(child));
    // The first click proves that the path from widget to listener works. Without it, the silence
    // after the removal would prove nothing.
    guitest::onGui([&] { child.testWidget()->notifyClicked(); });
    EXPECT_EQ(heard, 1);
    // The listener stays set on the child. Being taken out of the container is what silences it.
    row.remove(child);
    guitest::onGui([&] { child.testWidget()->notifyClicked(); });
    EXPECT_EQ(heard, 1);
}

TEST(GContainerBorder, RegionAlignmentsReachTheRegionsWidgets) {
    GContainer border(GContainer::LAYOUT_BORDER);
    TestInteractor top;
    TestInteractor side;
    border.addToRegion(top, GContainer::REGION_NORTH);
    border.addToRegion(side, GContainer::REGION_EAST);
    // The alignments are set after the children were added, so they have to reach widgets already
    // in a region and not just later ones.
    border.setRegionAlignment("north", "justify");  // one text read both ways
    border.setRegionHorizontalAlignment("east", "stretch");
    QBoxLayout* north = regionLayout(border, "_northLayout_");
    QBoxLayout* east = regionLayout(border, "_eastLayout_");
    // Layout items and size policies belong to the toolkit, so they are read and compared in one
    // visit to the GUI thread.
    guitest::onGui([&] {
        QLayoutItem* item = north->itemAt(north->indexOf(top.getWidget()));
        EXPECT_EQ(item->alignment(), Qt::AlignTop);  // a vertical stretch has no flag of its own
        EXPECT_EQ(top.getWidget()->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        // A horizontal stretch shows in two places: the item gets the justify flag, and the
        // widget's size policy becomes Expanding so that it takes up extra width.
        EXPECT_EQ(east->itemAt(east->indexOf(side.getWidget()))->alignment(), Qt::AlignJustify);
        EXPECT_EQ(side.getWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    });
}
