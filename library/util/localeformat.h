#pragma once
// Number-to-text conversions that never depend on the process locale: the toolkit sets the C library's
// locale from the environment, and a message must not read "0,500000" under it.

#include <string>

namespace veltramlib {

// Fixed notation with exactly six decimals, as std::to_string(double) writes in the "C" locale.
std::string formatFixedSix(double value);

}  // namespace veltramlib
