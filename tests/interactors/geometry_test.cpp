/*
 * Pins down how the point, dimension and rectangle value types and the alignment conversions
 * behave: text output, tolerant equality, ordering, scaling, hashing, hit testing, and the mapping
 * of alignment values to names and Qt flags. The tests share nothing but the two constants below
 * and can run in any order; the one that swaps the process-wide locale puts it back before
 * checking its result. Wider checks loop over a local table, with SCOPED_TRACE naming the row that
 * failed. Many expectations are exact strings, doubles or hashes, so a change in formatting,
 * tolerance or field order shows up here.
 */
#include "geometry.h"
#include "qtalignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(GeometryText, DefaultStreamFormatInToStringAndTargetFormatInStream) {
    EXPECT_EQ(GPoint(1.5, 2).toString(), "(1.5, 2)");
    EXPECT_EQ(GRectangle(0, 0, 100, 50.25).toString(), "(0, 0, 100, 50.25)");
    EXPECT_EQ(GDimension().toString(), "(0, 0)");
    EXPECT_EQ(GPoint().toString(), "(0, 0)");
    // Streams default to six significant digits, so the seven-digit 1200001 is rounded and
    // switches to scientific form.
    EXPECT_EQ(GDimension(1200001, -0.5).toString(), "(1.2e+06, -0.5)");

    std::ostringstream out;
    // The manipulators change the state of the stream itself, and that state has to reach each
    // field: 1.5 gains a zero and whole numbers get two decimals too.
    out << std::fixed << std::setprecision(2) << GPoint(1.5, 2) << " " << GDimension(3, 4) << " "
        << GRectangle(GPoint(1, 2), GDimension(3, 4));
    EXPECT_EQ(out.str(), "(1.50, 2.00) (3.00, 4.00) (1.00, 2.00, 3.00, 4.00)");
}

TEST(GeometryText, ToStringIgnoresTheGlobalLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the raw CommaDecimal pointer and deletes it once no locale uses it. The
    // saved locale goes back before the assertion, so neither its failure message nor later tests
    // see a decimal comma.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string text = GPoint(1.5, 2).toString();
    std::locale::global(saved);
    EXPECT_EQ(text, "(1.5, 2)");
}

