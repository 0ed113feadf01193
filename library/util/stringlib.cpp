/*
 * Converts numbers, flags, characters and pointers to text and back, and searches, trims, splits,
 * replaces and codes byte strings, keeping no changeable state between calls. Integer and real
 * text passes through one strict reader, so a test and its conversion accept the same texts and
 * differ only in returning false or raising. Trimming rests on two scanning helpers, and searching
 * on a pair that turns npos into -1. For case and replacement the copying forms call the in-place
 * ones; for URL coding it is the other way round.
 */
#include "stringlib.h"

#include "asciichars.h"
#include "errorexception.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <type_traits>

namespace {

using veltramlib::ascii::isSpace;

// Refuses 0 and negative radixes before any reading or formatting; caller only goes into the
// message. Every positive radix passes, even 7, and the code that follows decides what it means.
void checkRadix(int radix, const char* caller) {
    if (radix <= 0) {
        error(std::string(caller) + ": Illegal radix: " + std::to_string(radix));
    }
}

// The value of a byte as a signed 8-bit number, as the messages show it. Cast before formatting: this
// library's own std::to_string(char) would print the byte itself.
std::string signedByteValue(char c) {
    // Going through signed char gives the same number whether plain char is signed or not: byte
    // 0xE9 shows as -23.
    return std::to_string(static_cast<int>(static_cast<signed char>(c)));
}

// Reads one value of type T from the trimmed text by the standard stream extraction, on the classic
// locale so that the process locale cannot change what a number looks like. Accepted only when the value
// uses up the whole trimmed text.
template <typename T>
bool readWholeValue(const std::string& str, int radix, T& value) {
    // The stream would skip leading white space itself but leave trailing white space unread, and
    // then the end would not be reached.
    std::istringstream in(trim(str));
    in.imbue(std::locale::classic());
    switch (radix) {
        case 8:
            in >> std::oct;
            break;
        case 10:
            in >> std::dec;
            break;
        case 16:
            in >> std::hex;
            break;
        default:
            // A new stream starts out decimal, so the flag must be cleared. Then 0x1F reads as 31,
            // 017 as 15 and 17 as 17.
            in.unsetf(std::ios::basefield);  // the text's own prefix decides
            break;
    }
    in >> value;
    // fail covers text without a number, an empty one included, and values out of range for T. eof
    // is set only when reading ran into the end: 12 passes, while 12ab stops at the a and is
    // refused. Both tests are needed, since an out-of-range number also runs to the end.
    return !in.fail() && in.eof();
}

// Only 8 and 16 change the base; radix 2 still writes 5 as 5, not 101. With a 32-bit int, -1 in
// radix 16 becomes ffffffff.
template <typename Signed>
std::string formatInRadix(Signed n, int radix, const char* caller) {
    checkRadix(radix, caller);
    // A 64-bit value takes at most 22 octal digits, or 20 characters in decimal with its sign, so
    // to_chars has room to spare.
    char buffer[72];
    std::to_chars_result written;
    if (radix == 8 || radix == 16) {
        // Octal and hexadecimal show the two's complement bits of a negative value.
        written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::make_unsigned_t<Signed>>(n),
                                radix);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, n);
    }
    // to_chars writes no terminating zero, so only the end pointer tells the length.
    return std::string(buffer, written.ptr);
}

// Positions of the first and one past the last byte that is not white space.
std::size_t firstNonSpace(const std::string& str) {
    // Ends at the size for an empty or all-blank text, which substr and erase still accept as a
    // start.
    std::size_t i = 0;
    while (i < str.size() && isSpace(str[i])) {
        ++i;
    }
    return i;
}

// Scans backwards and gives 0 when there is nothing but white space. The test of end comes first,
// so str[end - 1] is never read at 0, where the unsigned subtraction would wrap.
std::size_t endOfNonSpace(const std::string& str) {
    std::size_t end = str.size();
    while (end > 0 && isSpace(str[end - 1])) {
        --end;
    }
    return end;
}

// The sign is tested before the cast, because -1 as a size_t would be a huge number. A start equal
// to the length is allowed; there only an empty needle is found, so "abc" with start 3 gives 3.
bool startInText(const std::string& s, int start) {
    return start >= 0 && static_cast<std::size_t>(start) <= s.size();
}

