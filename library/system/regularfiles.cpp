#include "regularfiles.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltramlib {
namespace files {

bool readRegularFile(const std::string& path, const ReadRules& rules, std::string& text, std::string& problem,
                     ReadProblem* why) {
    ReadProblem kind = ReadProblem::NONE;
    // Opening without blocking keeps a pipe under the name from stopping the open itself; the checks are
    // made on the open descriptor, never on the name, which could be swapped in between.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!rules.followLink) {
        flags |= O_NOFOLLOW;
    }
    const int fd = open(path.c_str(), flags);
    if (fd < 0) {
        kind = errno == ELOOP && !rules.followLink ? ReadProblem::LINK : ReadProblem::SYSTEM;
        problem = kind == ReadProblem::LINK ? "a link" : std::string(std::strerror(errno));
        if (why != nullptr) {
            *why = kind;
        }
        return false;
    }
    struct stat info {};
    problem.clear();
    if (fstat(fd, &info) != 0) {
        kind = ReadProblem::SYSTEM;
        problem = std::string(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        kind = ReadProblem::NOT_REGULAR;
        problem = "not a regular file";
    } else if (rules.ownerOnly && info.st_uid != getuid()) {
        kind = ReadProblem::NOT_OWNED;
        problem = "owned by another user";
    } else if (info.st_size > rules.sizeLimit) {
        kind = ReadProblem::TOO_LARGE;
        problem = "larger than " + std::to_string(rules.sizeLimit) + " bytes";
    }
    std::string content;
    if (kind == ReadProblem::NONE) {
        content.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        // The file may shrink while it is read; it cannot grow past what was allocated.
        while (done < content.size()) {
            const ssize_t count = read(fd, &content[done], content.size() - done);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                kind = ReadProblem::SYSTEM;
                problem = std::string(std::strerror(errno));
                break;
            }
            if (count == 0) {
                break;
            }
            done += static_cast<size_t>(count);
        }
        content.resize(done);
    }
    close(fd);
    if (why != nullptr) {
        *why = kind;
    }
    if (kind != ReadProblem::NONE) {
        return false;
    }
    text = std::move(content);
    return true;
}

}  // namespace files
}  // namespace veltramlib
