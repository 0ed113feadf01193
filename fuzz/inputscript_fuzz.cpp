// Input scripts on arbitrary file contents: loaded or refused, never more lines than the file has.
#include "consoleinputqueue.h"

#include <algorithm>
#include "fuzzfiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const TemporaryFile file(contents);
    const InputScript script = readInputScript(file.path());
    const long lineEnds = static_cast<long>(std::count(contents.begin(), contents.end(), '\n'));
    if (script.status == InputScript::LOADED && script.lines.size() > lineEnds + 1) {
        abort();
    }
    if (script.status == InputScript::REFUSED && script.problem.empty()) {
        abort();
    }
    return 0;
}