// npos has to be caught before narrowing. Other positions are cast to int, so the length of a text
// must fit in one.
int toPosition(std::size_t found) {
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

// Needle is a char or a string; find has an overload for both, so one body serves the two public
// forms.
template <typename Needle>
int indexOf(const std::string& s, const Needle& needle, int start) {
    return startInText(s, start) ? toPosition(s.find(needle, static_cast<std::size_t>(start))) : -1;
}

// A start outside the text means the whole text, which is how the default of -1 works. The start
// limits where a match begins, not where it ends: in "abcabc", "abc" is found at 0 from start 2
// and at 3 from start 3.
template <typename Needle>
int lastIndexOf(const std::string& s, const Needle& needle, int start) {
    const std::size_t from = startInText(s, start) ? static_cast<std::size_t>(start) : std::string::npos;
    return toPosition(s.rfind(needle, from));
}

// Puts the delimiter before every piece but the first, so an empty vector gives an empty text and
// a single piece comes back alone.
template <typename Delimiter>
std::string join(const Vector<std::string>& v, const Delimiter& delimiter) {
    std::string result;
    for (int i = 0; i < v.size(); ++i) {
        if (i > 0) {
            result += delimiter;
        }
        result += v[i];
    }
    return result;
}

// Shared by urlEncode, which copies these bytes, and urlDecode, which accepts them, so a change
// here moves both sides. Plus and percent must stay out, because urlDecode gives them a meaning of
// their own.
bool isUrlUnreserved(char c) {
    return veltramlib::ascii::isAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_' || c == '~';
}

// The caller must have checked the byte with isXDigit; another byte would give a meaningless
// number. Letters are folded first: F becomes f, and 'f' - 'a' + 10 is 15.
int hexDigitValue(char c) {
    if (veltramlib::ascii::isDigit(c)) {
        return c - '0';
    }
    return veltramlib::ascii::toLower(c) - 'a' + 10;
}

}  // namespace

// ---- Conversions to text ----

std::string boolToString(bool b) {
    return b ? "true" : "false";
}

std::string boolToString(int b) {
    // The comparison yields a bool and so picks the other overload; passing b itself would call
    // this one again without end.
    return boolToString(b != 0);
}

std::string charToString(char c) {
    return std::string(1, c);
}

std::string integerToString(int n, int radix) {
    return formatInRadix(n, radix, "integerToString");
}

std::string longToString(long n, int radix) {
    return formatInRadix(n, radix, "longToString");
}

std::string realToString(double d) {
    if (std::isnan(d)) {
        return "NAN";  // whatever its sign bit: the stream would write "-NAN" for some
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The default precision rounds, so 1234567 becomes 1.23457E+06 and does not read back as the
    // same number.
    out << std::uppercase << d;
    return out.str();
}

std::string doubleToString(double d) {
    return realToString(d);
}

std::string pointerToString(void* p) {
    if (p == nullptr) {
        return "nullptr";
    }
    // Two hexadecimal digits per byte are the most an address can need, and with no terminator
    // written the buffer may be filled exactly.
    char buffer[2 * sizeof(std::uintptr_t)];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, reinterpret_cast<std::uintptr_t>(p), 16);
    return "0x" + std::string(buffer, written.ptr);
}

// ---- Conversions from text ----

bool stringToBool(const std::string& str) {
    if (str == "true" || str == "1") {
        return true;
    }
    if (str == "false" || str == "0") {
        return false;
    }
    // Only the words survive trimming: " 1 " stays an error.
    const std::string trimmed = trim(str);
    if (trimmed == "true") {
        return true;
    }
    if (trimmed == "false") {
        return false;
    }
    // No return follows, so the function relies on error never coming back.
    error("stringToBool: Illegal bool format (" + str + ")");
}

// The length is counted in bytes: a lone blank leaves nothing and is refused, and so is a letter
// that takes two bytes in UTF-8.
char stringToChar(const std::string& str) {
    const std::string trimmed = trim(str);
    if (trimmed.size() != 1) {
        error("stringToChar: string must contain exactly 1 non-whitespace character");
    }
    return trimmed[0];
}

// Raises for a number out of range as well as for stray characters. Values are read as signed, so
// with a 32-bit int the ffffffff that integerToString writes for -1 is too large here.
int stringToInteger(const std::string& str, int radix) {
    checkRadix(radix, "stringToInteger");
    int value = 0;
    if (!readWholeValue(str, radix, value)) {
        error("stringToInteger: Illegal integer format: \"" + str + "\"");
    }
    return value;
}

