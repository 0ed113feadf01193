/*
 * Checks the system classification and the version texts of the library. The classifiers and
 * buildTimestamp take their input as arguments, so made-up systems and dates can be tried on one
 * machine. The OS functions and the about text instead depend on the real machine, the build and
 * the environment, so there the checks cover the answer for Linux or the layout around changing
 * parts.
 */
#include "osinfo.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace veltramlib::osinfo;

TEST(OS, ClassifiesKernelAndProductTypes) {
    struct Case {
        const char* kernel;
        const char* product;
        bool mac, linux, windows;
    };
    // The three answers are independent and not a choice of one: a "linux" kernel with product
    // "ios" counts as both Linux and Mac, and "freebsd" as none of them. Letter case does not
    // matter.
    const Case cases[] = {
        {"darwin", "macos", true, false, false},
        {"Darwin", "", true, false, false},
        {"linux", "ios", true, true, false},  // the product type alone makes it a Mac
        {"xnu", "osx", true, false, false},
        {"Linux", "debian", false, true, false},
        {"LINUX", "", false, true, false},
        {"xnu", "linuxmint", false, false, false},  // the Linux test is equality, not containment
        {"", "Linux", false, true, false},
        {"winnt", "windows", false, false, true},
        {"Windows NT", "", false, false, true},
        {"freebsd", "freebsd", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kernel) + " / " + c.product);
        EXPECT_EQ(isMacSystem(c.kernel, c.product), c.mac);
        EXPECT_EQ(isLinuxSystem(c.kernel, c.product), c.linux);
        EXPECT_EQ(isWindowsSystem(c.kernel, c.product), c.windows);
    }
}

TEST(OS, AnswersForThisMachine) {
    // These expectations hold only when the tests run on Linux.
    EXPECT_TRUE(OS::isLinux());
    EXPECT_FALSE(OS::isMac());
    EXPECT_FALSE(OS::isWindows());
    EXPECT_FALSE(OS::getName().empty());
}

TEST(Version, BuildTimestampHasTheWeekdayAndTheYearLast) {
    struct Case {
        const char* date;
        const char* time;
        const char* want;
    };
    // The inputs have the form of the compiler's __DATE__ and __TIME__, which pad a one-digit day
    // with a space, and that padding is kept. The weekday is not in the input and has to be worked
    // out from the date.
    const Case cases[] = {
        {"Jun 17 2021", "22:53:10", "Thu Jun 17 22:53:10 2021"},
        {"Dec  1 2026", "08:00:00", "Tue Dec  1 08:00:00 2026"},
        {"Feb 29 2000", "00:00:01", "Tue Feb 29 00:00:01 2000"},
        {"Jan  1 2024", "12:34:56", "Mon Jan  1 12:34:56 2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buildTimestamp(c.date, c.time), c.want);
    }
}

TEST(Version, AboutTextFollowsItsLayoutAndEscapesTheInstallPath) {
    EXPECT_EQ(version::getLibraryVersion(), "2020.1");
    ScopedEnvironment environment;
    // The data folder is part of the install path shown, so its ampersand and angle brackets must
    // come out escaped in the text.
    environment.set("XDG_DATA_HOME", "/tmp/a&b<c>");
    const std::string text = version::getLibraryInfoPanelMessage();

    // The fixed pieces in their order, with the build time between the first two.
    const std::string opening = "<html><p>Veltram Library version 2020.1<br><br><small>Build on ";
    ASSERT_EQ(text.compare(0, opening.size(), opening), 0) << text;
    // A build time such as "Thu Jun 17 22:53:10 2021" is 24 characters long, with spaces at 3, 7,
    // 10 and 19 and colons at 13 and 16. Only these positions are checked, since the time itself
    // changes with each build.
    const std::string buildTime = text.substr(opening.size(), 24);
    for (std::size_t at : {3, 7, 10, 19}) {
        EXPECT_EQ(buildTime[at], ' ') << buildTime;
    }
    EXPECT_EQ(buildTime[13], ':') << buildTime;
    EXPECT_EQ(buildTime[16], ':') << buildTime;
    const std::size_t installed = text.find("<br>Installed into /tmp/a&amp;b&lt;c&gt;/dx417<br><br>");
    // The test stops here on failure because the search for the credit lines starts from this
    // position.
    ASSERT_NE(installed, std::string::npos) << text;
    EXPECT_NE(text.find(" by ", opening.size()), std::string::npos);
    // The 8 is the length of the double line break that is searched for, so the text must go on
    // after it.
    EXPECT_GT(text.size(), text.find("<br><br>", installed) + 8) << "credit lines follow";
    EXPECT_EQ(text.find("</"), std::string::npos) << "no closing tags";
}
