/*
 * Pins down the text form, ordering and iteration of grid locations and ranges, then the exact
 * numbers of the hash functions. Most tests run a table of cases in one loop, with SCOPED_TRACE
 * naming the failing row. Ranges carry two separate notions: contains and isEmpty compare
 * locations lexicographically, while iteration walks the rectangle between the bounds. The hash
 * tests build on each other, from single values through float bytes to combined records, so a
 * changed seed, multiplier or mask shows up in several of them.
 */
#include "gridlocation.h"
#include "hashcode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

TEST(GridLocation, TextFormAndOrder) {
    EXPECT_EQ(GridLocation().toString(), "r0c0");
    EXPECT_EQ(GridLocation(-1, 0).toString(), "r-1c0");
    std::ostringstream out;
    out << GridLocation(2, 5) << " " << GridLocationRange(0, 0, 2, 3, true);
    EXPECT_EQ(out.str(), "r2c5 r0c0 .. r2c3");

    EXPECT_LT(GridLocation(2, 5), GridLocation(3, 0));
    EXPECT_LT(GridLocation(3, 0), GridLocation(3, 1));
    EXPECT_LE(GridLocation(3, 1), GridLocation(3, 1));
    EXPECT_GT(GridLocation(3, 1), GridLocation(2, 9));
    EXPECT_NE(GridLocation(3, 1), GridLocation(1, 3));
}