long stringToLong(const std::string& str, int radix) {
    checkRadix(radix, "stringToLong");
    long value = 0;
    if (!readWholeValue(str, radix, value)) {
        error("stringToLong: Illegal long format \"" + str + "\"");
    }
    return value;
}

double stringToReal(const std::string& str) {
    double value = 0;
    // The radix only picks a case in the reader; the base flags have no effect on reading
    // floating-point values.
    if (!readWholeValue(str, 10, value)) {
        error("stringToReal: Illegal floating-point format (" + str + ")");
    }
    return value;
}

double stringToDouble(const std::string& str) {
    return stringToReal(str);
}

int charToInteger(char c) {
    if (!veltramlib::ascii::isDigit(c)) {
        error(std::string("charToInteger: character is not numeric: '") + c + "' (ASCII value " +
              signedByteValue(c) + ")");
    }
    // Digits are consecutive in the character set, so '7' - '0' is 7.
    return c - '0';
}

char integerToChar(int n) {
    // Without this test 10 would give the colon, which follows 9 in ASCII.
    if (n < 0 || n > 9) {
        error("integerToChar: number must be between 0-9: " + std::to_string(n));
    }
    return static_cast<char>('0' + n);
}

// ---- Tests ----

bool stringIsBool(const std::string& str) {
    // Narrower than stringToBool, which also takes 1, 0 and words with white space around them, so
    // false here does not mean that the conversion would raise.
    return str == "true" || str == "false";
}

// The value read is thrown away. Since stringToInteger uses the same reader, true means that it
// succeeds for the same text and radix.
bool stringIsInteger(const std::string& str, int radix) {
    checkRadix(radix, "stringIsInteger");
    int value = 0;
    return readWholeValue(str, radix, value);
}

bool stringIsLong(const std::string& str, int radix) {
    checkRadix(radix, "stringIsLong");
    long value = 0;
    return readWholeValue(str, radix, value);
}

bool stringIsReal(const std::string& str) {
    double value = 0;
    return readWholeValue(str, 10, value);
}

bool stringIsDouble(const std::string& str) {
    return stringIsReal(str);
}

// ---- Search and comparison ----

bool stringContains(const std::string& s, char ch) {
    return s.find(ch) != std::string::npos;
}

bool stringContains(const std::string& s, const std::string& substring) {
    // An empty substring is found at position 0, so the answer is then true, even for an empty
    // text.
    return s.find(substring) != std::string::npos;
}

int stringIndexOf(const std::string& s, char ch, int startIndex) {
    return indexOf(s, ch, startIndex);
}

int stringIndexOf(const std::string& s, const std::string& substring, int startIndex) {
    return indexOf(s, substring, startIndex);
}

int stringLastIndexOf(const std::string& s, char ch, int startIndex) {
    return lastIndexOf(s, ch, startIndex);
}

int stringLastIndexOf(const std::string& s, const std::string& substring, int startIndex) {
    return lastIndexOf(s, substring, startIndex);
}

bool startsWith(const std::string& str, char prefix) {
    // front is undefined on an empty string, so the empty test must come first.
    return !str.empty() && str.front() == prefix;
}

bool startsWith(const std::string& str, const std::string& prefix) {
    return str.size() >= prefix.size() && str.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& str, char suffix) {
    return !str.empty() && str.back() == suffix;
}

