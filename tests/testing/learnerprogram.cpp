// A learner's program with tests of its own, built the way a learner builds one: with the library's own
// main, which runs studentMain on the program thread. The runner's end-to-end tests start it as a child
// process; one of its tests crashes, and the run goes on. LEARNER_REPORT=window reports in the result window
// as well and then ends the program, which would otherwise stay open with the window.

#include "console.h"
#include "qtgui.h"
#include "testinggui.h"
#include "vector.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int triple(int n) {
    return 3 * n;
}

}  // namespace

SIMPLE_TEST("Arithmetic", "triples a small number") {
    EXPECT_EQUAL(triple(2), 6);
}

SIMPLE_TEST("Arithmetic", "triples a negative number") {
    EXPECT_EQUAL(triple(-2), -5);
}

SIMPLE_TEST("Pointers", "follows a pointer to nowhere") {
    // An address no program maps, kept where the compiler cannot see it.
    volatile std::uintptr_t nowhere = 16;
    EXPECT_EQUAL(*reinterpret_cast<volatile int*>(nowhere), 0);
}

SIMPLE_TEST("Vector", "reads past its end") {
    Vector<int> numbers;
    EXPECT_EQUAL(numbers.get(3), 0);
}

SIMPLE_TEST("Vector", "grows by one") {
    Vector<int> numbers;
    numbers.add(1);
    addDetail("size " + std::to_string(numbers.size()));
    EXPECT(numbers.size() == 1);
}

int studentMain() {
    const char* report = std::getenv("LEARNER_REPORT");
    const bool inWindow = report != nullptr && std::string(report) == "window";
    runSimpleTests(SELECTED_TESTS, inWindow ? CONSOLE_AND_WINDOW : CONSOLE_ONLY);
    if (inWindow) {
        QtGui::instance()->exitGraphics(0);
    }
    return 0;
}