TEST(GridLocation, ParsesTheTextFormOrFailsUntouched) {
    struct Case {
        const char* text;
        bool ok;
        int row;
        int col;
    };
    // Blanks may stand before the r and before each number, but not between the row number and the
    // c: "r 3c 4" parses, "r3 c4" fails. The letters are case-sensitive and their order is fixed.
    const Case cases[] = {
        {"r3c4", true, 3, 4},  {"r 3c 4", true, 3, 4}, {" r-1c12", true, -1, 12}, {"r3 c4", false, 0, 0},
        {"R3C4", false, 0, 0}, {"c4r3", false, 0, 0},  {"", false, 0, 0},         {"r3", false, 0, 0},
        {"rxc4", false, 0, 0}, {"r3cx", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        // The start value (7, 7) occurs in none of the texts, so a failed read that had already
        // stored a row, as "r3cx" could, would be noticed.
        GridLocation location(7, 7);
        in >> location;
        EXPECT_EQ(!in.fail(), c.ok);
        EXPECT_EQ(location, c.ok ? GridLocation(c.row, c.col) : GridLocation(7, 7));
    }
    std::istringstream rest("r3c4x");
    GridLocation location;
    rest >> location;
    EXPECT_EQ(location, GridLocation(3, 4));
    EXPECT_EQ(rest.get(), 'x');
}

TEST(GridLocationRange, LexicographicTestsAndRectangleWalk) {
    const GridLocationRange square(0, 0, 2, 2, true);
    EXPECT_TRUE(square.contains(GridLocation(1, 7)));  // lexicographic, not a rectangle test
    EXPECT_TRUE(square.contains(GridLocation(2, 2)));
    EXPECT_FALSE(square.contains(GridLocation(2, 3)));
    // The end position is one past the last cell in both directions, here (2 + 1, 2 + 1).
    EXPECT_EQ(*square.end(), GridLocation(3, 3));
    // Emptiness compares start with end by row first: (0, 5) comes before (2, 2), so the range is
    // not empty although its columns run backwards. (2, 0) comes after (1, 5), so that one is.
    EXPECT_FALSE(GridLocationRange(0, 5, 2, 2).isEmpty());
    EXPECT_TRUE(GridLocationRange(2, 0, 1, 5).isEmpty());
    EXPECT_TRUE(GridLocationRange(1, 5, 1, 4).isEmpty());

    const GridLocationRange point(GridLocation(4, 4), GridLocation(4, 4), true);
    EXPECT_FALSE(point.isEmpty());
    EXPECT_TRUE(point.contains(GridLocation(4, 4)));
    EXPECT_FALSE(point.contains(GridLocation(4, 5)));

    struct Case {
        GridLocationRange range;
        std::vector<GridLocation> want;
    };
    const Case cases[] = {
        {GridLocationRange(0, 0, 1, 2, true), {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {GridLocationRange(0, 0, 1, 2, false), {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        {point, {{4, 4}}},
        {GridLocationRange(2, 0, 1, 5), {}},
        {GridLocationRange(0, 5, 2, 2), {}},  // not empty by isEmpty, but its rectangle has no cell
        // Bounds at the int limit: the walk ends instead of overflowing.
        {GridLocationRange(INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX),
         {{INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toString());
        std::vector<GridLocation> seen;
        for (const GridLocation& location : c.range) {
            seen.push_back(location);
            // The longest expected walk has 6 cells; this bound stops a walk that never reaches
            // its end before it fills memory.
            ASSERT_LE(seen.size(), 10u);
        }
        EXPECT_EQ(seen, c.want);
        EXPECT_EQ(c.range.begin() == c.range.end(), c.want.empty());
        // Holds for ranges without cells too: begin equals end there, yet dereferencing it still
        // gives the start location.
        EXPECT_EQ(*c.range.begin(), c.range.startLocation());
    }
    auto it = point.begin();
    ++it;
    EXPECT_TRUE(it == point.end());
    ++it;  // stays at the end
    EXPECT_TRUE(it == point.end());
}

TEST(HashCode, ValuesOfTheRules) {
    EXPECT_EQ(hashSeed(), 5381);
    EXPECT_EQ(hashMultiplier(), 33);
    EXPECT_EQ(hashMask(), 0x7fffffff);
    struct Case {
        const char* label;
        int got;
        int want;
    };
    const char high[] = {static_cast<char>(0x80)};
    // Byte hashes start from the seed and apply h * 33 + byte, with bytes taken as signed: 0x80
    // gives 5381 * 33 - 128 = 177445. Integers keep their low 31 bits, so -1 becomes 0x7fffffff,
    // and a char is sign-extended first. Floating-point values hash their bytes, which is why 0.0
    // and -0.0 differ although they compare equal.
    const Case cases[] = {
        {"empty string", hashCode(std::string()), 5381},
        {"empty bytes", hashCode("", 0), 5381},
        {"abc", hashCode(std::string("abc")), 193485963},
        {"abc as C text", hashCode("abc"), 193485963},
        {"signed byte 0x80", hashCode(high, 1), 177445},
        {"true", hashCode(true), 1},
        {"false", hashCode(false), 0},
        {"int -1", hashCode(-1), 0x7fffffff},
        {"unsigned 0xffffffff", hashCode(0xffffffffu), 0x7fffffff},
        {"short -1", hashCode(static_cast<short>(-1)), 0x7fffffff},
        {"unsigned short", hashCode(static_cast<unsigned short>(65535)), 65535},
        {"char 0x80", hashCode(static_cast<char>(0x80)), 0x7fffff80},
        {"char 0xff", hashCode(static_cast<char>(0xff)), 0x7fffffff},
        {"long high bits", hashCode(0x100000005L), 5},
        {"unsigned long high bits", hashCode(0x2ffffffffUL), 0x7fffffff},
        {"double 1.0", hashCode(1.0), 2075346996},
        {"double 0.0", hashCode(0.0), 2075347461},
        {"double -0.0", hashCode(-0.0), 2075347333},
        {"float 1.0", hashCode(1.0f), 2086469444},
        {"float -1.5", hashCode(-1.5f), 2086471428},
        {"long double 1.0", hashCode(1.0L), 82189603},
        {"GridLocation (2, 5)", hashCode(GridLocation(2, 5)), 177740},
        {"GridLocation (-1, -1)", hashCode(GridLocation(-1, -1)), 177539},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.got, c.want);
    }
    // Bits above the low 31 are dropped, so both values hash to 5 and collide.
    EXPECT_EQ(hashCode(0x100000005L), hashCode(0x200000005L));
    int x = 0;
    EXPECT_EQ(hashCode(static_cast<void*>(&x)),
              static_cast<int>(reinterpret_cast<std::uintptr_t>(&x) & 0x7fffffff));
}

TEST(HashCode, FloatIsTheUnmaskedByteHashWhichStaysNonNegative) {
    // Over four bytes the byte hash lies between S - 128 * P and S + 127 * P, with S = 5381 * 33^4 mod 2^32
    // and P = 33^3 + 33^2 + 33 + 1: always below 2^31, so leaving out the mask never gives a negative value.
    const float samples[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.4e38f, -3.4e38f, 1e-45f, -1e-45f, 0.1f};
    // For 1.0f the little-endian bytes are 0, 0, -128 and 63, giving 2086473605 - 128 * 33 + 63 =
    // 2086469444. The samples include both zeros, values near the largest float and the smallest
    // subnormals.
    for (float f : samples) {
        SCOPED_TRACE(f);
        char bytes[sizeof(float)];
        std::memcpy(bytes, &f, sizeof(float));
        EXPECT_EQ(hashCode(f), hashCode(bytes, sizeof(float)));
        EXPECT_GE(hashCode(f), 0);
    }
}

TEST(HashCode, RecordsCombineFromTheRight) {
    const int k = combinedHashCode(3, 4);
    EXPECT_EQ(combinedHashCode(1, 2, 3, 4), combinedHashCode(1, combinedHashCode(2, k)));
    // The right-hand hash goes through the multiplier and the left-hand one is added: (5381 + 5) *
    // 33 + 2 = 177740. Swapping the fields would give a different value.
    EXPECT_EQ(combinedHashCode(2, 5), hashCode(GridLocation(2, 5)));
    // The sum wraps modulo 2^32 before the mask.
    EXPECT_EQ(combineHashCodes(INT_MAX, INT_MAX),
              static_cast<int>((0x7fffffffu + (5381u + 0x7fffffffu) * 33u) & 0x7fffffffu));
}
