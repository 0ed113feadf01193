/*
 * Holds the arithmetic, ordering, text and hash code of the size, point and rectangle values, and
 * turns alignment keywords into enumerators and back. No operation changes its operands: scaling
 * and enlarging build new values. Equality runs through nearlyEqual and tolerates rounding, while
 * the hit tests and the rectangle order compare exactly, so the two kinds of answer can differ for
 * values a rounding step apart. In each family of comparisons, the other operators are built from
 * that family's == and <.
 */
#include "geometry.h"

#include "hashcode.h"
#include "localeformat.h"
#include "stringlib.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace veltramlib {

bool nearlyEqual(double a, double b) {
    // The tolerance scales with the larger operand: 0.1 + 0.2 against 0.3 differs by about
    // 5.6e-17, under the bound of about 6.7e-17, so they count as equal.
    return std::fabs(a - b) <= std::fmax(std::fabs(a), std::fabs(b)) * std::numeric_limits<double>::epsilon();
}

}  // namespace veltramlib

using veltramlib::nearlyEqual;

namespace {

bool containsAny(const std::string& text, const char* first, const char* second) {
    return stringContains(text, first) || stringContains(text, second);
}

// The orderings of dimensions and points: exact on the first field, the second deciding only when the
// first fields are nearly equal.
bool pairLess(double a1, double a2, double b1, double b2) {
    // A smaller first field wins even within the tolerance. If a1 is one rounding step below b1
    // while b2 is below a2, both a < b and b < a hold.
    return a1 < b1 || (nearlyEqual(a1, b1) && a2 < b2);
}

}  // namespace

GDimension::GDimension(double width, double height) : _width(width), _height(height) {}

std::string GDimension::toString() const {
    return veltramlib::formatClassic(*this);
}

GPoint::GPoint(double x, double y) : _x(x), _y(y) {}

std::string GPoint::toString() const {
    return veltramlib::formatClassic(*this);
}

// The other three argument forms unpack and delegate here, so they store the same fields. Negative
// sizes are kept as given.
GRectangle::GRectangle(double x, double y, double width, double height)
    : _x(x), _y(y), _width(width), _height(height) {}

GRectangle::GRectangle(double x, double y, const GDimension& size)
    : GRectangle(x, y, size.getWidth(), size.getHeight()) {}

GRectangle::GRectangle(const GPoint& location, double width, double height)
    : GRectangle(location.getX(), location.getY(), width, height) {}

GRectangle::GRectangle(const GPoint& location, const GDimension& size)
    : GRectangle(location.getX(), location.getY(), size.getWidth(), size.getHeight()) {}

bool GRectangle::contains(double x, double y) const {
    // The half-open ranges give a point on the shared edge of two adjacent rectangles to just one
    // of them. A zero or negative width or height leaves no point inside.
    return _x <= x && x < _x + _width && _y <= y && y < _y + _height;
}

bool GRectangle::contains(const GPoint& point) const {
    return contains(point.getX(), point.getY());
}

bool GRectangle::contains(const GRectangle& other) const {
    // Two opposite corners are enough because the sides are parallel to the axes. For (0, 0, 10,
    // 10) and (5, 5, 5, 5) the tested points are (5, 5) and (9, 9), both inside; without the minus
    // one, (10, 10) would fall outside.
    return contains(other._x, other._y) &&
           contains(other._x + other._width - 1, other._y + other._height - 1);
}

bool GRectangle::intersects(const GRectangle& other) const {
    // Negates the four ways of lying entirely to one side. The tests are strict, so (0, 0, 10, 10)
    // meets (10, 0, 5, 5) although it does not contain the point (10, 0).
    return !(other._x > _x + _width || _x > other._x + other._width || other._y > _y + _height ||
             _y > other._y + other._height);
}

bool GRectangle::isEmpty() const {
    return _width <= 0 || _height <= 0;
}

GRectangle GRectangle::enlargedBy(double amount) const {
    // The size changes by twice the amount because the origin moves too, which keeps the centre
    // fixed. Nothing is clamped: (10, 10, 20, 20) with -12 becomes (22, 22, -4, -4), which isEmpty
    // reports as empty.
    return GRectangle(_x - amount, _y - amount, _width + 2 * amount, _height + 2 * amount);
}

std::string GRectangle::toString() const {
    return veltramlib::formatClassic(*this);
}

std::ostream& operator<<(std::ostream& out, const GDimension& size) {
    return out << "(" << size.getWidth() << ", " << size.getHeight() << ")";
}

std::ostream& operator<<(std::ostream& out, const GPoint& point) {
    return out << "(" << point.getX() << ", " << point.getY() << ")";
}

std::ostream& operator<<(std::ostream& out, const GRectangle& rect) {
    return out << "(" << rect.getX() << ", " << rect.getY() << ", " << rect.getWidth() << ", "
               << rect.getHeight() << ")";
}

bool operator==(const GDimension& a, const GDimension& b) {
    return nearlyEqual(a.getWidth(), b.getWidth()) && nearlyEqual(a.getHeight(), b.getHeight());
}

