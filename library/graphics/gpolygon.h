#pragma once
// A closed outline through a list of vertices, built vertex by vertex or edge by edge from the current point
// (the last vertex added; (0, 0) before the first). The vertices are drawn and hit-tested as stored, without
// the polygon's location; only the bounds add it.

#include <initializer_list>
#include <string>

#include <QPointF>
#include <QVector>

#include "gobjects.h"
#include "vector.h"

class GPolygon : public GObject {
public:
    GPolygon();
    // The values in (x, y) pairs; a last unpaired value is ignored.
    GPolygon(std::initializer_list<double> coords);
    GPolygon(std::initializer_list<GPoint> points);
    ~GPolygon() override;

    // Even-odd rule over the vertices; a closing vertex that repeats the first is left out.
    using GObject::contains;
    bool contains(double x, double y) const override;
    void draw(QPainter* painter) override;
    GRectangle getBounds() const override;
    double getHeight() const override;
    std::string getType() const override;
    double getWidth() const override;

    // The current point plus (dx, dy).
    virtual void addEdge(double dx, double dy);
    virtual void addEdge(const GPoint& edge);
    virtual void addEdges(std::initializer_list<double> coords);
    virtual void addEdges(std::initializer_list<GPoint> edges);
    // An edge of length r at the angle theta (degrees, counter-clockwise on the screen).
    virtual void addPolarEdge(double r, double theta);
    virtual void addVertex(double x, double y);
    virtual void addVertex(const GPoint& point);
    virtual void addVertexes(std::initializer_list<double> coords);
    virtual void addVertexes(std::initializer_list<GPoint> points);
    // Removes every vertex; the current point stays, so a following edge continues from it.
    virtual void clear();
    // Both raise the range error for an index outside 0 to getVertexCount() - 1.
    virtual GPoint getVertex(int index) const;
    virtual int getVertexCount() const;
    virtual Vector<GPoint> getVertices() const;
    // Replaces a vertex; the current point does not change.
    virtual void setVertex(int index, GPoint point);

protected:
    std::string toStringExtra() const override;

private:
    void checkVertexIndex(int index, const char* caller) const;

    QVector<QPointF> _vertices;  // guarded by GObject::shapeLock()
    double _cx = 0;
    double _cy = 0;
};
