// Compounds and polygons without the toolkit running: stacking order, membership, bounds, hit tests, the
// parent links a shape leaves behind when either side is destroyed, and polygon building.
#include "gcompound.h"
#include "gpolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "errormessage.h"

namespace {

// A compound of three named rectangles, A at the back.
class ThreeShapes : public ::testing::Test {
protected:
    // The compound keeps references to the fixture's own rectangles rather than copies, which is
    // why order() can recognise them by address. Adding appends, so the index equals the stacking
    // position: 0 is the back and 2 is the front.
    ThreeShapes() {
        compound.add(a);
        compound.add(b);
        compound.add(c);
    }

    // Spells the stacking from back to front by comparing addresses, so two rectangles with equal
    // geometry could not be confused. A "?" would mean the compound lists something the fixture
    // never added.
    std::string order() const {
        std::string names;
        for (int i = 0; i < compound.getElementCount(); i++) {
            const GObject* shape = compound.getElement(i);
            names += shape == &a ? "A" : shape == &b ? "B" : shape == &c ? "C" : "?";
        }
        return names;
    }

    // A spans 0 to 10 and B spans 5 to 15 on both axes, so they overlap between 5 and 10, while C
    // stands apart. The hit tests depend on this layout.
    GRect a{0, 0, 10, 10};
    GRect b{5, 5, 10, 10};
    GRect c{50, 50, 10, 10};
    // Declared after the rectangles so that it is destroyed before them, while every shape it
    // lists still exists.
    GCompound compound;
};

}  // namespace

TEST_F(ThreeShapes, RestackingMovesOnlyListedShapesAndStopsAtTheEnds) {
    EXPECT_EQ(order(), "ABC");
    compound.sendToFront(&a);
    EXPECT_EQ(order(), "BCA");
    // Called on the shape instead of the compound, the move goes through the parent link. It swaps
    // A with the one neighbour behind it, so BCA becomes BAC.
    a.sendBackward();
    EXPECT_EQ(order(), "BAC");
    // B is already at the back, and C below is already at the front, so neither call changes the
    // order and neither counts as an error.
    compound.sendToBack(&b);
    EXPECT_EQ(order(), "BAC");
    compound.sendForward(&c);
    EXPECT_EQ(order(), "BAC");
    c.sendToBack();
    EXPECT_EQ(order(), "CBA");
    b.sendForward();
    EXPECT_EQ(order(), "CAB");

    // A shape the compound does not list is ignored and leaves CAB as it was, whereas a null
    // pointer raises an error naming the method called.
    GRect stranger(0, 0, 1, 1);
    compound.sendToFront(&stranger);
    compound.sendBackward(&stranger);
    EXPECT_EQ(order(), "CAB");
    EXPECT_EQ(compound.findGObject(&stranger), -1);
    EXPECT_EQ(messageOf([&] { compound.sendToFront(nullptr); }),
              "GCompound::sendToFront: value must be non-null");
    EXPECT_EQ(messageOf([&] { compound.sendBackward(nullptr); }),
              "GCompound::sendBackward: value must be non-null");
}

TEST_F(ThreeShapes, AddingAgainKeepsOneEntryAndItsPlace) {
    compound.add(a);
    // The overload with coordinates still moves a shape that is already listed: A goes to (30, 40)
    // but keeps index 0. C staying at index 2 shows that no second entry was inserted.
    compound.add(&a, 30, 40);
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(a.getLocation(), GPoint(30, 40));
    EXPECT_EQ(a.getParent(), &compound);
    EXPECT_EQ(compound.findGObject(&c), 2);
    EXPECT_EQ(messageOf([&] { compound.add(nullptr); }), "GCompound::add: value must be non-null");
    EXPECT_EQ(messageOf([&] { compound.add(nullptr, 1, 2); }), "GCompound::add: value must be non-null");
    EXPECT_EQ(messageOf([&] { compound.remove(nullptr); }), "GCompound::remove: value must be non-null");
}

