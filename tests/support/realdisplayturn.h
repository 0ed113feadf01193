#pragma once
// The end-to-end tests on the real X server take turns. Run side by side (CTest runs tests in parallel,
// all on the one display the test command provides), one test's windows would cover another's on the
// screen its screenshots are taken from, a search by window title could find the other test's window, and
// keys typed into the focused window could reach the wrong program. Each such test holds a turn for its
// whole run: exclusive locks, which the turn's end releases, on a file in the build folder (the tests of
// one build write their screenshots there, whichever display they run on) and on a file named after the
// display (the tests of another build folder, or of a second test command, may share the X server).
//
//   RealDisplayTurn turn(SCREENSHOT_PATH);  // any path in the build's tests folder

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

class RealDisplayTurn {
public:
    // The build folder's lock lies in the folder of the given path.
    explicit RealDisplayTurn(const std::string& pathInBuildFolder) {
        // Always the build folder's first, then the display's, so that no two turns wait for each other.
        _folderLock =
            takeLock(pathInBuildFolder.substr(0, pathInBuildFolder.rfind('/') + 1) + "real-display.lock");
        _displayLock = takeLock(displayLockPath());
    }
    ~RealDisplayTurn() {
        for (int fd : {_displayLock, _folderLock}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    RealDisplayTurn(const RealDisplayTurn&) = delete;
    RealDisplayTurn& operator=(const RealDisplayTurn&) = delete;

private:
    static int takeLock(const std::string& path) {
        // Never through a link: the display's lock file has a name anyone on the machine can foresee.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        EXPECT_GE(fd, 0) << path;
        if (fd >= 0) {
            EXPECT_EQ(flock(fd, LOCK_EX), 0) << path;
        }
        return fd;
    }

    // In /tmp itself, beside the X server's own sockets: a test points TMPDIR at a folder of its own. The
    // screen number is left out (":1.0" is the server of ":1"), and the user's id is in the name, since the
    // file is made for its user only.
    static std::string displayLockPath() {
        const char* variable = std::getenv("DISPLAY");
        std::string display = variable != nullptr ? variable : "";
        const size_t colon = display.rfind(':');
        const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
        if (dot != std::string::npos) {
            display.erase(dot);
        }
        for (char& c : display) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                c = '_';
            }
        }
        return "/tmp/veltram-real-display-" + std::to_string(getuid()) + "-" + display + ".lock";
    }

    int _folderLock = -1;
    int _displayLock = -1;
};
