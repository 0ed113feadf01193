/*
 * Writes a double through a private stream in the classic locale, so 0.5 always gives "0.500000".
 */
#include "localeformat.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace veltramlib {

std::string formatFixedSix(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(6) << value;
    return out.str();
}

}  // namespace veltramlib
