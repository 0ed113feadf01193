#include "require.h"

#include "errorexception.h"
#include "localeformat.h"

namespace require {
namespace {

const std::string DEFAULT_VALUE_NAME = "value";

const std::string& orDefault(const std::string& text, const std::string& fallback) {
    return text.empty() ? fallback : text;
}

std::string numberText(int value) {
    return std::to_string(value);
}

std::string numberText(long value) {
    return std::to_string(value);
}

std::string numberText(double value) {
    return veltramlib::formatFixedSix(value);
}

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
void checkInRange(T value, T min, T max, const std::string& caller, const std::string& valueName,
                  const std::string& details) {
    if (!(min <= value && value <= max)) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      details.empty() ? rangeDetails(min, max, value) : details);
    }
}

template <typename T>
void checkInRange2D(T x, T y, T minX, T minY, T maxX, T maxY, const std::string& caller,
                    const std::string& xValueName, const std::string& yValueName,
                    const std::string& details) {
    const std::string text = details.empty() ? rangeDetails2D(x, y, minX, minY, maxX, maxY) : details;
    checkInRange(x, minX, maxX, caller, xValueName, text);
    checkInRange(y, minY, maxY, caller, yValueName, text);
}

template <typename T>
void checkNonNegative(T value, const std::string& caller, const std::string& valueName,
                      const std::string& details) {
    if (!(value >= 0)) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      orDefault(details, " must be non-negative but was " + numberText(value)));
    }
}

template <typename T>
void checkPositive(T value, const std::string& caller, const std::string& valueName,
                   const std::string& details) {
    if (!(value > 0)) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      orDefault(details, " must be positive but was " + numberText(value)));
    }
}

}  // namespace

void require(bool test, const std::string& caller, const std::string& details) {
    if (!test) {
        // Callers pass whole sentences here; the value name would stand glued to them, so it is left out.
        _errorMessage(caller, "", details);
    }
}

void inRange(int value, int min, int max, const std::string& caller, const std::string& valueName,
             const std::string& details) {
    checkInRange(value, min, max, caller, valueName, details);
}

void inRange(double value, double min, double max, const std::string& caller, const std::string& valueName,
             const std::string& details) {
    checkInRange(value, min, max, caller, valueName, details);
}

void inRange2D(int x, int y, int maxX, int maxY, const std::string& caller, const std::string& xValueName,
               const std::string& yValueName, const std::string& details) {
    checkInRange2D(x, y, 0, 0, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(int x, int y, int minX, int minY, int maxX, int maxY, const std::string& caller,
               const std::string& xValueName, const std::string& yValueName, const std::string& details) {
    checkInRange2D(x, y, minX, minY, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(double x, double y, double maxX, double maxY, const std::string& caller,
               const std::string& xValueName, const std::string& yValueName, const std::string& details) {
    checkInRange2D(x, y, 0.0, 0.0, maxX, maxY, caller, xValueName, yValueName, details);
}

void inRange2D(double x, double y, double minX, double minY, double maxX, double maxY,
               const std::string& caller, const std::string& xValueName, const std::string& yValueName,
               const std::string& details) {
    checkInRange2D(x, y, minX, minY, maxX, maxY, caller, xValueName, yValueName, details);
}

void nonEmpty(const std::string& str, const std::string& caller, const std::string& valueName,
              const std::string& details) {
    if (str.empty()) {
        _errorMessage(caller, orDefault(valueName, "string"), orDefault(details, " must not be empty"));
    }
}

void nonNegative(int value, const std::string& caller, const std::string& valueName,
                 const std::string& details) {
    checkNonNegative(value, caller, valueName, details);
}

void nonNegative(long value, const std::string& caller, const std::string& valueName,
                 const std::string& details) {
    checkNonNegative(value, caller, valueName, details);
}

void nonNegative(double value, const std::string& caller, const std::string& valueName,
                 const std::string& details) {
    checkNonNegative(value, caller, valueName, details);
}

void nonNegative2D(int x, int y, const std::string& caller, const std::string& xValueName,
                   const std::string& yValueName, const std::string& details) {
    nonNegative(x, caller, xValueName, details);
    nonNegative(y, caller, yValueName, details);
}

void nonNegative2D(double x, double y, const std::string& caller, const std::string& xValueName,
                   const std::string& yValueName, const std::string& details) {
    nonNegative(x, caller, xValueName, details);
    nonNegative(y, caller, yValueName, details);
}

void nonNull(const void* ptr, const std::string& caller, const std::string& valueName,
             const std::string& details) {
    if (ptr == nullptr) {
        _errorMessage(caller, orDefault(valueName, DEFAULT_VALUE_NAME),
                      orDefault(details, " must be non-null"));
    }
}

void positive(int value, const std::string& caller, const std::string& valueName,
              const std::string& details) {
    checkPositive(value, caller, valueName, details);
}

void positive(double value, const std::string& caller, const std::string& valueName,
              const std::string& details) {
    checkPositive(value, caller, valueName, details);
}

void _errorMessage(const std::string& caller, const std::string& valueName, const std::string& details) {
    std::string message = caller;
    if (!valueName.empty() || !details.empty()) {
        if (!message.empty()) {
            message += ": ";
        }
        message += valueName;
        message += details;
    }
    error(message);
}

}  // namespace require
