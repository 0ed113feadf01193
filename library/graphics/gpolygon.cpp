/*
 * Builds an outline of points, draws it, hit-tests it and measures it. Vertexes and edges given
 * singly, in lists or in polar form all end in addVertex(double, double), which moves the current
 * point, appends to the list and asks for a repaint. Edges are turned into absolute points there
 * and then, so the list holds no offsets. The list and the current point are read and written
 * under the shape lock, which is recursive, so a method that holds it can call another that takes
 * it again.
 */
#include "gpolygon.h"

#include "degreemath.h"
#include "require.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

using ShapeGuard = std::lock_guard<std::recursive_mutex>;

// Relative equality at twelve digits (absolute next to zero): whether the outline was closed by hand.
bool closeEnough(double a, double b) {
    // A relative test against zero would accept nothing but zero itself, so a fixed tolerance
    // serves when either value is zero.
    if (a == 0 || b == 0) {
        return std::fabs(a - b) <= 1e-12;
    }
    // The smaller magnitude sets the scale: 100 and 100.00000000001 differ by 1e-11, which gives
    // 10 <= 100 and counts as equal. Values of opposite sign fail, since they differ by more than
    // the smaller one.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

// Calls the function with the values taken in (x, y) pairs; a last unpaired value is left out.
template <typename Func>
void forEachPair(std::initializer_list<double> coords, Func func) {
    // The second check looks one value ahead, so the step of two cannot pass the end: {1, 2, 3}
    // makes the one call func(1, 2).
    for (auto it = coords.begin(); it != coords.end() && it + 1 != coords.end(); it += 2) {
        func(*it, *(it + 1));
    }
}

}  // namespace

GPolygon::GPolygon() : GObject(0, 0, 0, 0) {}

// Delegating to the default constructor sets up the base and the current point before the first
// vertex is added. Virtual calls made from here reach the GPolygon versions, not those of a
// derived class.
GPolygon::GPolygon(std::initializer_list<double> coords) : GPolygon() {
    addVertexes(coords);
}

GPolygon::GPolygon(std::initializer_list<GPoint> points) : GPolygon() {
    addVertexes(points);
}

// Detaching happens in this body, while the vertices still exist and virtual calls still reach
// GPolygon; by the time the base destructor runs, both are gone.
GPolygon::~GPolygon() {
    detachFromParent();
}

bool GPolygon::contains(double x, double y) const {
    ShapeGuard guard(shapeLock());
    int count = _vertices.size();
    if (count < 2) {
        return false;
    }
    const QPointF& first = _vertices[0];
    const QPointF& lastVertex = _vertices[count - 1];
    // Without this, an outline closed by hand would carry an extra edge of almost no length from
    // the repeated vertex to the first. The loop below closes the outline itself.
    if (closeEnough(first.x(), lastVertex.x()) && closeEnough(first.y(), lastVertex.y())) {
        count--;
    }
    int crossings = 0;
    for (int k = 1; k <= count; k++) {
        const QPointF& from = _vertices[k - 1];
        // The modulo makes the last edge run back to the first vertex.
        const QPointF& to = _vertices[k % count];
        // Counts the edges that cross the horizontal line through y to the right of x. One end
        // must lie above y and the other not, so horizontal edges drop out before the division by
        // the height difference. For the square (0,0), (10,0), (10,10), (0,10) and the point
        // (5,5), the right side gives 0 > -5 and counts, the left gives 0 > 5 and does not: one
        // crossing, inside.
        if ((y < from.y()) != (y < to.y()) &&
            (y - from.y()) * (to.x() - from.x()) / (to.y() - from.y()) > x - from.x()) {
            crossings++;
        }
    }
    return crossings % 2 == 1;
}

void GPolygon::draw(QPainter* painter) {
    if (painter == nullptr) {
        return;
    }
    ShapeGuard guard(shapeLock());
    initializeBrushAndPen(painter);
    // The odd-even fill matches the rule in contains(), so a region that a self-crossing outline
    // leaves unpainted is not hit either.
    painter->drawPolygon(QPolygonF(_vertices), Qt::OddEvenFill);
}

