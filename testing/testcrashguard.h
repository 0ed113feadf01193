#pragma once
// The runner's guard around a single test: a crash (a fault such as a segmentation fault) in the test ends
// only that test, and the run goes on. For the runner's own sources.

#include <functional>
#include <string>

namespace SimpleTest {

// Runs the body; 0 when it returned or threw (the exception goes on), else the signal that stopped it.
int runContainingCrashes(const std::function<void()>& body);
// What the signal means, for the test's report, in lines that fit the result page.
std::string describeCrashSignal(int sig);

}  // namespace SimpleTest