TEST_F(ThreeShapes, HitTestsTakeTheBackMostChildHiddenOrNot) {
    // The point (7, 7) lies in both A and B. The search runs from index 0, so it returns A, the
    // shape drawn underneath, and hiding A does not make it skip to B.
    EXPECT_EQ(compound.getElementAt(7, 7), &a);
    a.setVisible(false);
    EXPECT_EQ(compound.getElementAt(7, 7), &a);
    EXPECT_TRUE(compound.contains(1, 1));
    EXPECT_EQ(compound.getElementAt(12, 12), &b);
    // The point (40, 40) is within the overall bounds, which reach from 0 to 60, but no child
    // covers it. Containment therefore follows the children, not the bounding rectangle.
    EXPECT_EQ(compound.getElementAt(40, 40), nullptr);
    EXPECT_FALSE(compound.contains(GPoint(40, 40)));
    // The compound's location moves neither hit tests nor drawing, only its bounds.
    compound.setLocation(100, 0);
    EXPECT_EQ(compound.getElementAt(1, 1), &a);
}

TEST_F(ThreeShapes, IndexErrorsNameTheVectorOperation) {
    // Range checking is left to the vector that holds the children, so the message names its
    // operation: get for reading, operator [] for removal. With three children the valid range is
    // 0 to 2.
    EXPECT_EQ(messageOf([&] { compound.getElement(5); }),
              "Vector::get: index of 5 is outside of valid range [0..2]");
    EXPECT_EQ(messageOf([&] { compound.removeAt(-1); }),
              "Vector::operator []: index of -1 is outside of valid range [0..2]");
    EXPECT_EQ(compound.getElementCount(), 3);
}

TEST_F(ThreeShapes, RemovingClearsTheParentLink) {
    compound.remove(b);
    EXPECT_EQ(order(), "AC");
    EXPECT_EQ(b.getParent(), nullptr);
    // Removing B a second time does nothing. The list is still AC, so index 1 in the next call is
    // C.
    compound.remove(b);
    compound.removeAt(1);
    EXPECT_EQ(order(), "A");
    EXPECT_EQ(c.getParent(), nullptr);
    compound.clear();
    EXPECT_TRUE(compound.isEmpty());
    EXPECT_EQ(a.getParent(), nullptr);
    compound.removeAll();
    EXPECT_EQ(compound.getElementCount(), 0);
}

TEST(GCompound, BoundsSpanTheChildrenAndMoveWithTheCompound) {
    GCompound compound;
    // With no children the bounds have no size, yet they still sit at the compound's own location,
    // as (3, 4) shows next.
    EXPECT_EQ(compound.getBounds(), GRectangle(0, 0, 0, 0));
    compound.setLocation(3, 4);
    EXPECT_EQ(compound.getBounds(), GRectangle(3, 4, 0, 0));
    compound.setLocation(0, 0);

    GRect rect(10, 10, 50, 50);
    compound.add(rect);
    EXPECT_EQ(compound.getBounds(), GRectangle(10, 10, 50, 50));
    compound.setLocation(100, 0);
    EXPECT_EQ(compound.getBounds(), GRectangle(110, 10, 50, 50));
    // The child's own coordinates still hit although the bounds now start at x = 110.
    EXPECT_TRUE(compound.contains(10, 10));

    // The line runs up and to the left, so its extent must be normalised before the union.
    // Together the children span x from -20 to 60 and y from 10 to 100, giving 80 by 90, and the
    // location shifts the left edge from -20 to 80.
    GLine line(0, 100, -20, 80);
    compound.add(line);
    EXPECT_EQ(compound.getBounds(), GRectangle(80, 10, 80, 90));
    EXPECT_EQ(compound.getType(), "GCompound");
    EXPECT_EQ(compound.toString(), "GCompound(...)");
}

TEST(GCompound, NestsButNeverHoldsItselfOrAnAncestor) {
    GCompound outer;
    GCompound inner;
    GCompound innermost;
    outer.add(inner);
    inner.add(innermost);
    // The check has to climb the whole parent chain: innermost is refused as its own child, and so
    // are inner and outer above it. A refused add changes neither the child list nor the existing
    // parent link.
    for (GCompound* cycle : {&outer, &inner, &innermost}) {
        EXPECT_EQ(messageOf([&] { innermost.add(cycle); }),
                  "GCompound::add: a compound cannot contain itself");
    }
    EXPECT_EQ(innermost.getElementCount(), 0);
    EXPECT_EQ(innermost.getParent(), &inner);
}

