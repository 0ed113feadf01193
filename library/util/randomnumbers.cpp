/*
 * Scales draws of the C generator to integers, reals, chances and colours. Drawing functions first
 * pass through initRandomSeed, directly or through another drawing function, so the clock seeds
 * the generator once per process; after that they share its single sequence, and each draw shifts
 * the ones that follow.
 */
#include "randomnumbers.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

// A draw divides by 2^31, the generator's largest value plus one, so that 0 <= draw < 1.
static_assert(RAND_MAX == 2147483647, "the draws assume a 31-bit generator");

namespace {

void initRandomSeed() {
    static bool _initialized = false;
    if (!_initialized) {
        std::srand(static_cast<unsigned int>(std::time(nullptr)));
        std::rand();  // the first value after a clock seed changes little from second to second
        _initialized = true;
    }
}

double nextDraw() {
    return std::rand() / 2147483648.0;
}

std::string colorText(int rgb) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Goes from the highest of six hex digits to the lowest, keeping leading zeros; bits above the
    // low 24 are ignored, so a raw draw can be passed in.
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += digits[(rgb >> shift) & 0xF];
    }
    return text;
}

}  // namespace

int randomInteger(int low, int high) {
    initRandomSeed();
    double width = static_cast<double>(high) - static_cast<double>(low) + 1;
    // For 1 to 6 the width is 6, and a draw of 0.5 gives 1 + 3 = 4. floor, unlike a plain cast,
    // also rounds negative results down, so no value below zero is favoured.
    return static_cast<int>(std::floor(low + width * nextDraw()));
}

double randomReal(double low, double high) {
    initRandomSeed();
    return low + (high - low) * nextDraw();
}

bool randomChance(double probability) {
    return probability > randomReal(0, 1);
}

bool randomBool() {
    return randomChance(0.5);
}

int randomColor() {
    initRandomSeed();
    return std::rand() & 0xFFFFFF;
}

int randomColor(int min, int max) {
    if (max < min || min < 0 || max > 255) {
        error("randomColor: min/max values out of range");
    }
    // Separate statements fix the order of the three draws, so a given seed gives the same colour.
    int red = randomInteger(min, max);
    int green = randomInteger(min, max);
    int blue = randomInteger(min, max);
    return red * 65536 + green * 256 + blue;
}

std::string randomColorString() {
    initRandomSeed();
    return colorText(std::rand());
}

std::string randomColorString(int min, int max) {
    return colorText(randomColor(min, max));
}

void setRandomSeed(int seed) {
    // Uses up the one-time clock seeding first; otherwise the next draw would replace the caller's
    // seed.
    initRandomSeed();
    std::srand(static_cast<unsigned int>(seed));
}
