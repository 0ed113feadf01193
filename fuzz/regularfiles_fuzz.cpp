// The careful whole-file reader on arbitrary file contents and size limits: what it reads is the file
// whole, or nothing when the file is over the limit.
#include "regularfiles.h"

#include "fuzzfiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    veltramlib::files::ReadRules rules;
    rules.sizeLimit = (data[0] << 8 | data[1]) - 1024;  // negative, zero, below and above the size
    const std::string contents(reinterpret_cast<const char*>(data + 2), size - 2);
    const TemporaryFile file(contents);
    std::string text = "unchanged";
    std::string problem;
    veltramlib::files::ReadProblem why = veltramlib::files::ReadProblem::NONE;
    const bool read = veltramlib::files::readRegularFile(file.path(), rules, text, problem, &why);
    const bool fits = static_cast<long>(contents.size()) <= rules.sizeLimit;
    if (read != fits || (read && text != contents) || (!read && (text != "unchanged" || problem.empty()))) {
        abort();
    }
    return 0;
}
