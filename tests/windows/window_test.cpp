// End to end on the real X server: a program opens a window with widgets and shapes on its canvas, saves a
// screenshot of it, returns from its main function, and ends by itself once the window is closed.

#include "childprocess.h"
#include "realdisplayturn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The width and height a PNG file's header gives, or 0 by 0.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, header)) {
        return {0, 0};
    }
    auto bigEndian = [&header](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {bigEndian(16), bigEndian(20)};
}

}  // namespace

TEST(WindowProgram, OpensAWindowWithWidgetsOnARealDisplayAndEndsWhenItCloses) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X server";
    }
    RealDisplayTurn turn(SCREENSHOT_PATH);
    std::remove(SCREENSHOT_PATH);
    const ChildOutcome outcome = ChildProcess(WINDOW_PROGRAM)
                                     .set("QT_QPA_PLATFORM", "xcb")
                                     .set("VELTRAM_SCREENSHOT", SCREENSHOT_PATH)
                                     .set("ASAN_OPTIONS", "detect_leaks=0")
                                     .run();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("platform=xcb saved=1 size="), std::string::npos) << outcome.out;
    // The canvas shows its pixel layer (a rectangle filled in #2060c0) and its retained shapes over it (an
    // orange oval) on the screen.
    EXPECT_NE(outcome.out.find("stamped=#2060C0 retained=orange"), std::string::npos) << outcome.out;
    // Ended by the closed window, not by the exiting close operation.
    EXPECT_EQ(outcome.out.find("[Program exiting due to window close event]"), std::string::npos);
    const std::pair<int, int> size = pngSize(SCREENSHOT_PATH);
    EXPECT_GE(size.first, 420);
    EXPECT_GE(size.second, 200);
}
