#include "guitest.h"
#include "qtgui.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What the toolkit's message handler writes to standard error while the closure runs on the GUI thread.
std::string captureStandardError(const std::function<void()>& action) {
    char path[] = "/tmp/veltram-stderr-XXXXXX";
    const int file = mkstemp(path);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file, 2);
    guitest::onGui(action);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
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
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
}

TEST(QtGui, ToolkitMessagesUseTheFiveLineForm) {
    const std::vector<std::string> lines = linesOf(captureStandardError([]() { qWarning("something odd"); }));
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
