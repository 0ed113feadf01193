/*
 * Turns a failed index check into an error whose text names the operation, the offending index and
 * the range that was allowed.
 */
#include "vector.h"

#include <string>

namespace veltramlib {
namespace collections {

void raiseVectorIndexError(long long index, int min, int max, bool empty, const char* operation) {
    std::string message = std::string("Vector::") + operation + ": index of " + std::to_string(index) +
                          " is outside of valid range ";
    if (empty) {
        message += " (empty vector)";
    } else {
        message += "[";
        // One valid index prints as [0], not [0..0]; min above max leaves the brackets empty.
        if (min < max) {
            message += std::to_string(min) + ".." + std::to_string(max);
        } else if (min == max) {
            message += std::to_string(min);
        }
        message += "]";
    }
    error(message);
}

}  // namespace collections
}  // namespace veltramlib
