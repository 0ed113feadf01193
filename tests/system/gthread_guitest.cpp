/*
 * Exercises the thread layer in a live program: the test bodies execute on the student thread, and
 * guitest::onGui carries a lambda over to the Qt GUI thread so that both sides of an identity
 * check can be seen. Helper threads come from the GThread launch functions or are built directly
 * as GThreadQt and GThreadStd objects, and they report back through captured locals. Such a local
 * is read after the thread has been waited for, or is atomic when both threads use it at once. A
 * body that spins on a release flag must be released before a join without a limit.
 */
#include "errorexception.h"
#include "errormessage.h"
#include "gthread.h"
#include "guitest.h"
#include "libraryentry.h"
#include "osthreadname.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The cast drops the fraction, so 150.9 ms counts as 150. The steady clock is not moved by changes
// to the system time.
long elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
        .count();
}

}  // namespace

TEST(GThreadIdentity, ProgramAndGuiThreads) {
    GThread* here = GThread::getCurrentThread();
    EXPECT_EQ(GThread::getCurrentThread(), here);
    // The object for the current thread is not the one recorded as the student thread, although
    // this code runs on that thread. Comparing the two pointers therefore says nothing about the
    // role; iAmRunningOnTheStudentThread does.
    EXPECT_NE(here, GThread::getStudentThread());
    EXPECT_TRUE(GThread::studentThreadExists());
    EXPECT_TRUE(GThread::iAmRunningOnTheStudentThread());
    EXPECT_FALSE(GThread::iAmRunningOnTheQtGuiThread());
    EXPECT_EQ(GThread::getStudentThread()->name(), "Student main()");
    EXPECT_EQ(osThreadName(), "Student main()");
    EXPECT_TRUE(GThread::getStudentThread()->isRunning());

    guitest::onGui([]() {
        EXPECT_EQ(GThread::getCurrentThread(), GThread::getQtGuiThread());
        EXPECT_TRUE(GThread::iAmRunningOnTheQtGuiThread());
        EXPECT_FALSE(GThread::iAmRunningOnTheStudentThread());
        EXPECT_NO_THROW(GThread::ensureThatThisIsTheQtGuiThread("GWindow::setTitle"));
    });
    EXPECT_EQ(GThread::getQtGuiThread()->name(), "Qt GUI Thread");

    // Second calls change nothing.
    GThread* gui = GThread::getQtGuiThread();
    GThread* student = GThread::getStudentThread();
    // One repeat comes from the GUI thread and the next from the student thread. If either moved
    // the record, the pointer comparison or the role check below would fail.
    guitest::onGui([]() { GThread::setGuiThread(); });
    GThread::setGuiThread();
    bool secondRan = false;
    // A student thread exists already, so this lambda has to be dropped. Its flag is a local
    // captured by reference, which a late run would write after the test had returned.
    GThread::startStudentThread([&]() {
        secondRan = true;
        return 0;
    });
    EXPECT_EQ(GThread::getQtGuiThread(), gui);
    EXPECT_EQ(GThread::getStudentThread(), student);
    EXPECT_FALSE(GThread::iAmRunningOnTheQtGuiThread());
    EXPECT_FALSE(secondRan);
}

TEST(GThreadIdentity, OtherThreadsGetAnObjectOfTheirOwn) {
    GThread* program = GThread::getCurrentThread();
    // Starting from null pointers lets the check below show that the lambda ran. The join orders
    // the thread's writes before the reads here.
    GThread* seen[2] = {};
    std::thread other([&]() {
        seen[0] = GThread::getCurrentThread();
        seen[1] = GThread::getCurrentThread();
    });
    other.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0], program);
}

