/*
 * Checks degree-based trigonometry, the angle and length of a vector, and a digit counter against
 * hand-worked values. Exact comparison is used where the double must come out as written, and a
 * tolerance where the rounding of π shows through. The vector functions take either two numbers or
 * a GPoint, and both forms must agree.
 */
#include "degreemath.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <climits>
#include <cmath>

TEST(DegreeMath, ConversionsAndTrigonometryAtQuadrantBoundaries) {
    EXPECT_EQ(toRadians(180), 3.141592653589793);
    EXPECT_EQ(toDegrees(3.141592653589793), 180);
    EXPECT_EQ(toRadians(0), 0);
    EXPECT_NEAR(cosDegrees(60), 0.5, 1e-12);
    EXPECT_NEAR(sinDegrees(30), 0.5, 1e-12);
    EXPECT_EQ(sinDegrees(90), 1);
    EXPECT_EQ(cosDegrees(0), 1);
    EXPECT_EQ(cosDegrees(180), -1);
    EXPECT_NE(sinDegrees(180), 0);  // π is rounded, so the sine is tiny but not zero
    EXPECT_NEAR(sinDegrees(180), 0, 1e-15);
    EXPECT_NEAR(sinDegrees(-90), -1, 1e-15);
    EXPECT_NEAR(tanDegrees(45), 1, 1e-12);
    EXPECT_TRUE(std::isnan(sinDegrees(INFINITY)));
}

TEST(DegreeMath, VectorAngleInScreenCoordinates) {
    struct Case {
        double x, y, angle;
    };
    // The y axis grows downwards, so (0, -1) points up and gives 90. On the negative x axis the
    // sign of a zero y picks the side: 0 gives -180 and -0.0 gives 180. The origin gives 0 even
    // with negative zeros, where a bare atan2 of the negated y would give 180.
    const Case cases[] = {{0, 0, 0},     {1, 0, 0},       {0, -1, 90},   {0, 1, -90},
                          {-1, 0, -180}, {-1, -0.0, 180}, {1, -1, 45},   {-1, 1, -135},
                          {-1, -1, 135}, {-0.0, -0.0, 0}, {1e-300, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GPoint(c.x, c.y).toString());
        EXPECT_DOUBLE_EQ(vectorAngle(c.x, c.y), c.angle);
        EXPECT_DOUBLE_EQ(vectorAngle(GPoint(c.x, c.y)), c.angle);
    }
    EXPECT_LT(vectorAngle(-1, 1e-300), -179.999);
}

TEST(DegreeMath, VectorDistance) {
    EXPECT_EQ(vectorDistance(3, 4), 5);
    EXPECT_EQ(vectorDistance(GPoint(-3, -4)), 5);
    EXPECT_EQ(vectorDistance(0, 0), 0);
}

TEST(DegreeMath, CountDigits) {
    struct Case {
        int n, base, digits;
    };
    // Zero counts as having no digits, and a minus sign is not counted. INT_MIN is here because
    // its magnitude, 2147483648, does not fit in an int, so negating it first would overflow.
    const Case cases[] = {{0, 10, 0},        {-12345, 10, 5},  {255, 16, 2},  {256, 16, 3},
                          {7, 1, 65},        {1, 2, 1},        {1024, 2, 11}, {INT_MAX, 10, 10},
                          {INT_MIN, 10, 10}, {INT_MIN, 2, 32}, {9, 10, 1},    {-1, 1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " base " + std::to_string(c.base));
        EXPECT_EQ(countDigits(c.n, c.base), c.digits);
    }
    for (int base : {0, -3}) {
        EXPECT_EQ(messageOf([base] { countDigits(7, base); }), "countDigits: base must be 1 or greater")
            << "base " << base;
    }
}
