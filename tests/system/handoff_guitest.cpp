/*
 * Checks that a GUI-thread lambda's result gets back to the caller.
 */
#include "guitest.h"

#include <gtest/gtest.h>

TEST(Handoff, Smoke) {
    int x = guitest::onGui([] { return 3; });
    EXPECT_EQ(x, 3);
}