TEST(GThreadIdentity, GuiThreadCheckNamesTheOperation) {
    // The caller is the student thread, so the check throws, and the operation's name goes in
    // front of the message with a colon.
    EXPECT_EQ(messageOf([]() { GThread::ensureThatThisIsTheQtGuiThread("GWindow::setTitle"); }),
              "GWindow::setTitle: Qt GUI system must be initialized from the application's main thread.");
    EXPECT_EQ(messageOf([]() { GThread::ensureThatThisIsTheQtGuiThread(""); }),
              "Qt GUI system must be initialized from the application's main thread.");
}

TEST(GThreadNew, RunInNewThreadWaitsAndNamesTheThread) {
    std::string osName;
    std::string libraryName;
    bool onOtherThread = false;
    // The three locals are plain variables without a lock, which works because the call returns
    // only after the body has ended.
    GThread::runInNewThread(
        [&]() {
            // The delay gives a call that failed to wait time to return first, and the names would
            // then still be empty below.
            GThread::getCurrentThread()->sleep(30);
            osName = osThreadName();
            libraryName = GThread::getCurrentThread()->name();
            onOtherThread =
                !GThread::iAmRunningOnTheStudentThread() && !GThread::iAmRunningOnTheQtGuiThread();
        },
        "Compare Output and more");
    // Linux keeps 15 bytes of a thread's name; the library's object keeps all of it.
    EXPECT_EQ(osName, "Compare Output ");
    EXPECT_EQ(libraryName, "Compare Output and more");
    EXPECT_TRUE(onOtherThread);
}

TEST(GThreadNew, AsyncThreadsAndResults) {
    std::atomic<bool> release{false};
    GThread* thread = GThread::runInNewThreadAsync(
        [&]() {
            while (!release) {
                GThread::getCurrentThread()->sleep(1);
            }
        },
        "helper");
    // No polling is needed after runInNewThreadAsync: the thread already counts as running when
    // the call returns.
    EXPECT_TRUE(thread->isRunning());
    EXPECT_EQ(thread->name(), "helper");
    // The two limited waits answer in opposite senses: join gives false when the time runs out,
    // while GThread::wait gives true. Once the thread has ended, join(0) gives true and wait gives
    // false.
    EXPECT_FALSE(thread->join(20));
    EXPECT_TRUE(GThread::wait(thread, 25));  // time ran out
    release = true;
    thread->join();
    EXPECT_FALSE(thread->isRunning());
    EXPECT_TRUE(thread->join(0));
    EXPECT_FALSE(GThread::wait(thread, 0));
    // A body without a return value leaves the result at 0.
    EXPECT_EQ(thread->getResult(), 0);
    // The caller owns the object that runInNewThreadAsync returns and deletes it once done.
    delete thread;

    // Spelling out std::function with an int result selects the constructor that keeps the body's
    // return value. Until the body has run, getResult gives 0.
    GThreadQt qt(std::function<int()>([]() { return 42; }), "answer");
    GThreadStd std(std::function<int()>([]() { return 42; }), "answer");
    EXPECT_EQ(qt.getResult(), 0);
    qt.start();
    std.start();
    // join straight after start still waits for the body, even before the running flag is set.
    qt.join();
    std.join();
    EXPECT_EQ(qt.getResult(), 42);
    EXPECT_EQ(std.getResult(), 42);
    EXPECT_FALSE(std.isRunning());
}

TEST(GThreadNew, DestroyingARunningToolkitThreadObjectWaitsForIt) {
    std::atomic<bool> finished{false};
    GThread* thread = GThread::runInNewThreadAsync([&]() {
        // The thread's own code uses its object while the owner destroys it.
        GThread::getCurrentThread()->sleep(30);
        GThread::getCurrentThread()->yield();
        finished = true;
    });
    // There is no join before this, so the destructor has to do the waiting. The body uses both
    // its thread object and the captured flag, and either would be gone if delete returned early.
    delete thread;
    EXPECT_TRUE(finished);
}

