#pragma once
// Random integers, reals, chances and colours from the C library's generator (rand), seeded from the clock on
// first use unless the program seeds it with setRandomSeed first. Not for anything secret. No lock: meant to
// be called from one thread at a time.

#include <string>

#include "errorexception.h"
#include "vector.h"

// An int from low to high inclusive. The width of the range is computed in double, so INT_MIN..INT_MAX works;
// low > high is not checked.
int randomInteger(int low, int high);
// A double from low up to, not including, high.
double randomReal(double low, double high);
// True with the given probability: never for 0 or below, always for 1 or above.
bool randomChance(double probability);
bool randomBool();
// A colour 0xRRGGBB: the low 24 bits of one raw draw.
int randomColor();
// A colour whose three components each lie from min to max; raises unless 0 <= min <= max <= 255.
int randomColor(int min, int max);
// The same colours as "#RRGGBB" with upper-case hexadecimal digits.
std::string randomColorString();
std::string randomColorString(int min, int max);
// Seeds the generator; the same seed gives the same draws, and the clock seeding never overrides it.
void setRandomSeed(int seed);

namespace veltramlib {
namespace collections {

// One element of an indexed collection, chosen uniformly; raises for an empty collection.
template <typename Collection>
const typename Collection::value_type& randomElementIndexed(const Collection& collection) {
    if (collection.size() == 0) {
        error("randomElement: empty collection was passed");
    }
    return collection[randomInteger(0, collection.size() - 1)];
}

}  // namespace collections
}  // namespace veltramlib

template <typename T>
const T& randomElement(const Vector<T>& vector) {
    return veltramlib::collections::randomElementIndexed(vector);
}
