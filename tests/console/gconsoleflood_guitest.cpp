// Floods of console output that once kept the GUI thread busy for minutes. Each flood runs in a child
// process (this executable again, with only the disabled case that prints it) under a time limit, so a
// return of the fault shows as a failure instead of a test that never ends.
#include "consoletesting.h"

#include "childprocess.h"
#include "guitest.h"

#include <QFontMetricsF>
#include <QScrollBar>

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

// The toolkit's layout keeps no pages and marks that with a page height of 8,388,607 pixels; a flood of
// short lines that goes in a large batch at a time across that height can make the layout run forever.
// Enough updates for their lines to pass it by a good part of a million pixels, whatever the font's height.
int progressStepsPastTheLayoutMark() {
    const double lineHeight = guitest::onGui([] { return QFontMetricsF(editor()->font()).lineSpacing(); });
    return static_cast<int>(9200000 / lineHeight);
}

// The updates as they show: each carriage return a line end.
std::string shownForm(std::string printed) {
    for (char& c : printed) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return printed;
}

// Every update is on screen, each on a line of its own, and the view is at the end. (Compared whole: a
// line-by-line report of two texts of 400,000 lines would take more memory than the machine has.)
void expectShown(const std::string& expected) {
    // Shown a time slice at a time: until then the document holds a part of it.
    const int expectedLength = static_cast<int>(expected.size());
    ASSERT_TRUE(guitest::waitUntil(
        [expectedLength] {
            return guitest::onGui([] { return editor()->document()->characterCount() - 1; }) >=
                   expectedLength;
        },
        80000));
    const std::string shown = documentText();
    const auto mismatch = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
    EXPECT_TRUE(shown == expected) << "shown " << shown.size() << " bytes, expected " << expected.size()
                                   << "; they differ from byte " << (mismatch.first - shown.begin()) << ": \""
                                   << shown.substr(static_cast<std::size_t>(mismatch.first - shown.begin()),
                                                   40)
                                   << "\"";
    EXPECT_TRUE(guitest::onGui([] {
        const QScrollBar* bar = editor()->verticalScrollBar();
        return bar->value() == bar->maximum();
    }));
}

}  // namespace

// Each update a write of its own through the standard output, as a program prints its progress.
TEST(ConsoleFloodChild, DISABLED_CarriageReturnProgressUpdateByUpdate) {
    console()->setEcho(false);
    const int steps = progressStepsPastTheLayoutMark();
    std::string printed;
    for (int step = 0; step < steps; step++) {
        const std::string update = progressUpdate(step);
        std::cout << update << std::flush;
        printed += update;
    }
    std::cout << "\rdone" << std::endl;
    printed += "\rdone\n";
    expectShown(shownForm(printed));
}

// All the updates in one print: one piece, shown in one batch.
TEST(ConsoleFloodChild, DISABLED_CarriageReturnProgressInOnePrint) {
    console()->setEcho(false);
    const int steps = progressStepsPastTheLayoutMark();
    std::string printed;
    for (int step = 0; step < steps; step++) {
        printed += progressUpdate(step);
    }
    printed += "\rdone\n";
    console()->print(printed);
    expectShown(shownForm(printed));
}

// One child a case, each under the harness's own time limit.
class ConsoleFlood : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleFlood, CarriageReturnProgressCostsNoMoreThanTheTextItShows) {
    const ChildOutcome outcome =
        runFloodChild(std::string("ConsoleFloodChild.DISABLED_CarriageReturnProgress") + GetParam(),
                      std::chrono::seconds(90));
    EXPECT_EQ(outcome.signal, 0) << "killed: the progress output did not get through in time";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConsoleFlood, ::testing::Values("UpdateByUpdate", "InOnePrint"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });
