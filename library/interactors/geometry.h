#pragma once
// Plain geometric value types (sizes, points, rectangles) and the two alignment enumerations, with their text
// forms, comparisons and hash codes. Free of the toolkit: toQtAlignment lives in qtalignment.h.

#include <ostream>
#include <string>

namespace veltramlib {

// Relative equality used by every comparison of the value types: |a - b| <= max(|a|, |b|) * epsilon. So 0
// equals only +-0, and NaN or a pair of equal infinities are never equal (their difference is NaN).
bool nearlyEqual(double a, double b);

}  // namespace veltramlib

class GDimension {
public:
    GDimension() = default;
    GDimension(double width, double height);

    double getWidth() const { return _width; }
    double getHeight() const { return _height; }

    // "(width, height)" in the default stream format.
    std::string toString() const;

private:
    double _width = 0;
    double _height = 0;
};

class GPoint {
public:
    GPoint() = default;
    GPoint(double x, double y);

    double getX() const { return _x; }
    double getY() const { return _y; }

    // "(x, y)" in the default stream format.
    std::string toString() const;

private:
    double _x = 0;
    double _y = 0;
};

class GRectangle {
public:
    GRectangle() = default;
    GRectangle(double x, double y, double width, double height);
    GRectangle(double x, double y, const GDimension& size);
    GRectangle(const GPoint& location, double width, double height);
    GRectangle(const GPoint& location, const GDimension& size);

    double getX() const { return _x; }
    double getY() const { return _y; }
    double getWidth() const { return _width; }
    double getHeight() const { return _height; }

    // Left and top edges are inside, right and bottom edges outside.
    bool contains(double x, double y) const;
    bool contains(const GPoint& point) const;
    // True when both the corner of the other rectangle and its last whole pixel (far edge minus one) are
    // inside.
    bool contains(const GRectangle& other) const;
    // Edges belong to both rectangles, so rectangles that only touch intersect.
    bool intersects(const GRectangle& other) const;
    bool isEmpty() const;
    // A copy grown by amount on every side; a negative amount shrinks it.
    GRectangle enlargedBy(double amount) const;

    // "(x, y, width, height)" in the default stream format.
    std::string toString() const;

private:
    double _x = 0;
    double _y = 0;
    double _width = 0;
    double _height = 0;
};

// The stream forms write the same text as toString but honour the stream's own precision and flags.
std::ostream& operator<<(std::ostream& out, const GDimension& size);
std::ostream& operator<<(std::ostream& out, const GPoint& point);
std::ostream& operator<<(std::ostream& out, const GRectangle& rect);

// Equality is field-wise nearlyEqual. Dimensions and points order by their first field, falling back to the
// second only when the first fields are nearly equal; this is not a strict weak order, so never use it to
// sort or as a key. Rectangles order exactly (lexicographically), while their == stays tolerant.
bool operator==(const GDimension& a, const GDimension& b);
bool operator!=(const GDimension& a, const GDimension& b);
bool operator<(const GDimension& a, const GDimension& b);
bool operator<=(const GDimension& a, const GDimension& b);
bool operator>(const GDimension& a, const GDimension& b);
bool operator>=(const GDimension& a, const GDimension& b);

bool operator==(const GPoint& a, const GPoint& b);
bool operator!=(const GPoint& a, const GPoint& b);
bool operator<(const GPoint& a, const GPoint& b);
bool operator<=(const GPoint& a, const GPoint& b);
bool operator>(const GPoint& a, const GPoint& b);
bool operator>=(const GPoint& a, const GPoint& b);

bool operator==(const GRectangle& a, const GRectangle& b);
bool operator!=(const GRectangle& a, const GRectangle& b);
bool operator<(const GRectangle& a, const GRectangle& b);
bool operator<=(const GRectangle& a, const GRectangle& b);
bool operator>(const GRectangle& a, const GRectangle& b);
bool operator>=(const GRectangle& a, const GRectangle& b);

GDimension operator*(const GDimension& size, double factor);
GPoint operator*(const GPoint& point, double factor);

// Hashes of the fields' bytes combined in constructor order; values equal only within the tolerance may
// hash differently.
int hashCode(const GDimension& size);
int hashCode(const GPoint& point);
int hashCode(const GRectangle& rect);

// Containers and tables store these numbers, so the values are fixed; held as an int, so any stored number
// (even one outside the four) is a valid value and falls to the default case of the conversions.
enum HorizontalAlignment : int {
    ALIGN_CENTER = 0,
    ALIGN_LEFT = 1,
    ALIGN_RIGHT = 2,
    ALIGN_HORIZONTAL_STRETCH = 3
};
enum VerticalAlignment : int {
    ALIGN_MIDDLE = 0,
    ALIGN_TOP = 1,
    ALIGN_BOTTOM = 2,
    ALIGN_VERTICAL_STRETCH = 3
};

// "Center", "Left", and "Right" for every other value (stretch included).
std::string toString(HorizontalAlignment alignment);
// "Middle", "Top", and "Bottom" for every other value (stretch included).
std::string toString(VerticalAlignment alignment);

// Reads a keyword anywhere in the trimmed, lower-cased text: "left"/"west", then "right"/"east", then
// "stretch"/"justify"; anything else is the centre. Never fails.
HorizontalAlignment toHorizontalAlignment(const std::string& text);
// The same with "top"/"north", "bottom"/"south", "stretch"/"justify"; anything else is the middle.
VerticalAlignment toVerticalAlignment(const std::string& text);
