#pragma once
// Character tests and case mapping for the library's own use. Texts are UTF-8 byte strings: bytes of 0x80
// and above belong to multi-byte characters, so they are never classified or changed, and never reach
// <cctype> (where a negative char is undefined behaviour and the answer depends on the locale).

namespace veltramlib {
namespace ascii {

constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlpha(char c) {
    return isUpper(c) || isLower(c);
}
constexpr bool isAlnum(char c) {
    return isAlpha(c) || isDigit(c);
}
constexpr bool isXDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isPrint(char c) {
    return c >= 0x20 && c < 0x7f;
}
constexpr bool isPunct(char c) {
    return isPrint(c) && c != ' ' && !isAlnum(c);
}
constexpr char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char toLower(char c) {
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace ascii
}  // namespace veltramlib
