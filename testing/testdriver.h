#pragma once
// Registering test cases and asserting inside them. A test source declares its tests with SIMPLE_TEST, which
// enters them into the registry during static initialisation; the runner (testinggui.h) runs them. A failed
// assertion leaves the test through TestFailedException, whose message begins with the assertion's line.
//
//   SIMPLE_TEST("Vector", "an added element can be read back") {
//       Vector<int> numbers;
//       numbers.add(42);
//       EXPECT_EQUAL(numbers.size(), 1);
//       EXPECT(numbers[0] == 42);
//       EXPECT_ERROR(numbers.get(3));
//   }

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "errorexception.h"
#include "textutils.h"

// One registered test.
struct TestCase {
    std::string name;
    int line = 0;
    std::string fileName;  // the last component of the source path
    std::string type;      // a free text naming the kind of test; the runner groups tests by it
    std::function<void()> testFunction;
};

// File name, then line, to the tests registered there; equal keys keep the order of registration. Made on
// first use, so a static initialiser in any source file may register.
std::map<std::string, std::multimap<int, TestCase>>& gTestsMap();

// Constructing one registers one test.
class TestCaseAdder {
public:
    TestCaseAdder(const std::string& sourcePath, int line, const std::string& name, const std::string& type,
                  std::function<void()> testFunction);
};

class TestFailedException : public std::logic_error {
public:
    explicit TestFailedException(const std::string& message);
};

// Throws TestFailedException with "Line N: " before the message; a line of 0 stands for no line.
[[noreturn]] void doFail(const std::string& message, unsigned long line);
// Returns when the condition holds, else fails with the message and line.
void doExpect(bool condition, const std::string& message, unsigned long line);

namespace simpletest_internal {

template <typename T, typename = void>
struct IsPrintable : std::false_type {};
template <typename T>
struct IsPrintable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// How a failed comparison shows a value: texts and characters quoted and escaped, so that blanks, line ends
// and control characters can be seen; a null text pointer as nullptr; anything printable as it prints;
// anything else by a placeholder.
template <typename T>
std::string describeValue(const T& value) {
    if constexpr (std::is_same_v<T, char>) {
        return quotedVersionOf(value);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return "nullptr";
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<const T&, std::string>) {
        // A string made from a null pointer throws, which would hide the comparison that failed.
        return value == nullptr ? "nullptr" : quotedVersionOf(std::string(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return quotedVersionOf(std::string(value));
    } else if constexpr (IsPrintable<T>::value) {
        std::ostringstream text;
        text << std::boolalpha << value;
        return text.str();
    } else {
        return "(a value that cannot be printed)";
    }
}

template <typename Actual, typename Expected>
void expectEqual(const Actual& actual, const Expected& expected, const char* actualText,
                 const char* expectedText, unsigned long line) {
    if (!(actual == expected)) {
        doFail(std::string("EXPECT_EQUAL failed: ") + actualText + " != " + expectedText + "\n" + "    " +
                   actualText + " = " + describeValue(actual) + "\n" + "    " + expectedText + " = " +
                   describeValue(expected),
               line);
    }
}

}  // namespace simpletest_internal

#define SIMPLETEST_CONCAT_(a, b) a##b
#define SIMPLETEST_CONCAT(a, b) SIMPLETEST_CONCAT_(a, b)

// Declares a test of the given type and name (two texts); the braced body follows. One test per line.
#define SIMPLE_TEST(type, name)                                                        \
    static void SIMPLETEST_CONCAT(simpleTestBody_, __LINE__)();                        \
    static const TestCaseAdder SIMPLETEST_CONCAT(simpleTestAdder_, __LINE__)(          \
        __FILE__, __LINE__, name, type, SIMPLETEST_CONCAT(simpleTestBody_, __LINE__)); \
    static void SIMPLETEST_CONCAT(simpleTestBody_, __LINE__)()

// Fails the test when the condition is false.
#define EXPECT(...) \
    doExpect(static_cast<bool>(__VA_ARGS__), "EXPECT failed: " #__VA_ARGS__ " is false", __LINE__)

// Fails the test when the two values are not equal (operator==), showing both.
#define EXPECT_EQUAL(actual, expected) \
    ::simpletest_internal::expectEqual((actual), (expected), #actual, #expected, __LINE__)

// Fails the test unless the expression raises an error (an ErrorException, as error() throws). Any other
// exception leaves the test and is reported as such.
#define EXPECT_ERROR(...)                                                                          \
    do {                                                                                           \
        bool simpleTestRaised = false;                                                             \
        try {                                                                                      \
            (void)(__VA_ARGS__);                                                                   \
        } catch (const ErrorException&) {                                                          \
            simpleTestRaised = true;                                                               \
        }                                                                                          \
        doExpect(simpleTestRaised, "EXPECT_ERROR failed: " #__VA_ARGS__ " did not raise an error", \
                 __LINE__);                                                                        \
    } while (false)

// Fails the test when the expression raises an error, showing the error's message.
#define EXPECT_NO_ERROR(...)                                                      \
    do {                                                                          \
        try {                                                                     \
            (void)(__VA_ARGS__);                                                  \
        } catch (const ErrorException& simpleTestError) {                         \
            doFail("EXPECT_NO_ERROR failed: " #__VA_ARGS__ " raised an error: " + \
                       std::string(simpleTestError.getMessage()),                 \
                   __LINE__);                                                     \
        }                                                                         \
    } while (false)