TEST(GThreadStd, JoinWithTimeLimitPriorityAndStop) {
    std::atomic<bool> release{false};
    GThreadStd thread(
        [&]() {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        },
        "spinner");
    thread.start();
    // After a plain start the running flag may not be set yet, so it is polled before the checks
    // that rely on it.
    ASSERT_TRUE(guitest::waitUntil([&]() { return thread.isRunning(); }));
    EXPECT_EQ(thread.priority(), 3);
    // For a GThreadStd, setPriority and stop have no effect: the priority still reads 3 and the
    // body goes on spinning.
    thread.setPriority(6);
    thread.stop();
    EXPECT_EQ(thread.priority(), 3);
    EXPECT_TRUE(thread.isRunning());

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread.join(0));
    // Returns without waiting for the thread (which spins until released); the bound is loose so that a
    // loaded machine running the sanitizer build cannot make it fail.
    EXPECT_LT(elapsedMs(start), 1000);
    start = std::chrono::steady_clock::now();
    // The limit is checked between whole polls: after 50 and 100 ms there is still time left, and
    // the third poll ends at 150 ms. That is why the lower bound is above the 120 asked for.
    EXPECT_FALSE(thread.join(120));  // three polls of 50 ms
    EXPECT_GE(elapsedMs(start), 150);
    // A negative limit is refused with an error even while the thread is running, instead of being
    // taken as no limit.
    EXPECT_EQ(messageOf([&]() { thread.join(-1); }), "GThread::join: ms must be non-negative but was -1");
    release = true;
    thread.join();
    EXPECT_TRUE(thread.join(10));
}

TEST(GThreadQt, PriorityWithinTheToolkitsRange) {
    std::atomic<bool> release{false};
    GThreadQt thread([&]() {
        while (!release) {
            QThread::msleep(1);
        }
    });
    thread.setPriority(9);  // out of range: normal
    EXPECT_EQ(thread.priority(), QThread::NormalPriority);
    // A priority set before start is stored and still holds once the thread runs.
    thread.setPriority(QThread::LowPriority);
    thread.start();
    EXPECT_EQ(thread.priority(), QThread::LowPriority);
    thread.setPriority(QThread::HighPriority);
    EXPECT_EQ(thread.priority(), QThread::HighPriority);
    thread.setPriority(QThread::InheritPriority);  // refused by the toolkit on a running thread: kept
    EXPECT_EQ(thread.priority(), QThread::HighPriority);
    // A value outside the toolkit's range falls back to normal even on a running thread. This
    // differs from the inherit priority above, which is within the range and leaves the old value
    // in place.
    thread.setPriority(-1);
    EXPECT_EQ(thread.priority(), QThread::NormalPriority);
    release = true;
    thread.join();

    // Before start the inherit priority is kept, and start uses it.
    GThreadQt inheriting([]() {});
    inheriting.setPriority(QThread::InheritPriority);
    EXPECT_EQ(inheriting.priority(), QThread::InheritPriority);
    inheriting.start();
    inheriting.join();
    EXPECT_EQ(inheriting.priority(), QThread::InheritPriority);
}

TEST(GThreadSleep, NegativeDelaysAreRefused) {
    // These are two different objects, as the identity test shows, so the refusal is checked
    // through each of them.
    for (GThread* thread : {GThread::getCurrentThread(), GThread::getStudentThread()}) {
        EXPECT_EQ(messageOf([&]() { thread->sleep(-1); }),
                  "GThread::sleep: delay (ms) must be non-negative but was -1.000000");
        // A fraction of a millisecond is a valid delay; only values below zero are refused.
        EXPECT_NO_THROW(thread->sleep(0.9));
    }
}

TEST(GThreadWait, RefusesToWaitForItselfAndIgnoresNull) {
    // The time limit does not make it acceptable for a thread to wait for itself: the call throws
    // instead of letting the 10 ms pass.
    EXPECT_EQ(messageOf([]() { GThread::wait(GThread::getCurrentThread(), 10); }),
              "GThread::wait: a thread cannot wait for itself");
    // Null gives the same answer as a thread that has already ended: there is nothing left to wait
    // for.
    EXPECT_FALSE(GThread::wait(nullptr, 10));
}

