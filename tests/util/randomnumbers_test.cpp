/*
 * Compares the random functions with the values std::rand yields for the same seed. A test seeds
 * through setRandomSeed, stores what the library draws, then builds a RawDraws with that seed and
 * replays the sequence by hand. Both sides share the C library's single generator state, so the
 * library draws must be finished before RawDraws is built, and the raw values must be taken in the
 * same order.
 */
#include "randomnumbers.h"

#include "errorexception.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The next raw value of the C library generator after seeding it directly, the oracle for every draw.
struct RawDraws {
    // Reseeds the process-wide generator, so building one between two library draws would restart
    // their sequence.
    explicit RawDraws(int seed) { std::srand(static_cast<unsigned int>(seed)); }
    int next() { return std::rand(); }
    // Where RAND_MAX is 2147483647, dividing by one more than that keeps the result at 0 or above
    // and below 1.
    double unit() { return next() / 2147483648.0; }
};

}  // namespace

TEST(RandomNumbers, SameSeedGivesSameSequenceFromEveryFunction) {
    auto run = [] {
        // Seeding inside the lambda is what makes the second run start over instead of continuing
        // the first.
        setRandomSeed(42);
        std::string trace;
        for (int i = 0; i < 20; i++) {
            // The operands of + may be evaluated in an unspecified order, but both runs go through
            // this same expression, so they can still be compared. It would not do for checking
            // against raw draws.
            trace += std::to_string(randomInteger(-5, 5)) + " " + std::to_string(randomReal(-1, 1)) + " " +
                     std::to_string(randomChance(0.3)) + std::to_string(randomBool()) + " " +
                     std::to_string(randomColor()) + " " + std::to_string(randomColor(10, 20)) + " " +
                     randomColorString() + randomColorString(0, 255) + "\n";
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

TEST(RandomNumbers, DrawsFollowTheGeneratorAfterSetRandomSeed) {
    setRandomSeed(7);
    int integer = randomInteger(1, 6);
    double real = randomReal(2, 4);
    int color = randomColor();
    std::string colorString = randomColorString();

    RawDraws raw(7);
    // The range 1 to 6 is six values wide. A unit draw of 0.5 gives floor(1 + 3) = 4, and a draw
    // just under 1 gives 6.
    EXPECT_EQ(integer, static_cast<int>(std::floor(1 + 6 * raw.unit())));
    EXPECT_EQ(real, 2 + 2 * raw.unit());
    // A colour without bounds uses one raw draw and keeps its low 24 bits; the bounded form takes
    // three draws, one per component.
    EXPECT_EQ(color, raw.next() & 0xFFFFFF);
    int value = raw.next();
    // Seven characters and the terminating null.
    char expected[8];
    std::snprintf(expected, sizeof expected, "#%02X%02X%02X", (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                  value & 0xFF);
    EXPECT_EQ(colorString, expected);
}

TEST(RandomNumbers, ColorComponentsAreDrawnRedGreenBlue) {
    setRandomSeed(99);
    int color = randomColor(0, 255);
    RawDraws raw(99);
    // Separate statements fix the order of the three draws; inside one expression the order could
    // vary and mix up the components.
    int red = static_cast<int>(std::floor(256 * raw.unit()));
    int green = static_cast<int>(std::floor(256 * raw.unit()));
    int blue = static_cast<int>(std::floor(256 * raw.unit()));
    EXPECT_EQ(color, red * 65536 + green * 256 + blue);
}

TEST(RandomNumbers, RangesAndBoundaries) {
    setRandomSeed(1);
    for (int i = 0; i < 5000; i++) {
        int die = randomInteger(1, 6);
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
        ASSERT_EQ(randomInteger(5, 5), 5);
        double real = randomReal(0, 1);
        ASSERT_GE(real, 0);
        ASSERT_LT(real, 1);
        // Both ends are strict: a draw of exactly 0 must not satisfy a chance of 0, and a chance
        // of 1 must hold for each draw because draws stay below 1.
        ASSERT_FALSE(randomChance(0));
        ASSERT_FALSE(randomChance(-1));
        ASSERT_TRUE(randomChance(1));
        int color = randomColor(100, 110);
        // Shifts of 0, 8 and 16 bring blue, green and red down to the low byte.
        for (int shift : {0, 8, 16}) {
            ASSERT_GE((color >> shift) & 0xFF, 100);
            ASSERT_LE((color >> shift) & 0xFF, 110);
        }
        std::string text = randomColorString();
        ASSERT_EQ(text.size(), 7u);
        ASSERT_EQ(text[0], '#');
        ASSERT_EQ(text.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << text;
    }
    EXPECT_EQ(randomColor(255, 255), 0xFFFFFF);
    EXPECT_EQ(randomColorString(0, 0), "#000000");
    EXPECT_EQ(randomColorString(255, 255), "#FFFFFF");
}

TEST(RandomNumbers, FullIntRangeDoesNotOverflow) {
    setRandomSeed(3);
    int values[50];
    for (int& value : values) {
        // This range holds 4294967296 values, so its width overflows an int and has to be worked
        // out in double. A unit draw of 0.5 then lands on 0.
        value = randomInteger(INT_MIN, INT_MAX);
    }
    RawDraws raw(3);
    for (int value : values) {
        EXPECT_EQ(value, static_cast<int>(std::floor(INT_MIN + 4294967296.0 * raw.unit())));
    }
}

TEST(RandomNumbers, BadColorBoundsAndEmptyVectorRaise) {
    const char* colorMessage = "randomColor: min/max values out of range";
    EXPECT_EQ(messageOf([] { randomColor(0, 256); }), colorMessage);
    EXPECT_EQ(messageOf([] { randomColor(10, 5); }), colorMessage);
    EXPECT_EQ(messageOf([] { randomColor(-1, 5); }), colorMessage);
    // The string form reports bad bounds under the name randomColor as well.
    EXPECT_EQ(messageOf([] { randomColorString(0, 256); }), colorMessage);
    EXPECT_EQ(messageOf([] { randomElement(Vector<int>()); }), "randomElement: empty collection was passed");
}

TEST(RandomNumbers, RandomElementPicksByDrawnIndex) {
    Vector<std::string> one;
    one.add("only");
    for (int i = 0; i < 10; i++) {
        // Equal addresses show that a reference to the stored element comes back, not a copy.
        EXPECT_EQ(&randomElement(one), &one[0]);
    }
    Vector<int> many;
    for (int i = 0; i < 10; i++) {
        // Each value is its index times 100, so the picked value reveals the index: a unit draw of
        // 0.37 gives index 3 and value 300.
        many.add(i * 100);
    }
    setRandomSeed(11);
    int picked = randomElement(many);
    RawDraws raw(11);
    EXPECT_EQ(picked, 100 * static_cast<int>(std::floor(10 * raw.unit())));
}
