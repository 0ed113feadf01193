#pragma once
// The bound checks the ranged widgets (slider, scroll bar) share, each raising through require with the
// caller's name.

#include <string>

#include "require.h"

namespace rangechecks {

// "min (<min>) cannot be greater than max (<max>)".
inline void requireMinNotAboveMax(int min, int max, const std::string& caller) {
    require::require(
        min <= max, caller,
        "min (" + std::to_string(min) + ") cannot be greater than max (" + std::to_string(max) + ")");
}

// "max (<max>) cannot be less than min (<min>)", for a new maximum against the current minimum.
inline void requireMaxNotBelowMin(int max, int min, const std::string& caller) {
    require::require(
        max >= min, caller,
        "max (" + std::to_string(max) + ") cannot be less than min (" + std::to_string(min) + ")");
}

// A whole state: min <= max first (raised as requireMinNotAboveMax does), then min <= value <= max (raised
// by require::inRange with the value name "value").
inline void requireState(int value, int min, int max, const std::string& caller) {
    requireMinNotAboveMax(min, max, caller);
    require::inRange(value, min, max, caller, "value");
}

}  // namespace rangechecks