TEST(GThreadNames, OperatingSystemNamesAreCutToFifteenBytesOnACharacterBoundary) {
    struct Case {
        std::string given, seen;
    };
    // The last case shows the boundary rule. Eight 2-byte letters make 16 bytes, and a cut at 15
    // would split the eighth letter, so the name stops after seven letters, at 14 bytes.
    const Case cases[] = {
        {"short", "short"},
        {"exactly 15 byte", "exactly 15 byte"},
        {"Qt GUI Event Loop", "Qt GUI Event Lo"},
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",  // eight 2-byte letters
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string seen;
        // The name is set and read back on a thread made for each case, so the test's own thread
        // keeps its name.
        std::thread thread([&]() {
            native_set_thread_name(c.given.c_str());
            seen = osThreadName();
        });
        thread.join();
        EXPECT_EQ(seen, c.seen);
    }

    std::string seen;
    // A GThreadStd hands its name to the system with the same cut, while the object keeps the full
    // text.
    GThreadStd named([&]() { seen = osThreadName(); }, "A standard thread with a long name");
    named.start();
    named.join();
    EXPECT_EQ(seen, "A standard thre");
    EXPECT_EQ(named.name(), "A standard thread with a long name");
}

// An error that escapes the body of a thread the library started is reported on standard error and ends only
// that thread: a caller waiting for it goes on. Each case runs in a fresh process, since a report changes
// the whole process (the first one switches the signal handlers off).
TEST(GThreadCrashDeathTest, ErrorInAHelperThreadEndsOnlyThatThread) {
    // The text is a regular expression matched against the child's standard error, hence the
    // escaped stars and brackets. The program's name is matched loosely, as any run of characters
    // within the line.
    const std::string report =
        "\n\\*\\*\\* VELTRAM LIBRARY\n"
        "\\*\\*\\* The [^\n]* program has terminated unexpectedly \\(crashed\\)\n"
        "\\*\\*\\* ";
    // Status 7 can only come from the last statement, so it proves that the caller outlived the
    // failed helper. std::_Exit ends the child at once, without running destructors or exit
    // handlers.
    EXPECT_EXIT(
        {
            GThread::runInNewThread([]() { error("boom in a helper"); }, "helper");
            std::cerr << "caller went on" << std::endl;
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7),
        report + "A fatal error was reported:\n\n    boom in a helper\n.*caller went on");

    // The thrown value is not an exception object, so the report gives its type and value. The
    // running flag must be cleared on this path too, which the printed 0 shows.
    EXPECT_EXIT(
        {
            GThreadStd thread([]() { throw 42; }, "std helper");
            thread.start();
            thread.join();
            std::cerr << "running after the crash: " << thread.isRunning() << std::endl;
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7),
        report +
            "An exception was thrown during program execution\n\n    int exception 42\n"
            ".*running after the crash: 0");

    // With the crash handlers on, as in a program: an error that no waiter would see, and a fault.
    EXPECT_EXIT(
        {
            veltramlib::initializeStudentThread();
            GThread* thread = GThread::runInNewThreadAsync([]() { throw std::out_of_range("index 9"); });
            thread->join();
            delete thread;
            std::cerr << "caller went on" << std::endl;
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7),
        report +
            "A C\\+\\+ standard exception was thrown during program execution\n\n"
            "    std::out_of_range index 9\n.*caller went on");
    // std::raise delivers the signal to the calling thread, so the fault belongs to the helper and
    // not to the caller waiting for it. The caller must still be released from that wait.
    EXPECT_EXIT(
        {
            veltramlib::initializeStudentThread();
            GThread::runInNewThread([]() { std::raise(SIGFPE); });
            std::cerr << "caller went on" << std::endl;
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7),
        report + "An arithmetic error \\(SIGFPE\\) occurred during program execution\n.*caller went on");
}