TEST(GeometryEquality, RelativeToleranceAndNonFiniteValues) {
    struct Case {
        GPoint a, b;
        bool equal;
    };
    // Doubles near 1e9 lie about 1.19e-7 apart, so 1e9 + 1e-7 rounds to the next one: a different
    // value, but a relative gap of roughly 1e-16. A relative tolerance leaves no slack around
    // zero, which is why 1e-300 differs from 0. Infinity does not equal itself here, unlike with
    // the built-in ==.
    const Case cases[] = {
        {GPoint(1e9, 0), GPoint(1e9 + 1e-7, 0), true}, {GPoint(0, 0), GPoint(1e-300, 0), false},
        {GPoint(0, 0), GPoint(-0.0, -0.0), true},      {GPoint(1, 2), GPoint(1, 2.001), false},
        {GPoint(kNaN, 0), GPoint(kNaN, 0), false},     {GPoint(kInf, 0), GPoint(kInf, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    GPoint nanPoint(kNaN, 1);
    // Comparing an object with itself rules out a shortcut that returns true for identical
    // addresses.
    EXPECT_FALSE(nanPoint == nanPoint);
    GDimension infinite(kInf, 1);
    EXPECT_FALSE(infinite == infinite);
    EXPECT_TRUE(infinite != infinite);
    EXPECT_EQ(GDimension(2, 3), GDimension(2, 3));
    EXPECT_EQ(GRectangle(1e9, 0, 1, 1), GRectangle(1e9 + 1e-7, 0, 1, 1));
    EXPECT_NE(GRectangle(0, 0, 1, 1), GRectangle(0, 0, 1, 1.5));
}

TEST(GeometryOrder, PointsAndDimensionsFallBackToSecondFieldOnlyWithinTolerance) {
    // The first field decides alone when it clearly differs: 1 < 2 wins although 9 > 0.
    EXPECT_LT(GPoint(1, 9), GPoint(2, 0));
    EXPECT_LT(GPoint(1, 1), GPoint(1, 2));
    EXPECT_FALSE(GPoint(1, 2) < GPoint(1, 2));
    EXPECT_LE(GPoint(1, 2), GPoint(1, 2));
    EXPECT_GE(GPoint(1, 2), GPoint(1, 2));
    EXPECT_GT(GPoint(2, 0), GPoint(1, 9));
    EXPECT_FALSE(GPoint(2, 0) <= GPoint(1, 9));

    // Widths within the tolerance are ordered by height, whichever is larger; with the exact first test
    // this makes both orders hold.
    GDimension a(1 + std::ldexp(1.0, -52), 1);
    GDimension b(1, 2);
    // For a < b the widths tie within the tolerance, so the heights 1 < 2 decide. For b < a the
    // exact widths already decide, since 1 < 1 + 2^-52, and a > b agrees with that.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a > b);
    EXPECT_FALSE(GDimension(1, 2) < GDimension(1, 2));
    EXPECT_TRUE(GDimension(1, 2) >= GDimension(1, 2));
}

TEST(GeometryOrder, RectanglesCompareExactlyButEqualTolerantly) {
    GRectangle first(1e9, 0, 1, 1);
    GRectangle second(1e9 + 1e-7, 0, 1, 1);
    // The two x values are adjacent doubles, so the exact comparison orders them even though ==
    // treats the rectangles as equal. Hence second <= first and second > first both hold.
    EXPECT_TRUE(first < second);
    EXPECT_FALSE(second < first);
    EXPECT_TRUE(second <= first);  // equal within the tolerance
    EXPECT_TRUE(second > first);

    // Width is compared before height: 5 < 6 settles it despite the heights 9 and 1.
    EXPECT_LT(GRectangle(0, 0, 5, 9), GRectangle(0, 0, 6, 1));
    EXPECT_LT(GRectangle(0, 0, 5, 1), GRectangle(0, 0, 5, 2));
    EXPECT_FALSE(GRectangle(1, 2, 3, 4) < GRectangle(1, 2, 3, 4));
    EXPECT_GE(GRectangle(1, 2, 3, 4), GRectangle(1, 2, 3, 4));
}

TEST(GeometryArithmetic, ScalesPointsAndDimensions) {
    // The factors and fields are exactly representable in binary, so the products can be compared
    // without a tolerance.
    GPoint p = GPoint(1.5, -2) * 2;
    EXPECT_EQ(p.getX(), 3);
    EXPECT_EQ(p.getY(), -4);
    GDimension d = GDimension(3, 4) * 0.5;
    EXPECT_EQ(d.getWidth(), 1.5);
    EXPECT_EQ(d.getHeight(), 2);
}

TEST(GeometryHash, CombinesFieldByteHashesInConstructorOrder) {
    // Worked out by hand from the byte hash of each double and the record combination rule.
    EXPECT_EQ(hashCode(GPoint(1.5, 2)), 1842516422);
    // Same hash as the point with these fields: the type does not enter into it.
    EXPECT_EQ(hashCode(GDimension(1.5, 2)), 1842516422);
    EXPECT_EQ(hashCode(GRectangle(0, 0, 100, 50.25)), 1793938885);
    // Equal within the tolerance, but the bits differ.
    EXPECT_EQ(hashCode(GPoint(-0.0, 0)), 1842514383);
    // Swapping the coordinates must change the result, so a plain sum of the field hashes would
    // not do.
    EXPECT_NE(hashCode(GPoint(1, 2)), hashCode(GPoint(2, 1)));
    EXPECT_GE(hashCode(GRectangle(kNaN, -kInf, -1e300, 7)), 0);
}

TEST(GRectangle, ConstructorsStoreFieldsUnchanged) {
    // One rectangle through each of four constructor forms. The negative width and infinite height
    // must survive as given, with no clamping or normalizing.
    const GRectangle rects[] = {GRectangle(1, 2, -3, kInf), GRectangle(1, 2, GDimension(-3, kInf)),
                                GRectangle(GPoint(1, 2), -3, kInf),
                                GRectangle(GPoint(1, 2), GDimension(-3, kInf))};
    for (const GRectangle& r : rects) {
        EXPECT_EQ(r.getX(), 1);
        EXPECT_EQ(r.getY(), 2);
        EXPECT_EQ(r.getWidth(), -3);
        EXPECT_EQ(r.getHeight(), kInf);
    }
}

TEST(GRectangle, ContainsPointsWithTopLeftEdgesInside) {
    GRectangle r(0, 0, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    };
    // The range is half-open: 0 is inside, 9.999 is inside, 10 is outside. NaN fails ordered
    // comparisons, so it counts as outside.
    const Case cases[] = {{0, 0, true},   {9.999, 9.999, true}, {10, 5, false},
                          {5, 10, false}, {-0.001, 5, false},   {kNaN, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GPoint(c.x, c.y).toString());
        EXPECT_EQ(r.contains(c.x, c.y), c.inside);
        EXPECT_EQ(r.contains(GPoint(c.x, c.y)), c.inside);
    }
}

TEST(GRectangle, ContainsRectanglesByCornerAndLastPixel) {
    GRectangle r(0, 0, 10, 10);
    struct Case {
        GRectangle other;
        bool inside;
    };
    // Both the top-left corner and the point (x + width - 1, y + height - 1) must be inside. The
    // full 10 by 10 rectangle passes with last pixel (9, 9); starting at 5 with width 6 gives 10
    // and fails; width 0.5 at 0 gives -0.5 and fails as well, although the area lies within r.
    const Case cases[] = {{GRectangle(0, 0, 10, 10), true},
                          {GRectangle(9, 9, 1, 1), true},
                          {GRectangle(5, 5, 6, 1), false},
                          {GRectangle(0, 0, 0.5, 1), false},
                          {GRectangle(-1, 0, 2, 2), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.toString());
        EXPECT_EQ(r.contains(c.other), c.inside);
    }
}

TEST(GRectangle, IntersectsCountsTouchingEdges) {
    GRectangle r(0, 0, 10, 10);
    struct Case {
        GRectangle other;
        bool meets;
    };
    // Edges are inclusive here, unlike in contains: a rectangle starting at (10, 10) meets r, and
    // so does one that ends at (0, 0). A gap of 0.5 or 1 is enough to separate them.
    const Case cases[] = {{GRectangle(10, 10, 5, 5), true}, {GRectangle(10.5, 0, 5, 5), false},
                          {GRectangle(-5, -5, 5, 5), true}, {GRectangle(0, -6, 5, 5), false},
                          {GRectangle(2, 2, 1, 1), true},   {GRectangle(-1, -1, 20, 20), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.toString());
        EXPECT_EQ(r.intersects(c.other), c.meets);
        // The relation must be symmetric, including when one rectangle encloses the other.
        EXPECT_EQ(c.other.intersects(r), c.meets);
    }
}

TEST(GRectangle, EmptinessAndEnlargement) {
    EXPECT_TRUE(GRectangle(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(GRectangle(0, 0, 5, -1).isEmpty());
    // A side is empty when it is 0 or less, and NaN does not satisfy that comparison.
    EXPECT_FALSE(GRectangle(0, 0, kNaN, 5).isEmpty());
    EXPECT_FALSE(GRectangle(0, 0, 1, 1).isEmpty());

    GRectangle r(10, 10, 4, 4);
    // The corner moves out by the amount and each side grows by twice that: 10 - 2 = 8 and 4 + 2 *
    // 2 = 8. With -3 the sides become 4 - 6 = -2, which is kept rather than clamped to 0.
    EXPECT_EQ(r.enlargedBy(2).toString(), "(8, 8, 8, 8)");
    GRectangle shrunk = r.enlargedBy(-3);
    EXPECT_EQ(shrunk.toString(), "(13, 13, -2, -2)");
    EXPECT_TRUE(shrunk.isEmpty());
    EXPECT_EQ(r.toString(), "(10, 10, 4, 4)");
}

TEST(Alignment, NamesAndReadingThemBack) {
    EXPECT_EQ(toString(ALIGN_CENTER), "Center");
    EXPECT_EQ(toString(ALIGN_LEFT), "Left");
    EXPECT_EQ(toString(ALIGN_RIGHT), "Right");
    EXPECT_EQ(toString(ALIGN_HORIZONTAL_STRETCH), "Right");
    // Stretch shares its name with right, so a round trip through text turns it into ALIGN_RIGHT.
    EXPECT_EQ(toHorizontalAlignment(toString(ALIGN_HORIZONTAL_STRETCH)), ALIGN_RIGHT);
    EXPECT_EQ(toString(ALIGN_MIDDLE), "Middle");
    EXPECT_EQ(toString(ALIGN_TOP), "Top");
    EXPECT_EQ(toString(ALIGN_BOTTOM), "Bottom");
    EXPECT_EQ(toString(ALIGN_VERTICAL_STRETCH), "Bottom");
}

TEST(Alignment, HorizontalKeywordsInOrderOfPrecedence) {
    struct Case {
        const char* text;
        HorizontalAlignment want;
    };
    // Keywords match anywhere in the text, in any case, and compass words count too: "north-east"
    // gives right through "east". Left is tested before right, whatever their order in the text.
    // Without a keyword the result is center; "l e f t" is not joined up.
    const Case cases[] = {
        {"  Upper-LEFT ", ALIGN_LEFT},
        {"west", ALIGN_LEFT},
        {"right or left", ALIGN_LEFT},
        {"RIGHT", ALIGN_RIGHT},
        {"north-east", ALIGN_RIGHT},
        {"\tJustify\n", ALIGN_HORIZONTAL_STRETCH},
        {"stretch", ALIGN_HORIZONTAL_STRETCH},
        {"", ALIGN_CENTER},
        {"middle", ALIGN_CENTER},
        {"l e f t", ALIGN_CENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toHorizontalAlignment(c.text), c.want);
    }
}

TEST(Alignment, VerticalKeywordsInOrderOfPrecedence) {
    struct Case {
        const char* text;
        VerticalAlignment want;
    };
    // Top and north win over bottom, as "bottom top" shows, and "Northwest" is read for its
    // "north" alone. An unrecognized word such as "centre" falls back to middle.
    const Case cases[] = {
        {" TOP ", ALIGN_TOP},
        {"Northwest", ALIGN_TOP},
        {"bottom top", ALIGN_TOP},
        {"South", ALIGN_BOTTOM},
        {"Justify", ALIGN_VERTICAL_STRETCH},
        {"stretch", ALIGN_VERTICAL_STRETCH},
        {"", ALIGN_MIDDLE},
        {"centre", ALIGN_MIDDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toVerticalAlignment(c.text), c.want);
    }
}

TEST(Alignment, ToolkitFlags) {
    struct HCase {
        int value;
        Qt::AlignmentFlag flag;
    };
    // Values outside 0 to 3 end up as right here and as bottom in the vertical table. Value 3
    // differs by axis: justify horizontally, but top vertically.
    const HCase horizontal[] = {{0, Qt::AlignHCenter}, {1, Qt::AlignLeft},  {2, Qt::AlignRight},
                                {3, Qt::AlignJustify}, {7, Qt::AlignRight}, {-1, Qt::AlignRight}};
    for (const HCase& c : horizontal) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toQtAlignment(static_cast<HorizontalAlignment>(c.value)), c.flag);
    }
    const HCase vertical[] = {{0, Qt::AlignVCenter}, {1, Qt::AlignTop},    {2, Qt::AlignBottom},
                              {3, Qt::AlignTop},     {9, Qt::AlignBottom}, {-4, Qt::AlignBottom}};
    for (const HCase& c : vertical) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toQtAlignment(static_cast<VerticalAlignment>(c.value)), c.flag);
    }
    // The enum type selects the overload and so the axis; the raw numbers pin the Qt bits for
    // vertical and horizontal centering.
    EXPECT_EQ(static_cast<int>(toQtAlignment(ALIGN_MIDDLE)), 0x80);
    EXPECT_EQ(static_cast<int>(toQtAlignment(ALIGN_CENTER)), 0x4);
}
