// Floods of console output that once kept the GUI thread busy for minutes. Each flood runs in a child
// process (this executable again, with only the disabled case that prints it) under a time limit, so a
// return of the fault shows as a failure instead of a test that never ends.
#include "consoletesting.h"

#include "childprocess.h"
#include "guitest.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <string>

using namespace consoletest;

namespace {

// Runs this executable again with only the named disabled case, which prints the flood and checks it.
ChildOutcome runFloodChild(const std::string& test, std::chrono::seconds limit) {
    return ChildProcess::thisTestExecutable(test).withTimeLimit(limit).run();
}

// Progress output: each update returns to the start of the line and never ends it; short updates, as a
// percentage is, make the most pieces for their size.
std::string progressUpdate(int step) {
    return "\r" + std::to_string(step % 1000) + "%";
}

// About 1 MB, 200,000 lines on screen. Past roughly 380,000 short paragraphs the toolkit's own document
// layout slows by orders of magnitude (a bare text edit does the same), so a larger flood would measure
// the toolkit, not the console.
constexpr int kProgressSteps = 200000;

}  // namespace

TEST(ConsoleFloodChild, DISABLED_CarriageReturnProgress) {
    console()->setEcho(false);
    std::string expected;
    for (int step = 0; step < kProgressSteps; step++) {
        const std::string update = progressUpdate(step);
        std::cout << update << std::flush;
        expected += update;
    }
    std::cout << "\rdone" << std::endl;
    expected += "\rdone\n";
    for (char& c : expected) {
        if (c == '\r') {
            c = '\n';
        }
    }
    // Every update is on screen, each on a line of its own. (Compared whole: a line-by-line report of
    // two texts of 150,000 lines would take more memory than the machine has.)
    // Shown a time slice at a time: until then the document holds a part of it.
    const int expectedLength = static_cast<int>(expected.size());
    ASSERT_TRUE(guitest::waitUntil(
        [expectedLength] {
            return guitest::onGui([] { return editor()->document()->characterCount() - 1; }) >=
                   expectedLength;
        },
        60000));
    const std::string shown = documentText();
    const auto mismatch = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
    EXPECT_TRUE(shown == expected) << "shown " << shown.size() << " bytes, expected " << expected.size()
                                   << "; they differ from byte " << (mismatch.first - shown.begin()) << ": \""
                                   << shown.substr(static_cast<std::size_t>(mismatch.first - shown.begin()),
                                                   40)
                                   << "\"";
}

TEST(ConsoleFlood, CarriageReturnProgressCostsNoMoreThanTheTextItShows) {
    const ChildOutcome outcome =
        runFloodChild("ConsoleFloodChild.DISABLED_CarriageReturnProgress", std::chrono::seconds(90));
    EXPECT_EQ(outcome.signal, 0) << "killed: the progress output did not get through in time";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
}