bool endsWith(const std::string& str, const std::string& suffix) {
    // The size test guards the subtraction, which would wrap for a suffix longer than the text and
    // make compare throw. An empty suffix matches every text.
    return str.size() >= suffix.size() && str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool equalsIgnoreCase(const std::string& s1, const std::string& s2) {
    // ASCII case changes never alter the number of bytes, so texts of different sizes cannot be
    // equal.
    if (s1.size() != s2.size()) {
        return false;
    }
    for (std::size_t i = 0; i < s1.size(); ++i) {
        if (veltramlib::ascii::toLower(s1[i]) != veltramlib::ascii::toLower(s2[i])) {
            return false;
        }
    }
    return true;
}

// ---- Case ----

char toLowerCase(char c) {
    return veltramlib::ascii::toLower(c);
}

char toUpperCase(char c) {
    return veltramlib::ascii::toUpper(c);
}

std::string toLowerCase(const std::string& str) {
    std::string result = str;
    toLowerCaseInPlace(result);
    return result;
}

std::string toUpperCase(const std::string& str) {
    std::string result = str;
    toUpperCaseInPlace(result);
    return result;
}

void toLowerCaseInPlace(std::string& str) {
    for (char& c : str) {
        c = veltramlib::ascii::toLower(c);
    }
}

void toUpperCaseInPlace(std::string& str) {
    for (char& c : str) {
        c = veltramlib::ascii::toUpper(c);
    }
}

// ---- Trimming ----

std::string trim(const std::string& str) {
    const std::size_t end = endOfNonSpace(str);
    // For white space only, end is 0 and begin is set to 0 as well, so the subtraction below
    // cannot wrap. "  ab " has end 4 and begin 2, which gives 2 bytes.
    const std::size_t begin = end == 0 ? 0 : firstNonSpace(str);
    return str.substr(begin, end - begin);
}

std::string trimStart(const std::string& str) {
    return str.substr(firstNonSpace(str));
}

std::string trimEnd(const std::string& str) {
    return str.substr(0, endOfNonSpace(str));
}

void trimInPlace(std::string& str) {
    // Cutting the end first leaves fewer bytes to move when the start is erased; the result is the
    // same either way.
    trimEndInPlace(str);
    trimStartInPlace(str);
}

void trimStartInPlace(std::string& str) {
    str.erase(0, firstNonSpace(str));
}

void trimEndInPlace(std::string& str) {
    // With nothing to trim the position equals the size, which erase accepts and which removes
    // nothing.
    str.erase(endOfNonSpace(str));
}

// ---- Split, join and replace ----

Vector<std::string> stringSplit(const std::string& str, char delimiter, int limit) {
    return stringSplit(str, std::string(1, delimiter), limit);
}

Vector<std::string> stringSplit(const std::string& str, const std::string& delimiter, int limit) {
    // Scans by index instead of erasing each piece from the front of a copy, so a long line with many
    // delimiters costs linear time; the pieces are the same.
    Vector<std::string> pieces;
    // Start of the text not yet stored. "a,b,c" with limit 1 stores "a", moves this to 2 and
    // stops, leaving "b,c" as the last piece.
    std::size_t pos = 0;
    // An empty delimiter must stay out of the loop: find would return pos each time, and without a
    // limit the loop would never end.
    if (limit != 0 && !delimiter.empty()) {
        int count = 0;
        for (;;) {
            const std::size_t found = str.find(delimiter, pos);
            if (found == std::string::npos) {
                break;
            }
            pieces.add(str.substr(pos, found - pos));
            pos = found + delimiter.size();
            if (limit > 0 && ++count == limit) {
                break;
            }
        }
    }
    // After a final delimiter pos equals the size and nothing is added: "a,," gives "a" and one
    // empty piece.
    if (pos < str.size()) {
        pieces.add(str.substr(pos));
    }
    return pieces;
}

// Does not fully undo stringSplit: "a," splits into "a" alone, which joins to "a" without the
// delimiter.
std::string stringJoin(const Vector<std::string>& v, char delimiter) {
    return join(v, delimiter);
}

std::string stringJoin(const Vector<std::string>& v, const std::string& delimiter) {
    return join(v, delimiter);
}

std::string stringReplace(const std::string& str, char old, char replacement, int limit) {
    std::string result = str;
    stringReplaceInPlace(result, old, replacement, limit);
    return result;
}

std::string stringReplace(const std::string& str, const std::string& old, const std::string& replacement,
                          int limit) {
    std::string result = str;
    stringReplaceInPlace(result, old, replacement, limit);
    return result;
}

int stringReplaceInPlace(std::string& str, char old, char replacement, int limit) {
    int count = 0;
    for (char& c : str) {
        // Tested before the match, so exactly limit bytes are replaced; 0 and negative limits
        // never stop the loop.
        if (limit > 0 && count >= limit) {
            break;
        }
        if (c == old) {
            c = replacement;
            ++count;
        }
    }
    return count;
}

int stringReplaceInPlace(std::string& str, const std::string& old, const std::string& replacement,
                         int limit) {
    if (old.empty()) {
        return 0;  // it would be found again at the same place for ever
    }
    // One pass into a new string: the search goes on in the original just after each occurrence, which is
    // where it would go on just after the inserted text in a string changed in place.
    std::string result;
    std::size_t pos = 0;
    int count = 0;
    while (limit <= 0 || count < limit) {
        const std::size_t found = str.find(old, pos);
        if (found == std::string::npos) {
            break;
        }
        result.append(str, pos, found - pos);
        result += replacement;
        // Matches do not overlap: replacing "aa" by "b" in "aaa" resumes at 2 and gives "ba".
        pos = found + old.size();
        ++count;
    }
    // str is not touched before the swap, so an exception while building leaves it as it was, and
    // old or replacement may even refer to str itself.
    if (count > 0) {
        result.append(str, pos, std::string::npos);
        str.swap(result);
    }
    return count;
}

// ---- Filling ----

std::string padLeft(const std::string& str, int length, char fill) {
    // The sign is tested before the cast, which would turn -1 into a huge length. Padding "7" to 3
    // with '0' gives "007".
    if (length <= 0 || static_cast<std::size_t>(length) <= str.size()) {
        return str;
    }
    return std::string(static_cast<std::size_t>(length) - str.size(), fill) + str;
}

std::string padRight(const std::string& str, int length, char fill) {
    if (length <= 0 || static_cast<std::size_t>(length) <= str.size()) {
        return str;
    }
    return str + std::string(static_cast<std::size_t>(length) - str.size(), fill);
}

// ---- HTML and URL coding ----

std::string htmlEncode(const std::string& s) {
    // One pass gives what replacing & first and then < > " over the whole text gives: no entity
    // written here holds any of the four bytes except its leading &, which is never coded again.
    std::string result;
    // A lower bound, since coding never shortens the text.
    result.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            default:
                result += c;
                break;
        }
    }
    return result;
}

