#pragma once
// Helpers for tests that need the toolkit (files named *_guitest.cpp, linked with the harness's main).
//
// The harness starts the library the way a program runs: the toolkit application and its event loop on the
// main thread, recorded as the GUI thread, and every TEST body on the program thread ("Student main()").
// A test body therefore stands where a program's main function stands: library calls hand their toolkit
// work to the GUI thread themselves, and a test that touches toolkit objects directly does so in onGui.
//
//   TEST(GButton, KeepsItsText) {
//       QPushButton* button = guitest::onGui([] { return new QPushButton("OK"); });
//       EXPECT_EQ(guitest::onGui([&] { return button->text().toStdString(); }), "OK");
//       EXPECT_THROW(guitest::onGui([] { error("boom"); }), ErrorException);
//       guitest::onGui([&] { delete button; });
//   }
//
// Rules:
// - onGui runs the closure on the GUI thread and returns when it has run, with the closure's result; an
//   exception the closure throws is raised again in the test body, so EXPECT_THROW works across the hand-off.
//   Called on the GUI thread itself (inside another onGui) it runs the closure at once.
// - EXPECT_* may be used inside the closure. ASSERT_* there only leaves the closure, not the test: return
//   what you need and assert on it in the test body.
// - Never make the GUI thread wait for the test body (for instance a closure that waits for a flag the test
//   body sets afterwards): the body is itself waiting for the closure, and both hang.
// - Everything a test creates on the GUI thread lives in one process with the other tests of its executable
//   when run by hand; CTest runs each test in a process of its own.
// - waitUntil polls a condition from the test body every millisecond, for toolkit work that happens later
//   (timers, posted events, asynchronous hand-offs).
// - The toolkit runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// - Death tests (EXPECT_EXIT, EXPECT_DEATH) start a fresh copy of the executable, which runs this same
//   start-up, so the statement runs on the program thread with the toolkit up.
// - Thread checking: build with -fsanitize=thread in a directory of its own and run with
//   TSAN_OPTIONS=suppressions=<source>/tests/harness/tsan.supp (the toolkit's own hand-overs).

#include "gthread.h"

#include <chrono>
#include <functional>
#include <utility>

namespace guitest {

template <typename Func>
auto onGui(Func&& func) -> decltype(func()) {
    return GThread::callOnQtGuiThread(std::forward<Func>(func));
}

// Polls the condition every millisecond; true as soon as it holds, false once timeoutMs have passed.
bool waitUntil(const std::function<bool()>& condition, long timeoutMs = 5000);

}  // namespace guitest
