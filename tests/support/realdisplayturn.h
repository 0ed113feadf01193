#pragma once
// The end-to-end tests on the real X server take turns. Run side by side (CTest runs tests in parallel,
// all on the one display the test command provides), one test's windows would cover another's on the
// screen its screenshots are taken from, a search by window title could find the other test's window, and
// keys typed into the focused window could reach the wrong program. Each such test holds a turn for its
// whole run: an exclusive lock on a file in the build folder, which the lock's end releases.
//
//   RealDisplayTurn turn(SCREENSHOT_PATH);  // any path in the build's tests folder

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class RealDisplayTurn {
public:
    // The lock file lies in the folder of the given path.
    explicit RealDisplayTurn(const std::string& pathInBuildFolder) {
        const std::string path =
            pathInBuildFolder.substr(0, pathInBuildFolder.rfind('/') + 1) + "real-display.lock";
        _fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(_fd, 0) << path;
        if (_fd >= 0) {
            EXPECT_EQ(flock(_fd, LOCK_EX), 0);
        }
    }
    ~RealDisplayTurn() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    RealDisplayTurn(const RealDisplayTurn&) = delete;
    RealDisplayTurn& operator=(const RealDisplayTurn&) = delete;

private:
    int _fd = -1;
};