std::string htmlDecode(const std::string& s) {
    // Decoding &amp; last over the whole text means an & it yields never starts another entity:
    // "&amp;lt;" gives "&lt;". A single pass that moves on past each entity gives the same.
    static const struct {
        const char* entity;
        char byte;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    std::string result;
    result.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // The break below leaves only the inner loop. Without this flag the byte after an entity
        // would be copied unexamined, or read past the end.
        bool decoded = false;
        if (s[i] == '&') {
            for (const auto& e : entities) {
                const std::size_t length = std::char_traits<char>::length(e.entity);
                // compare clips the stretch at the end of the text, so a final "&l" is merely
                // unequal. An & that starts none of the entities is copied like any other byte.
                if (s.compare(i, length, e.entity) == 0) {
                    result += e.byte;
                    i += length;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            result += s[i++];
        }
    }
    return result;
}

// A plus sign in the text becomes %2B, so it cannot be confused with the + that stands for a
// blank.
std::string urlEncode(const std::string& str) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(str.size());
    for (char c : str) {
        if (isUrlUnreserved(c)) {
            result += c;
        } else if (c == ' ') {
            result += '+';
        } else {
            // Plain char may be negative, and shifting it would give a negative index. Byte 0xE9
            // splits into 14 and 9, hence %E9.
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0x0f];
        }
    }
    return result;
}

std::string urlDecode(const std::string& str) {
    std::string result;
    result.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        if (isUrlUnreserved(c)) {
            result += c;
        } else if (c == '+') {
            result += ' ';
        } else if (c == '%') {
            // The second digit sits at i + 2. The length is tested first, so a final %4 raises
            // before anything beyond the text is read.
            if (i + 2 >= str.size() || !veltramlib::ascii::isXDigit(str[i + 1]) ||
                !veltramlib::ascii::isXDigit(str[i + 2])) {
                error("urlDecode: Invalid percent-encoding");
            }
            // For %41 this is 4 * 16 + 1 = 65, the letter A.
            result += static_cast<char>(hexDigitValue(str[i + 1]) * 16 + hexDigitValue(str[i + 2]));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            error("urlDecode: Unexpected character in string: " + signedByteValue(c) + " (" + c + ")");
        }
    }
    return result;
}

void urlEncodeInPlace(std::string& str) {
    str = urlEncode(str);
}

void urlDecodeInPlace(std::string& str) {
    str = urlDecode(str);  // raises before the assignment, leaving the argument as it was
}

// ---- The standard-namespace forms ----

namespace std {

bool stob(const std::string& str) {
    return stringToBool(str);
}

char stoc(const std::string& str) {
    return stringToChar(str);
}

// An exact match for a bool, which would otherwise be promoted to int and written as 1 or 0.
std::string to_string(bool b) {
    return boolToString(b);
}

std::string to_string(char c) {
    return charToString(c);
}

// A pointer to a non-const object lands here too, because C++ ranks the conversion to void* above
// the one to bool.
std::string to_string(void* p) {
    return pointerToString(p);
}

}  // namespace std
