/*
 * Checks arguments and raises a composed message when one is out of bounds. The public overloads
 * pass int, long and double values to shared templates, which test the value and, only on failure,
 * build the detail text and call _errorMessage; that joins the pieces and throws through error().
 * An empty value name or detail text means "not given" and is replaced by a standard one, except
 * in require, which passes both on as they are. The standard detail texts begin with a blank
 * because they are placed directly after the value name.
 */
#include "require.h"

#include "errorexception.h"
#include "localeformat.h"

namespace require {
namespace {

constexpr std::string_view DEFAULT_VALUE_NAME = "value";

// Returns a view of one of its arguments without copying, so the result is good only as long as
// that text exists.
std::string_view orDefault(std::string_view text, std::string_view fallback) {
    return text.empty() ? fallback : text;
}

// The caller's detail text, or else the standard one, which is formatted only here, on failure.
template <typename MakeStandard>
std::string detailsOr(std::string_view details, MakeStandard makeStandard) {
    // makeStandard is called only when no detail was given, so a caller's own text also saves the
    // number formatting.
    return details.empty() ? makeStandard() : std::string(details);
}

template <typename T>
bool isBetween(T value, T min, T max) {
    return min <= value && value <= max;  // false for NaN anywhere
}

// The overloads let the templates below format by type: whole numbers plainly, doubles with six
// decimals.
std::string numberText(int value) {
    return std::to_string(value);
}

std::string numberText(long value) {
    return std::to_string(value);
}

std::string numberText(double value) {
    return veltramlib::formatFixedSix(value);
}

// With limits 0 and 9 and a value of 12 named "row", the message reads "row must be between 0 and
// 9 inclusive but was 12".
template <typename T>
std::string rangeDetails(T min, T max, T value) {
    return " must be between " + numberText(min) + " and " + numberText(max) + " inclusive but was " +
           numberText(value);
}

template <typename T>
std::string rangeDetails2D(T x, T y, T minX, T minY, T maxX, T maxY) {
    return " must be between (" + numberText(minX) + "," + numberText(minY) + ")-(" + numberText(maxX) + "," +
           numberText(maxY) + ") inclusive but was (" + numberText(x) + "," + numberText(y) + ")";
}

template <typename T>
void checkInRange(T value, T min, T max, std::string_view caller, std::string_view valueName,
                  std::string_view details) {
    if (!isBetween(value, min, max)) {
        // The lambda captures by reference, which is enough because it runs before this call
        // returns.
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      detailsOr(details, [&] { return rangeDetails(min, max, value); }));
    }
}

template <typename T>
void checkInRange2D(T x, T y, T minX, T minY, T maxX, T maxY, std::string_view caller,
                    std::string_view xValueName, std::string_view yValueName, std::string_view details) {
    // Testing both coordinates first means a point inside the range returns before any text is
    // built.
    if (isBetween(x, minX, maxX) && isBetween(y, minY, maxY)) {
        return;
    }
    // One text for both coordinates: x is reported first, and either message shows the whole point.
    const std::string text = detailsOr(details, [&] { return rangeDetails2D(x, y, minX, minY, maxX, maxY); });
    // The finished text is passed as the detail, so checkInRange does not write its
    // one-dimensional message. If x is out of range this call throws and y is not reached.
    checkInRange(x, minX, maxX, caller, xValueName, text);
    checkInRange(y, minY, maxY, caller, yValueName, text);
}

template <typename T>
void checkNonNegative(T value, std::string_view caller, std::string_view valueName,
                      std::string_view details) {
    // Written as a negated test so that NaN, for which every comparison is false, fails the check;
    // value < 0 would let it through.
    if (!(value >= 0)) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME), detailsOr(details, [&] {
                          return " must be non-negative but was " + numberText(value);
                      }));
    }
}

template <typename T>
void checkPositive(T value, std::string_view caller, std::string_view valueName, std::string_view details) {
    // Zero is rejected here, and NaN too, by the same negated form.
    if (!(value > 0)) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      detailsOr(details, [&] { return " must be positive but was " + numberText(value); }));
    }
}

}  // namespace

void require(bool test, std::string_view caller, std::string_view details) {
    if (!test) {
        // Callers pass whole sentences here; the value name would stand glued to them, so it is left out.
        _errorMessage(caller, "", details);
    }
}

