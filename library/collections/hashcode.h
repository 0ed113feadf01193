#pragma once
// 32-bit hash codes for the basic types, strings and the library's record types, built from one seed, one
// multiplier and one mask. Every overload but the float one answers a value from 0 to 0x7fffffff.

#include <cstddef>
#include <string>

int hashSeed();        // 5381
int hashMultiplier();  // 33
int hashMask();        // 0x7fffffff

int hashCode(bool value);
int hashCode(char value);
int hashCode(short value);
int hashCode(unsigned short value);
int hashCode(int value);
int hashCode(unsigned int value);
int hashCode(long value);
int hashCode(unsigned long value);
int hashCode(void* pointer);
int hashCode(const char* bytes, std::size_t length);
int hashCode(const char* text);
int hashCode(const std::string& text);
int hashCode(double value);
int hashCode(float value);
int hashCode(long double value);

// Joins the hash code of a record's first field with the combined code of the others.
int combineHashCodes(int first, int rest);

// The hash code of a record made of the given fields, in order: the first field's code joined with the
// combination of the rest, so four fields a, b, c, d combine as a with (b with (c with d)).
template <typename T>
int combinedHashCode(const T& only) {
    return hashCode(only);
}
template <typename T1, typename T2, typename... Rest>
int combinedHashCode(const T1& first, const T2& second, const Rest&... rest) {
    return combineHashCodes(hashCode(first), combinedHashCode(second, rest...));
}
