#pragma once
// Reading a whole file the user or the program named without letting the name lead somewhere that never
// ends: a pipe that blocks, a device with no end, a file that grows without limit, a link planted where a
// private file was expected.

#include <string>

namespace veltramlib {
namespace files {

struct ReadRules {
    long sizeLimit = 16L * 1024 * 1024;
    bool ownerOnly = false;  // only a file this user owns
    bool followLink = true;  // false: a link at the name is refused
};

// Why a file was not read, for callers that word the reason their own way.
enum class ReadProblem { NONE, SYSTEM, NOT_REGULAR, TOO_LARGE, LINK, NOT_OWNED };

// The whole text of a regular file, checked through the descriptor that reads it (so the name cannot be
// swapped for a pipe or a device between the check and the read). False with the reason in problem
// ("not a regular file", "larger than N bytes", "a link", "owned by another user", the system's text)
// when the file is not read; text is then unchanged. The kind of problem goes to why when it is given.
bool readRegularFile(const std::string& path, const ReadRules& rules, std::string& text, std::string& problem,
                     ReadProblem* why = nullptr);

}  // namespace files
}  // namespace veltramlib