void inRange(int value, int min, int max, std::string_view caller, std::string_view valueName,
             std::string_view details) {
    checkInRange(value, min, max, caller, valueName, details);
}

void inRange(double value, double min, double max, std::string_view caller, std::string_view valueName,
             std::string_view details) {
    checkInRange(value, min, max, caller, valueName, details);
}

// The lower corner is (0, 0) and the upper limits are themselves allowed: for a grid 10 columns
// wide, maxX is 9, not 10.
void inRange2D(int x, int y, int maxX, int maxY, std::string_view caller, std::string_view xValueName,
               std::string_view yValueName, std::string_view details) {
    checkInRange2D(x, y, 0, 0, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(int x, int y, int minX, int minY, int maxX, int maxY, std::string_view caller,
               std::string_view xValueName, std::string_view yValueName, std::string_view details) {
    checkInRange2D(x, y, minX, minY, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(double x, double y, double maxX, double maxY, std::string_view caller,
               std::string_view xValueName, std::string_view yValueName, std::string_view details) {
    // The zeros are written as doubles because the template deduces one type T from all six
    // numbers; a plain 0 would be an int and would not compile.
    checkInRange2D(x, y, 0.0, 0.0, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(double x, double y, double minX, double minY, double maxX, double maxY,
               std::string_view caller, std::string_view xValueName, std::string_view yValueName,
               std::string_view details) {
    checkInRange2D(x, y, minX, minY, maxX, maxY, caller, xValueName, yValueName, details);
}

void nonEmpty(const std::string& str, std::string_view caller, std::string_view valueName,
              std::string_view details) {
    if (str.empty()) {
        // Both fallbacks are fixed literals, so orDefault is enough and no text has to be
        // formatted.
        _errorMessage(caller, orDefault(valueName, "string"), orDefault(details, " must not be empty"));
    }
}

void nonNegative(int value, std::string_view caller, std::string_view valueName, std::string_view details) {
    checkNonNegative(value, caller, valueName, details);
}

void nonNegative(long value, std::string_view caller, std::string_view valueName, std::string_view details) {
    checkNonNegative(value, caller, valueName, details);
}

void nonNegative(double value, std::string_view caller, std::string_view valueName,
                 std::string_view details) {
    checkNonNegative(value, caller, valueName, details);
}

// Two independent checks, x first. Unlike the 2D range check, the standard message shows only the
// failing coordinate, not the whole point.
void nonNegative2D(int x, int y, std::string_view caller, std::string_view xValueName,
                   std::string_view yValueName, std::string_view details) {
    nonNegative(x, caller, xValueName, details);
    nonNegative(y, caller, yValueName, details);
}

void nonNegative2D(double x, double y, std::string_view caller, std::string_view xValueName,
                   std::string_view yValueName, std::string_view details) {
    nonNegative(x, caller, xValueName, details);
    nonNegative(y, caller, yValueName, details);
}

// Taking const void* lets one function serve pointers to any object type; the pointer is compared,
// never read through.
void nonNull(const void* ptr, std::string_view caller, std::string_view valueName, std::string_view details) {
    if (ptr == nullptr) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      orDefault(details, " must be non-null"));
    }
}

void positive(int value, std::string_view caller, std::string_view valueName, std::string_view details) {
    checkPositive(value, caller, valueName, details);
}

void positive(double value, std::string_view caller, std::string_view valueName, std::string_view details) {
    checkPositive(value, caller, valueName, details);
}

void _errorMessage(std::string_view caller, std::string_view valueName, std::string_view details) {
    std::string message(caller);
    // The separator is added only between two present parts: a caller alone gives "f", a detail
    // alone gives just the detail, and "f" with "x" and " must be non-null" gives "f: x must be
    // non-null".
    if (!valueName.empty() || !details.empty()) {
        if (!message.empty()) {
            message += ": ";
        }
        message += valueName;
        // No blank is put between name and detail, so a custom detail that follows a value name
        // must bring its own leading blank.
        message += details;
    }
    // error() always throws, which is what keeps this function's [[noreturn]] promise.
    error(message);
}

}  // namespace require