GRectangle GPolygon::getBounds() const {
    ShapeGuard guard(shapeLock());
    if (_vertices.isEmpty()) {
        return GRectangle(getX(), getY(), 0, 0);
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box. With
    // the location (10,20) and the vertices (5,5) and (15,25) the result is x 15, y 25, width 10,
    // height 20.
    double left = _vertices[0].x();
    double right = left;
    double top = _vertices[0].y();
    double bottom = top;
    for (const QPointF& vertex : _vertices) {
        left = std::min(left, vertex.x());
        right = std::max(right, vertex.x());
        top = std::min(top, vertex.y());
        bottom = std::max(bottom, vertex.y());
    }
    return GRectangle(getX() + left, getY() + top, right - left, bottom - top);
}

// Worked out from the vertices on each call; the zero size given to the base constructor plays no
// part.
double GPolygon::getHeight() const {
    return getBounds().getHeight();
}

std::string GPolygon::getType() const {
    return "GPolygon";
}

double GPolygon::getWidth() const {
    return getBounds().getWidth();
}

void GPolygon::addEdge(double dx, double dy) {
    double x = 0;
    double y = 0;
    {
        ShapeGuard guard(shapeLock());
        x = _cx + dx;
        y = _cy + dy;
    }
    addVertex(x, y);
}

void GPolygon::addEdge(const GPoint& edge) {
    addEdge(edge.getX(), edge.getY());
}

void GPolygon::addEdges(std::initializer_list<double> coords) {
    forEachPair(coords, [this](double dx, double dy) { addEdge(dx, dy); });
}

void GPolygon::addEdges(std::initializer_list<GPoint> edges) {
    for (const GPoint& edge : edges) {
        addEdge(edge);
    }
}

void GPolygon::addPolarEdge(double r, double theta) {
    // The y part is negated because y grows downwards on the screen: length 10 at 90 degrees goes
    // from (0,0) to about (0,-10).
    addEdge(r * cosDegrees(theta), -r * sinDegrees(theta));
}

void GPolygon::addVertex(double x, double y) {
    {
        ShapeGuard guard(shapeLock());
        _cx = x;
        _cy = y;
        _vertices.append(QPointF(x, y));
    }
    // The block above ends first, so this method has released its lock when it asks for the
    // repaint.
    repaint();
}

void GPolygon::addVertex(const GPoint& point) {
    addVertex(point.getX(), point.getY());
}

void GPolygon::addVertexes(std::initializer_list<double> coords) {
    forEachPair(coords, [this](double x, double y) { addVertex(x, y); });
}

void GPolygon::addVertexes(std::initializer_list<GPoint> points) {
    for (const GPoint& point : points) {
        addVertex(point);
    }
}

void GPolygon::clear() {
    {
        ShapeGuard guard(shapeLock());
        _vertices.clear();
    }
    repaint();
}

// Call it with the shape lock held, as both callers do, so that the count cannot change between
// the check and the access. With no vertices the range is 0 to -1, which leaves no valid index.
void GPolygon::checkVertexIndex(int index, const char* caller) const {
    require::inRange(index, 0, getVertexCount() - 1, caller, "index");
}

GPoint GPolygon::getVertex(int index) const {
    ShapeGuard guard(shapeLock());
    checkVertexIndex(index, "GPolygon::getVertex");
    const QPointF& vertex = _vertices[index];
    return GPoint(vertex.x(), vertex.y());
}

int GPolygon::getVertexCount() const {
    ShapeGuard guard(shapeLock());
    return _vertices.size();
}

// The points are copied under one lock, so the result is a consistent snapshot, and changing it
// does not alter the polygon.
Vector<GPoint> GPolygon::getVertices() const {
    ShapeGuard guard(shapeLock());
    Vector<GPoint> vertices;
    for (const QPointF& vertex : _vertices) {
        vertices.add(GPoint(vertex.x(), vertex.y()));
    }
    return vertices;
}

void GPolygon::setVertex(int index, GPoint point) {
    {
        ShapeGuard guard(shapeLock());
        checkVertexIndex(index, "GPolygon::setVertex");
        // With the vertices (0,0) and (10,0), moving the second to (20,0) and then adding the edge
        // (0,5) gives (10,5), because the current point is still (10,0).
        _vertices[index] = QPointF(point.getX(), point.getY());
    }
    repaint();
}

std::string GPolygon::toStringExtra() const {
    return "vertices=" + std::to_string(getVertexCount());
}
