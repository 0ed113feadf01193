// openFileDialog in a program with a main of its own: there is no GUI thread to show a dialog on.
#include "fileutils.h"

#include "gthread.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

class OpenFileDialogWithoutAGuiThread : public TempFolderTest {};

TEST_F(OpenFileDialogWithoutAGuiThread, AnswersNothingAndLeavesTheStreamAlone) {
    // Everything below depends on this: with a GUI thread the calls could show a dialog and wait
    // for a user, so the test ends here instead.
    ASSERT_FALSE(GThread::qtGuiThreadExists());
    const std::string existing = tmp + "/words.txt";
    // The temporary stream closes at the end of the statement, so the file is complete on disk.
    // The path being valid, a missing file cannot be the reason for an empty answer.
    std::ofstream(existing) << "some words\n";
    std::ifstream input;
    std::ofstream output;
    struct Case {
        const char* name;
        std::function<std::string()> open;
    };
    // The lambdas share the same two streams by reference, so a change made by one overload is not
    // hidden by a fresh stream.
    const Case cases[] = {
        {"input", [&] { return openFileDialog(input); }},
        {"input, title", [&] { return openFileDialog(input, "Open"); }},
        {"input, title, path", [&] { return openFileDialog(input, "Open", existing); }},
        {"output", [&] { return openFileDialog(output); }},
        {"output, title", [&] { return openFileDialog(output, "Save"); }},
        {"output, title, path", [&] { return openFileDialog(output, "Save", existing); }},
        {"title, path", [&] { return openFileDialog("Open", existing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.open(), "");
        EXPECT_FALSE(input.is_open());
        EXPECT_FALSE(output.is_open());
        // An attempted open that failed would leave the stream closed but set its fail bit, which
        // only this check notices.
        EXPECT_TRUE(input.good());
        EXPECT_TRUE(output.good());
    }
}

}  // namespace