TEST(GCompound, ADestroyedShapeLeavesEveryCompoundThatListsIt) {
    GCompound first;
    GCompound second;
    GRect keep(0, 0, 1, 1);
    {
        // The oval lives only in this block, so its destructor runs while both compounds still
        // exist.
        GOval gone(0, 0, 5, 5);
        first.add(keep);
        first.add(gone);
        // A second compound takes over the parent link; the first one still lists the shape.
        second.add(gone);
        EXPECT_EQ(gone.getParent(), &second);
        EXPECT_EQ(first.getElementCount(), 2);
    }
    EXPECT_EQ(first.getElementCount(), 1);
    EXPECT_EQ(first.getElement(0), &keep);
    EXPECT_TRUE(second.isEmpty());
    // The point (2, 2) was inside the oval but is outside the 1 by 1 rectangle, so a stale entry
    // would be visited here.
    EXPECT_EQ(first.getElementAt(2, 2), nullptr);
}

TEST(GCompound, RemovingFromTheFormerHolderKeepsTheNewParent) {
    GCompound first;
    GCompound second;
    GRect rect(0, 0, 1, 1);
    first.add(rect);
    second.add(rect);
    // A compound may clear the parent link only if it is itself the current parent. Otherwise this
    // call would orphan a shape that second still lists.
    first.remove(rect);
    EXPECT_EQ(rect.getParent(), &second);
    second.remove(rect);
    EXPECT_EQ(rect.getParent(), nullptr);
}

TEST(GCompound, ADestroyedCompoundLeavesNoParentLinksBehind) {
    GRect rect(0, 0, 1, 1);
    GCompound outer;
    {
        // This compound is both a parent and a child, so its destruction has to clear the link in
        // rect below it and the entry in outer above it.
        GCompound inner;
        inner.add(rect);
        outer.add(inner);
    }
    EXPECT_EQ(rect.getParent(), nullptr);
    EXPECT_TRUE(outer.isEmpty());
    // A change now climbs nowhere; with a dangling link this would read freed memory.
    rect.setLocation(5, 5);
    rect.sendToFront();
}

TEST(GCompound, RepaintsNothingWithoutAWidget) {
    GCompound top;
    GCompound nested;
    GRect rect(0, 0, 10, 10);
    top.add(nested);
    nested.add(rect);
    EXPECT_EQ(top.getWidget(), nullptr);
    EXPECT_TRUE(top.isAutoRepaint());
    top.setAutoRepaint(false);
    EXPECT_FALSE(top.isAutoRepaint());
    // From here on nothing is checked by value: the test passes if each change and repaint request
    // returns although no widget exists at the top of the chain.
    rect.setColor("red");
    nested.setVisible(false);
    top.repaint();
    top.repaintRegion(GRectangle(0, 0, 5, 5));
    top.conditionalRepaintRegion(0, 0, 5, 5);
}

TEST(GPolygon, BuildsFromPairsAndIgnoresAnUnpairedValue) {
    GPolygon triangle({0, 0, 100, 0, 50, 100});
    EXPECT_EQ(triangle.getVertexCount(), 3);
    EXPECT_EQ(triangle.toString(), "GPolygon(x=0.000000,y=0.000000,w=0.000000,h=0.000000,vertices=3)");
    EXPECT_EQ(triangle.getBounds(), GRectangle(0, 0, 100, 100));
    EXPECT_EQ(triangle.getSize(), GDimension(100, 100));

    // Numbers are read two at a time: (1, 2) and (3, 4) become vertices and the trailing 5 is
    // dropped.
    GPolygon pairs({1, 2, 3, 4, 5});
    EXPECT_EQ(pairs.getVertexCount(), 2);
    EXPECT_EQ(pairs.getVertex(1), GPoint(3, 4));

    GPolygon points({GPoint(1, 1), GPoint(4, 1), GPoint(4, 5)});
    const Vector<GPoint> vertices = points.getVertices();
    ASSERT_EQ(vertices.size(), 3);
    EXPECT_EQ(vertices[2], GPoint(4, 5));
    EXPECT_EQ(GPolygon().getBounds(), GRectangle(0, 0, 0, 0));
}

