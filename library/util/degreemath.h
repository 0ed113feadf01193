#pragma once
// Trigonometry in degrees, and the angle and length of a vector in screen coordinates (y grows downwards).

#include "geometry.h"

double toRadians(double degrees);
double toDegrees(double radians);
double sinDegrees(double degrees);
double cosDegrees(double degrees);
double tanDegrees(double degrees);

// The angle from the positive x axis, counter-clockwise on the screen, from -180 to 180; 0 for (0, 0).
// A vector along the negative x axis gives -180.
double vectorAngle(double x, double y);
double vectorAngle(const GPoint& point);
double vectorDistance(double x, double y);
double vectorDistance(const GPoint& point);

// The number of digits of |n| in the base: 0 for n = 0, at most 65 (so base 1 gives 65); raises for base < 1.
int countDigits(int n, int base);
