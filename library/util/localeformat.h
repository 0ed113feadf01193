#pragma once
// Number-to-text conversions that never depend on the process locale: the toolkit sets the C library's
// locale from the environment, and a message must not read "0,500000" under it.

#include <locale>
#include <sstream>
#include <string>

namespace veltramlib {

// What `out << value` writes on a stream of the "C" locale (the default stream format).
template <typename T>
std::string formatClassic(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// Fixed notation with exactly six decimals, as std::to_string(double) writes in the "C" locale.
std::string formatFixedSix(double value);

}  // namespace veltramlib