TEST(GPolygon, ContainsByTheEvenOddRuleWithoutItsLocation) {
    GPolygon triangle({0, 0, 100, 0, 50, 100});
    // Repeating the first vertex adds an edge of zero length, which must not alter the crossing
    // count, so closed has to agree with triangle at every point.
    GPolygon closed({0, 0, 100, 0, 50, 100, 0, 0});
    // A star whose centre is covered twice: even-odd leaves it out.
    GPolygon star({50, 0, 79, 90, 2, 35, 98, 35, 21, 90});
    struct Case {
        double x;
        double y;
        bool inTriangle;
        bool inStar;
    };
    // At (50, 50) a ray to the right crosses two star edges, near x = 66 and x = 77, so the point
    // is outside. At (50, 20) it crosses one, near x = 56, so the point is inside. At y = 1 the
    // triangle's right edge is at x = 99.5, which leaves 99.8 just outside.
    const Case cases[] = {{50, 50, true, false},   {0, 100, false, false}, {50, 5, true, true},
                          {99.8, 1, false, false}, {20, 30, true, false},  {50, 20, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(triangle.contains(c.x, c.y), c.inTriangle);
        EXPECT_EQ(closed.contains(c.x, c.y), c.inTriangle);
        EXPECT_EQ(star.contains(c.x, c.y), c.inStar);
    }
    triangle.setLocation(500, 500);
    EXPECT_TRUE(triangle.contains(50, 50));
    EXPECT_EQ(triangle.getBounds(), GRectangle(500, 500, 100, 100));

    GPolygon single({5, 5});
    EXPECT_FALSE(single.contains(5, 5));
    EXPECT_FALSE(GPolygon().contains(0, 0));
}

TEST(GPolygon, EdgesContinueFromTheCurrentPointWhichSurvivesClear) {
    GPolygon polygon;
    // A fresh polygon's first edge starts at the origin.
    polygon.addEdge(3, 4);
    EXPECT_EQ(polygon.getVertex(0), GPoint(3, 4));
    polygon.clear();
    polygon.addVertex(5, 5);
    // The edge is relative: (5, 5) plus (10, 0) gives (15, 5). After the next clear the current
    // point is still (15, 5), so an edge of (1, 1) ends at (16, 6).
    polygon.addEdge(10, 0);
    EXPECT_EQ(polygon.getVertex(1), GPoint(15, 5));
    polygon.clear();
    EXPECT_EQ(polygon.getVertexCount(), 0);
    polygon.addEdge(GPoint(1, 1));
    EXPECT_EQ(polygon.getVertex(0), GPoint(16, 6));

    polygon.addVertex(GPoint(0, 0));
    // Angles run counterclockwise while y grows downwards, so 90 degrees leads up to y = -10. The
    // tolerance absorbs rounding in the trigonometry.
    polygon.addPolarEdge(10, 90);
    const GPoint up = polygon.getVertex(2);
    EXPECT_NEAR(up.getX(), 0, 1e-9);
    EXPECT_NEAR(up.getY(), -10, 1e-9);

    // Two edges come from the first four numbers and the unpaired 7 is ignored, so three vertices
    // become five.
    polygon.addEdges({1, 0, 0, 1, 7});
    EXPECT_EQ(polygon.getVertexCount(), 5);
    EXPECT_EQ(polygon.getVertex(4).getY(), polygon.getVertex(3).getY() + 1);
    polygon.addVertexes({GPoint(9, 9)});
    polygon.addEdges({GPoint(1, 1)});
    EXPECT_EQ(polygon.getVertex(6), GPoint(10, 10));
}

TEST(GPolygon, VertexIndexesAreChecked) {
    GPolygon polygon({0, 0, 10, 0, 10, 10});
    polygon.setVertex(1, GPoint(20, 0));
    EXPECT_EQ(polygon.getVertex(1), GPoint(20, 0));
    // The edge starts from (10, 10), the last vertex added. Starting from the replaced vertex
    // would give (21, 1) instead.
    polygon.addEdge(1, 1);
    // setVertex leaves the current point at the last vertex added.
    EXPECT_EQ(polygon.getVertex(3), GPoint(11, 11));

    EXPECT_EQ(messageOf([&] { polygon.getVertex(4); }),
              "GPolygon::getVertex: index must be between 0 and 3 inclusive but was 4");
    EXPECT_EQ(messageOf([&] { polygon.setVertex(-1, GPoint()); }),
              "GPolygon::setVertex: index must be between 0 and 3 inclusive but was -1");
    EXPECT_THROW(GPolygon().getVertex(0), ErrorException);
    EXPECT_EQ(polygon.getVertexCount(), 4);
}
