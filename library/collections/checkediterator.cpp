/*
 * Builds the messages for misused or stale iterators and hands them to error().
 */
#include "checkediterator.h"

#include "errorexception.h"

namespace veltramlib {
namespace collections {

void raiseIteratorError(const char* message) {
    error(message);
}

void raiseModificationError(const std::string& operation) {
    std::string message = operation;
    // Iterator checks pass an empty operation, so their message starts without a stray colon.
    if (!message.empty()) {
        message += ": ";
    }
    message +=
        "A collection was modified during iteration, which invalidates operation.\n"
        "Do not modify a collection within a for-each loop!";
    error(message);
}

}  // namespace collections
}  // namespace veltramlib
