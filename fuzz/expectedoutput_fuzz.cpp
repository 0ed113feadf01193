// Comparing an expected-output file with a program's output on arbitrary texts: the first byte gives the
// flags, the rest is split at the first NUL into the expected text and the actual one. A text compared
// with itself passes.
#include "diff.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int flags = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string expected = rest.substr(0, split);
    const std::string actual = split == std::string::npos ? "" : rest.substr(split + 1);
    diff::diff(expected, actual, flags);
    diff::diffPass(expected, actual, flags);
    if (!diff::diffPass(expected, expected, flags)) {
        abort();
    }
    return 0;
}
