// The library as a process sees it before start-up has recorded a GUI thread.
#include "errorexception.h"
#include "geventqueue.h"
#include "gthread.h"

#include <gtest/gtest.h>

#include <string>

// This needs a process in which no GUI thread has been recorded, so it cannot share one with tests
// that start the toolkit.
TEST(GThreadWithoutGuiThread, HandOffsAndGuiChecksFailWithGuidance) {
    struct Case {
        const char* name;
        // Both hand-off functions are static and have this signature, so one loop can check that
        // the error names the function called.
        void (*handOff)(std::function<void()>);
    };
    const Case cases[] = {{"GThread::runOnQtGuiThread", &GThread::runOnQtGuiThread},
                          {"GThread::runOnQtGuiThreadAsync", &GThread::runOnQtGuiThreadAsync}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        try {
            c.handOff([&]() { ran = true; });
            // Reached only if the hand-off returned normally, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ErrorException& ex) {
            EXPECT_EQ(ex.getMessage(),
                      std::string(c.name) +
                          ": Qt GUI thread has not been initialized properly. \n"
                          "Make sure that the file containing your main() function #includes "
                          "at least \none .h header from the Veltram library.");
        }
        EXPECT_FALSE(ran);
        // The refused job must not stay queued either, or it could run later with a dangling
        // reference to ran.
        EXPECT_TRUE(GEventQueue::instance()->isEmpty());
    }
    EXPECT_FALSE(GThread::qtGuiThreadExists());
    EXPECT_FALSE(GThread::iAmRunningOnTheQtGuiThread());
    EXPECT_THROW(GThread::ensureThatThisIsTheQtGuiThread("QtGui::startEventLoop"), ErrorException);
}
