// The console's switch. This executable, like every test, includes no console.h, so only a library source
// that includes it could switch the console on.
#include "gconsolewindow.h"

#include <gtest/gtest.h>

TEST(Console, StaysOffWhenOnlyTheLibraryIsLinked) {
    EXPECT_FALSE(getConsoleEnabled());
}

TEST(Console, ShutdownAddsEachReasonToTheTitleOnce) {
    setConsoleEnabled(true);
    veltramlib::shutdownConsoleWindow("Completed");
    veltramlib::shutdownConsoleWindow("Completed");
    shutdownConsole();
    EXPECT_EQ(veltramlib::getConsoleTitle(), " [Completed] [Shutdown]");
    EXPECT_TRUE(getConsoleWindow()->isShutdown());
    setConsoleEnabled(false);
}
