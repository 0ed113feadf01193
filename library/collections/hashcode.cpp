#include "hashcode.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kSeed = 5381;
constexpr std::uint32_t kMultiplier = 33;
constexpr std::uint32_t kMask = 0x7fffffff;

// All sums and products wrap modulo 2^32, so they are done unsigned; each byte counts as a signed 8-bit
// number whatever the signedness of char on the platform.
std::uint32_t byteHash(const unsigned char* bytes, std::size_t length) {
    std::uint32_t h = kSeed;
    for (std::size_t i = 0; i < length; i++) {
        const auto byte = static_cast<std::int32_t>(static_cast<signed char>(bytes[i]));
        h = h * kMultiplier + static_cast<std::uint32_t>(byte);
    }
    return h;
}

int masked(std::uint32_t value) {
    return static_cast<int>(value & kMask);
}

template <typename T>
std::uint32_t representationHash(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return byteHash(bytes, sizeof(T));
}

}  // namespace

int hashSeed() {
    return static_cast<int>(kSeed);
}
int hashMultiplier() {
    return static_cast<int>(kMultiplier);
}
int hashMask() {
    return static_cast<int>(kMask);
}

int hashCode(bool value) {
    return value ? 1 : 0;
}
int hashCode(char value) {
    return hashCode(static_cast<int>(static_cast<signed char>(value)));
}
int hashCode(short value) {
    return hashCode(static_cast<int>(value));
}
int hashCode(unsigned short value) {
    return value;
}
int hashCode(int value) {
    return masked(static_cast<std::uint32_t>(value));
}
int hashCode(unsigned int value) {
    return masked(value);
}
// Only the low 32 bits take part.
int hashCode(long value) {
    return masked(static_cast<std::uint32_t>(value));
}
int hashCode(unsigned long value) {
    return masked(static_cast<std::uint32_t>(value));
}
int hashCode(void* pointer) {
    return masked(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

int hashCode(const char* bytes, std::size_t length) {
    return masked(byteHash(reinterpret_cast<const unsigned char*>(bytes), length));
}
int hashCode(const char* text) {
    return hashCode(text, std::strlen(text));
}
int hashCode(const std::string& text) {
    return hashCode(text.data(), text.size());
}

int hashCode(double value) {
    return masked(representationHash(value));
}
// The one overload without the final mask. Over four bytes the sum stays below 2^31, so the value is in
// fact never negative.
int hashCode(float value) {
    return static_cast<int>(representationHash(value));
}
// The 16 bytes of storage: the value's own bytes, then zeros in place of the padding, whose contents are
// indeterminate (the 80-bit extended format uses 10 of them).
int hashCode(long double value) {
    constexpr std::size_t kStorage = 16;
    constexpr std::size_t kUsed = std::numeric_limits<long double>::digits == 64
                                      ? 10
                                      : (sizeof(long double) < kStorage ? sizeof(long double) : kStorage);
    unsigned char bytes[kStorage] = {};
    std::memcpy(bytes, &value, kUsed);
    return masked(byteHash(bytes, kStorage));
}

int combineHashCodes(int first, int rest) {
    const std::uint32_t sum =
        static_cast<std::uint32_t>(first) + (kSeed + static_cast<std::uint32_t>(rest)) * kMultiplier;
    return hashCode(static_cast<int>(sum));
}