// As the plain negation of ==, this makes a size with a NaN field unequal even to itself.
bool operator!=(const GDimension& a, const GDimension& b) {
    return !(a == b);
}

bool operator<(const GDimension& a, const GDimension& b) {
    return pairLess(a.getWidth(), a.getHeight(), b.getWidth(), b.getHeight());
}

bool operator<=(const GDimension& a, const GDimension& b) {
    // The equality test is needed beside <: with equal widths and a height one rounding step
    // larger in a, < fails but == holds.
    return a < b || a == b;
}

bool operator>(const GDimension& a, const GDimension& b) {
    return b < a;
}

bool operator>=(const GDimension& a, const GDimension& b) {
    return b < a || a == b;
}

bool operator==(const GPoint& a, const GPoint& b) {
    return nearlyEqual(a.getX(), b.getX()) && nearlyEqual(a.getY(), b.getY());
}

bool operator!=(const GPoint& a, const GPoint& b) {
    return !(a == b);
}

bool operator<(const GPoint& a, const GPoint& b) {
    return pairLess(a.getX(), a.getY(), b.getX(), b.getY());
}

bool operator<=(const GPoint& a, const GPoint& b) {
    return a < b || a == b;
}

bool operator>(const GPoint& a, const GPoint& b) {
    return b < a;
}

bool operator>=(const GPoint& a, const GPoint& b) {
    return b < a || a == b;
}

bool operator==(const GRectangle& a, const GRectangle& b) {
    // Each field is judged against its own magnitude, so a large x does not loosen the comparison
    // of a small width.
    return nearlyEqual(a.getX(), b.getX()) && nearlyEqual(a.getY(), b.getY()) &&
           nearlyEqual(a.getWidth(), b.getWidth()) && nearlyEqual(a.getHeight(), b.getHeight());
}

bool operator!=(const GRectangle& a, const GRectangle& b) {
    return !(a == b);
}

bool operator<(const GRectangle& a, const GRectangle& b) {
    return std::make_tuple(a.getX(), a.getY(), a.getWidth(), a.getHeight()) <
           std::make_tuple(b.getX(), b.getY(), b.getWidth(), b.getHeight());
}

bool operator<=(const GRectangle& a, const GRectangle& b) {
    // Nearly equal rectangles can satisfy <= and > together: with x of 0.1 + 0.2 against 0.3 and
    // the rest alike, a == b holds while b < a is exactly true.
    return a < b || a == b;
}

bool operator>(const GRectangle& a, const GRectangle& b) {
    return b < a;
}

bool operator>=(const GRectangle& a, const GRectangle& b) {
    return b < a || a == b;
}

GDimension operator*(const GDimension& size, double factor) {
    return GDimension(size.getWidth() * factor, size.getHeight() * factor);
}

GPoint operator*(const GPoint& point, double factor) {
    // Scales about the origin, so a point at (0, 0) stays put.
    return GPoint(point.getX() * factor, point.getY() * factor);
}

int hashCode(const GDimension& size) {
    return combinedHashCode(size.getWidth(), size.getHeight());
}

int hashCode(const GPoint& point) {
    return combinedHashCode(point.getX(), point.getY());
}

int hashCode(const GRectangle& rect) {
    return combinedHashCode(rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight());
}

std::string toString(HorizontalAlignment alignment) {
    switch (alignment) {
        case ALIGN_CENTER:
            return "Center";
        case ALIGN_LEFT:
            return "Left";
        default:
            return "Right";
    }
}

std::string toString(VerticalAlignment alignment) {
    switch (alignment) {
        case ALIGN_MIDDLE:
            return "Middle";
        case ALIGN_TOP:
            return "Top";
        default:
            return "Bottom";
    }
}

HorizontalAlignment toHorizontalAlignment(const std::string& text) {
    std::string keyword = toLowerCase(trim(text));
    // The order of the tests settles texts with several keywords: "left stretch" gives left. Since
    // a keyword may sit inside a word, "NorthWest" gives left here and top in toVerticalAlignment,
    // so one text can set both axes.
    if (containsAny(keyword, "left", "west")) {
        return ALIGN_LEFT;
    }
    if (containsAny(keyword, "right", "east")) {
        return ALIGN_RIGHT;
    }
    if (containsAny(keyword, "stretch", "justify")) {
        return ALIGN_HORIZONTAL_STRETCH;
    }
    return ALIGN_CENTER;
}

VerticalAlignment toVerticalAlignment(const std::string& text) {
    std::string keyword = toLowerCase(trim(text));
    // Horizontal words match nothing here, so "left" alone falls through to the middle.
    if (containsAny(keyword, "top", "north")) {
        return ALIGN_TOP;
    }
    if (containsAny(keyword, "bottom", "south")) {
        return ALIGN_BOTTOM;
    }
    if (containsAny(keyword, "stretch", "justify")) {
        return ALIGN_VERTICAL_STRETCH;
    }
    return ALIGN_MIDDLE;
}
