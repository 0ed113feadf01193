#include "degreemath.h"

#include "errorexception.h"

#include <cmath>

namespace {

const double PI = 3.141592653589793;

}  // namespace

double toRadians(double degrees) {
    return degrees * PI / 180;
}

double toDegrees(double radians) {
    return radians * 180 / PI;
}

double sinDegrees(double degrees) {
    return std::sin(toRadians(degrees));
}

double cosDegrees(double degrees) {
    return std::cos(toRadians(degrees));
}

double tanDegrees(double degrees) {
    return std::tan(toRadians(degrees));
}

double vectorAngle(double x, double y) {
    if (veltramlib::nearlyEqual(x, 0) && veltramlib::nearlyEqual(y, 0)) {
        return 0;
    }
    // y is negated because it grows downwards on the screen; that also flips a zero y to -0, so the
    // negative x axis gives -180.
    return std::atan2(-y, x) * 180 / PI;
}

double vectorAngle(const GPoint& point) {
    return vectorAngle(point.getX(), point.getY());
}

double vectorDistance(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double vectorDistance(const GPoint& point) {
    return vectorDistance(point.getX(), point.getY());
}

int countDigits(int n, int base) {
    if (base <= 0) {
        error("countDigits: base must be 1 or greater");
    }
    // Widened before taking the magnitude, since -INT_MIN does not fit an int.
    long long magnitude = std::llabs(static_cast<long long>(n));
    int digits = 0;
    while (magnitude > 0 && digits < 65) {
        magnitude /= base;
        digits++;
    }
    return digits;
}
