#include "filesystemlayer.h"

#include "errorexception.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The system's text for the error number the failing call just left behind.
[[noreturn]] void raiseSystemError(const std::string& operation, int errorNumber) {
    error(operation + ": " + std::strerror(errorNumber));
}

// Home folder from the password database, looked up by name or, with an empty name, by the current user
// id. The re-entrant forms are used because any thread may expand a path. False when there is no entry.
bool passwordHome(const std::string& userName, std::string& home) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    while (true) {
        passwd entry{};
        passwd* found = nullptr;
        int status = userName.empty()
                         ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                         : getpwnam_r(userName.c_str(), &entry, buffer.data(), buffer.size(), &found);
        if (status == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0 || found == nullptr || found->pw_dir == nullptr) {
            return false;
        }
        home = found->pw_dir;
        return true;
    }
}

bool statMode(const std::string& path, mode_t& mode) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    mode = info.st_mode;
    return true;
}

}  // namespace

std::string filelib_expandPathname(const std::string& path) {
    if (path.empty()) {
        return "";
    }
    std::string result = path;
    if (result[0] == '~') {
        size_t userEnd = result.find_first_of("/\\", 1);
        if (userEnd == std::string::npos) {
            userEnd = result.size();
        }
        std::string userName = result.substr(1, userEnd - 1);
        std::string home;
        const char* homeVariable = userName.empty() ? std::getenv("HOME") : nullptr;
        if (homeVariable != nullptr) {
            home = homeVariable;
        } else if (!passwordHome(userName, home)) {
            // Also for "~" alone when HOME is unset and the current user has no entry: there is no home
            // folder to put in its place, and using the text unchanged would name a folder called "~".
            error("expandPathname: No such user");
        }
        result = home + result.substr(userEnd);
    }
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

void filelib_createDirectory(const std::string& path) {
    std::string directory = path;
    if (!directory.empty() && directory.back() == '/') {
        directory.erase(directory.size() - 1);
    }
    if (mkdir(directory.c_str(), 0777) == 0) {
        return;
    }
    int errorNumber = errno;
    mode_t mode = 0;
    if (errorNumber == EEXIST && statMode(directory, mode) && S_ISDIR(mode)) {
        return;
    }
    raiseSystemError("createDirectory", errorNumber);
}

void filelib_deleteFile(const std::string& path) {
    std::remove(path.c_str());
}

bool filelib_fileExists(const std::string& path) {
    mode_t mode = 0;
    return statMode(path, mode);
}

bool filelib_isFile(const std::string& path) {
    mode_t mode = 0;
    return statMode(path, mode) && S_ISREG(mode);
}

bool filelib_isDirectory(const std::string& path) {
    mode_t mode = 0;
    return statMode(path, mode) && S_ISDIR(mode);
}

bool filelib_isSymbolicLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string filelib_getAbsolutePath(const std::string& path) {
    // realpath leaves its buffer undefined on failure, so its text is used only after a success.
    char buffer[PATH_MAX + 1] = {};
    if (realpath(path.c_str(), buffer) == nullptr) {
        return "";
    }
    return buffer;
}

std::string filelib_getCurrentDirectory() {
    char buffer[4096] = {};
    if (getcwd(buffer, sizeof(buffer) - 1) == nullptr) {
        raiseSystemError("getCurrentDirectory", errno);
    }
    return buffer;
}

void filelib_setCurrentDirectory(const std::string& path) {
    if (chdir(path.c_str()) != 0) {
        raiseSystemError("setCurrentDirectory", errno);
    }
}

std::string filelib_getTempDirectory() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char* value = std::getenv(name)) {
            return value;
        }
    }
    return "/tmp";
}

std::string filelib_getDirectoryPathSeparator() {
    return "/";
}

std::string filelib_getSearchPathSeparator() {
    return ":";
}

void filelib_listDirectory(const std::string& path, Vector<std::string>& list) {
    DIR* directory = opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) {
        error("listDirectory: Can't open \"" + path + "\"");
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    list.clear();
    for (const std::string& name : names) {
        list.add(name);
    }
}

}  // namespace platform
