#include "testdriver.h"

#include "fileutils.h"

#include <string>
#include <utility>

std::map<std::string, std::multimap<int, TestCase>>& gTestsMap() {
    // Immortal: the program thread may still be reading it while another thread ends the process.
    static auto& tests = *new std::map<std::string, std::multimap<int, TestCase>>();
    return tests;
}

TestCaseAdder::TestCaseAdder(const std::string& sourcePath, int line, const std::string& name,
                             const std::string& type, std::function<void()> testFunction) {
    TestCase test;
    test.name = name;
    test.line = line;
    test.fileName = getTail(sourcePath);
    test.type = type;
    test.testFunction = std::move(testFunction);
    // A multimap puts an equal key after the ones already there, so tests on one line keep their order.
    gTestsMap()[test.fileName].emplace(line, std::move(test));
}

TestFailedException::TestFailedException(const std::string& message) : std::logic_error(message) {}

void doFail(const std::string& message, unsigned long line) {
    if (line == 0) {
        throw TestFailedException(message);
    }
    throw TestFailedException("Line " + std::to_string(line) + ": " + message);
}

void doExpect(bool condition, const std::string& message, unsigned long line) {
    if (!condition) {
        doFail(message, line);
    }
}
