#pragma once
// Free functions on byte strings: conversions to and from numbers, booleans, characters and pointers, tests
// for a kind of value, search, case, trimming, split, join and replace, padding, and HTML and URL coding.
// Texts hold UTF-8; every length, position and count is in bytes. White space and case are ASCII only,
// so bytes of 0x80 and above are never white space and never change case. Numbers are written and read
// the same way whatever the process locale is.
//
// This header also adds std::stob, std::stoc and std::to_string for bool, char and void*, so that they read
// like the standard conversions. Only code that includes it sees them: there, std::to_string('A') gives "A".

#include <string>

#include "vector.h"

// Conversions to text.
std::string boolToString(bool b);
std::string boolToString(int b);  // true when non-zero
std::string charToString(char c);
// Radix 8 and 16 write octal and lower-case hexadecimal digits without a prefix, showing the two's
// complement bits of a negative value; radix 10 and every other positive radix write decimal.
std::string integerToString(int n, int radix = 10);
std::string longToString(long n, int radix = 10);
// Six significant digits in the general notation with upper-case letters: 1E+06, INF, NAN.
std::string realToString(double d);
std::string doubleToString(double d);
// "nullptr" for a null pointer, else 0x and the address in lower-case hexadecimal digits.
std::string pointerToString(void* p);

// Conversions from text. The text is trimmed and accepted only when the value uses it up entirely; bad
// text raises an ErrorException that quotes the text as given.
bool stringToBool(const std::string& str);  // also exactly "1" and "0", untrimmed
char stringToChar(const std::string& str);  // the one byte left after trimming
// Radix 8, 10 and 16 read that base; any other positive radix lets the text's own prefix decide
// (0x or 0X hexadecimal, a leading 0 octal, else decimal).
int stringToInteger(const std::string& str, int radix = 10);
long stringToLong(const std::string& str, int radix = 10);
double stringToReal(const std::string& str);
double stringToDouble(const std::string& str);
int charToInteger(char c);  // '0'..'9' to 0..9
char integerToChar(int n);  // 0..9 to '0'..'9'

// Tests: never raise for bad text, only for a radix of 0 or below.
bool stringIsBool(const std::string& str);  // exactly "true" or "false", untrimmed
bool stringIsInteger(const std::string& str, int radix = 10);
bool stringIsLong(const std::string& str, int radix = 10);
bool stringIsReal(const std::string& str);
bool stringIsDouble(const std::string& str);

// Search and comparison; a search that finds nothing gives -1.
bool stringContains(const std::string& s, char ch);
bool stringContains(const std::string& s, const std::string& substring);
// The first occurrence at or after start; a start below 0 or beyond the length gives -1.
int stringIndexOf(const std::string& s, char ch, int startIndex = 0);
int stringIndexOf(const std::string& s, const std::string& substring, int startIndex = 0);
// The last occurrence beginning at or before start; a start below 0 or beyond the length searches from the
// end.
int stringLastIndexOf(const std::string& s, char ch, int startIndex = -1);
int stringLastIndexOf(const std::string& s, const std::string& substring, int startIndex = -1);
bool startsWith(const std::string& str, char prefix);
bool startsWith(const std::string& str, const std::string& prefix);
bool endsWith(const std::string& str, char suffix);
bool endsWith(const std::string& str, const std::string& suffix);
bool equalsIgnoreCase(const std::string& s1, const std::string& s2);

// Case.
char toLowerCase(char c);
char toUpperCase(char c);
std::string toLowerCase(const std::string& str);
std::string toUpperCase(const std::string& str);
void toLowerCaseInPlace(std::string& str);
void toUpperCaseInPlace(std::string& str);

// Trimming white space (blank, tab, line feed, vertical tab, form feed, carriage return).
std::string trim(const std::string& str);
std::string trimStart(const std::string& str);
std::string trimEnd(const std::string& str);
void trimInPlace(std::string& str);
void trimStartInPlace(std::string& str);
void trimEndInPlace(std::string& str);

// Split, join and replace.
// Each delimiter ends a piece, kept even when empty; the rest after the last delimiter is a piece only when
// not empty, so an empty text gives no piece. A positive limit n gives at most n + 1 pieces, the last one
// holding the rest unsplit; a limit of 0 gives the whole text as one piece; a negative limit, no limit.
// An empty delimiter splits nothing.
Vector<std::string> stringSplit(const std::string& str, char delimiter, int limit = -1);
Vector<std::string> stringSplit(const std::string& str, const std::string& delimiter, int limit = -1);
std::string stringJoin(const Vector<std::string>& v, char delimiter);
std::string stringJoin(const Vector<std::string>& v, const std::string& delimiter);
// Replaces occurrences from the left, at most limit of them when the limit is positive, never searching
// text that a replacement inserted. An empty old text replaces nothing. The in-place forms return the count.
std::string stringReplace(const std::string& str, char old, char replacement, int limit = -1);
std::string stringReplace(const std::string& str, const std::string& old, const std::string& replacement,
                          int limit = -1);
int stringReplaceInPlace(std::string& str, char old, char replacement, int limit = -1);
int stringReplaceInPlace(std::string& str, const std::string& old, const std::string& replacement,
                         int limit = -1);

// Filling to a length; a text already that long or longer is returned unchanged, never cut.
std::string padLeft(const std::string& str, int length, char fill = ' ');
std::string padRight(const std::string& str, int length, char fill = ' ');

// HTML coding of & < > and the double quote (the single quote is left as it is).
std::string htmlEncode(const std::string& s);
std::string htmlDecode(const std::string& s);
// URL coding: letters, digits and * - . _ ~ stay, a blank is +, every other byte is %XX. Decoding accepts
// nothing else and raises on any other byte or a broken %XX. The in-place forms change the argument only
// when the whole result could be built.
std::string urlEncode(const std::string& str);
std::string urlDecode(const std::string& str);
void urlEncodeInPlace(std::string& str);
void urlDecodeInPlace(std::string& str);

namespace std {
bool stob(const std::string& str);
char stoc(const std::string& str);
std::string to_string(bool b);
std::string to_string(char c);
std::string to_string(void* p);
}  // namespace std
