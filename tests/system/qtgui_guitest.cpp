/*
 * Exercises the process-wide GUI object from the test body's thread, which is not the GUI thread,
 * and passes closures to guitest::onGui where a call has to run on that thread. Because the tests
 * share one running toolkit, they check that repeated or misplaced calls leave it as it was.
 * Ending the process cannot be tested in place, so that case starts this executable again as a
 * child and judges its exit code and output. Toolkit messages are caught by pointing descriptor 2
 * at a temporary file, then compared line by line.
 */
#include "childprocess.h"
#include "errormessage.h"
#include "guitest.h"
#include "osthreadname.h"
#include "qtgui.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>

namespace {

// What the toolkit's message handler writes to standard error while the closure runs on the GUI thread.
std::string captureStandardError(const std::function<void()>& action) {
    // mkstemp writes the final name over the X's, so this must be a writable array; it later
    // serves to read and remove the file.
    char path[] = "/tmp/veltram-stderr-XXXXXX";
    const int file = mkstemp(path);
    // Text buffered earlier must leave for the old destination before the descriptor changes. The
    // flush after the action likewise puts its text into the file before descriptor 2 is restored.
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file, 2);
    guitest::onGui(action);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    // A separate open reads from the start of the file, whereas the descriptor used for writing
    // stood at its end.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, so "a\nb\n" gives two lines with no empty third, and an empty
    // text gives none.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs this executable again with only the named (disabled) test, the environment variable set.
ChildOutcome runThisExecutable(const std::string& test, const std::string& name, const std::string& value) {
    return ChildProcess::thisTestExecutable(test).set(name, value).run();
}

}  // namespace

TEST(QtGui, InitializeAgainFromAnyThreadChangesNothing) {
    QtGui* gui = QtGui::instance();
    QVTLApplication* app = gui->getApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), app);
    gui->initializeQt();
    guitest::onGui([gui]() { gui->initializeQt(); });
    EXPECT_EQ(gui->getApplication(), app);
    EXPECT_EQ(QtGui::instance(), gui);
    EXPECT_FALSE(gui->getApplicationDisplayName().empty());
    EXPECT_GE(gui->getArgc(), 1);
    EXPECT_NE(gui->getArgv(), nullptr);
}

TEST(QtGui, NumbersStayInTheCLocale) {
    // A null locale only queries the current setting. In a locale with a decimal comma the number
    // below would print as "1,50".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
}

TEST(QtGui, ToolkitMessagesUseTheFiveLineForm) {
    const std::vector<std::string> lines = linesOf(captureStandardError([]() { qWarning("something odd"); }));
    // Stops here if lines are missing, since the indexes below would run past the vector. Five
    // lines mean the four fixed ones and at least one stack entry.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Qt internal warning: something odd");
    EXPECT_EQ(lines[1], "  - pid: " + std::to_string(getpid()));
    EXPECT_EQ(lines[2].rfind("  - thread: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "  - stack:");
    for (size_t i = 4; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].rfind("      ", 0), 0u) << lines[i];
        EXPECT_GT(lines[i].size(), 6u);
    }
}

TEST(QtGui, EventLoopStartsOnlyOnTheGuiThread) {
    QtGui* gui = QtGui::instance();
    EXPECT_EQ(messageOf([gui]() { gui->startEventLoop(false); }),
              "QtGui::startEventLoop: Qt GUI system must be initialized from the application's main thread.");
    // Shared by the refused call and the accepted one; it must still be false at the end, as
    // neither may run the function it is given.
    bool ran = false;
    EXPECT_EQ(
        messageOf([&]() {
            gui->startBackgroundEventLoop([&]() {
                ran = true;
                return 0;
            });
        }),
        "QtGui::startBackgroundEventLoop: Qt GUI system must be initialized from the application's main "
        "thread.");

    // With the program thread running, the GUI thread only gets its name (cut to Linux's 15 bytes).
    GThread* student = GThread::getStudentThread();
    const std::string guiName = guitest::onGui([&]() {
        gui->startBackgroundEventLoop([&]() {
            ran = true;
            return 0;
        });
        return osThreadName();
    });
    EXPECT_EQ(guiName, "Qt GUI Event Lo");
    EXPECT_EQ(GThread::getStudentThread(), student);
    EXPECT_FALSE(ran);
}

// Run only as a child of ExitGraphicsEndsTheProcess.
TEST(QtGuiExitScenario, DISABLED_ExitGraphics) {
    const char* code = getenv("VELTRAM_EXIT_CODE");
    ASSERT_NE(code, nullptr);
    std::cout << "before" << std::endl;
    QtGui::instance()->exitGraphics(std::atoi(code));
    ADD_FAILURE() << "exitGraphics returned";
}

TEST(QtGui, ExitGraphicsEndsTheProcess) {
    const ChildOutcome closed = runThisExecutable("QtGuiExitScenario.*", "VELTRAM_EXIT_CODE", "106");
    EXPECT_EQ(closed.exitCode, 0);
    // Searched for rather than compared whole, because the test framework's own lines are in the
    // child's output too.
    EXPECT_NE(closed.out.find("before\n\n\n[Program exiting due to window close event]\n"), std::string::npos)
        << closed.out;

    // Unlike 106, which ends as 0 with a notice, 5 comes through unchanged and without one.
    const ChildOutcome five = runThisExecutable("QtGuiExitScenario.*", "VELTRAM_EXIT_CODE", "5");
    EXPECT_EQ(five.exitCode, 5);
    EXPECT_EQ(five.out.find("Program exiting"), std::string::npos);
    EXPECT_NE(five.out.find("before\n"), std::string::npos);
}
