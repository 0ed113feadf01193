// Registering tests by file and line, and the located messages of the assertions.

#include "testdriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Set only by the body registered below, which shows that the function kept in the registry is
// that body.
bool addedByTheMacroRan = false;

// Registered during static initialisation, like a learner's test.
const int kMacroLine = __LINE__ + 1;
SIMPLE_TEST("Macro", "declared with the macro") {
    addedByTheMacroRan = true;
}

// The names of the tests registered for a file, in registry order.
std::vector<std::string> namesIn(const std::string& fileName) {
    std::vector<std::string> names;
    // Joining name and line, as in "first@3", lets one comparison check both the order and the
    // keys.
    for (const auto& [line, test] : gTestsMap()[fileName]) {
        names.push_back(test.name + "@" + std::to_string(line));
    }
    return names;
}

TEST(TestRegistration, KeysTestsByTheLastPathComponentThenTheLine) {
    TestCaseAdder("dir/sub/foo", 9, "second", "T", nullptr);
    TestCaseAdder("other/foo", 3, "first", "T", nullptr);
    // The path is win\dir\bar once the escapes are read: a backslash separates components just as
    // a slash does.
    TestCaseAdder("win\\dir\\bar", 1, "back-slashed", "T", nullptr);
    TestCaseAdder("baz", 1, "bare", "U", nullptr);
    EXPECT_EQ(namesIn("foo"), (std::vector<std::string>{"first@3", "second@9"}));
    EXPECT_EQ(namesIn("bar"), (std::vector<std::string>{"back-slashed@1"}));
    const TestCase& bare = gTestsMap()["baz"].begin()->second;
    EXPECT_EQ(bare.fileName, "baz");
    EXPECT_EQ(bare.type, "U");
    EXPECT_EQ(bare.line, 1);
    // The null function given above is stored as an empty one, which can be tested but must not be
    // called.
    EXPECT_FALSE(bare.testFunction);
}

TEST(TestRegistration, KeepsTestsOnOneFileAndLineInRegistrationOrder) {
    // Three tests share one key, so none may replace another, and their order has to be that of
    // the calls.
    for (const char* name : {"one", "two", "three"}) {
        TestCaseAdder("same/file", 4, name, "T", nullptr);
    }
    EXPECT_EQ(namesIn("file"), (std::vector<std::string>{"one@4", "two@4", "three@4"}));
}

TEST(TestRegistration, TheMacroRegistersItsFileLineTypeAndBody) {
    // The key is this source file's own name, so renaming the file means changing it here.
    // kMacroLine is its own line plus one, so nothing, not even a comment, may come between it and
    // the macro's declaration.
    const auto& tests = gTestsMap()["testdriver_test.cpp"];
    ASSERT_EQ(tests.count(kMacroLine), 1u);
    const TestCase& test = tests.find(kMacroLine)->second;
    EXPECT_EQ(test.name, "declared with the macro");
    EXPECT_EQ(test.type, "Macro");
    test.testFunction();
    EXPECT_TRUE(addedByTheMacroRan);
}

// The message a failing call throws, or "(none)" when it returns.
template <typename Call>
std::string failureOf(Call call) {
    // Only a failed assertion is turned into text; another exception leaves through here, which
    // the last test relies on.
    try {
        call();
    } catch (const TestFailedException& failure) {
        // Reading the message through the base class checks that code catching std::logic_error
        // gets the full text.
        const std::logic_error& asLogicError = failure;
        return asLogicError.what();
    }
    return "(none)";
}

TEST(TestAssertions, DoFailPrefixesTheLineUnlessItIsZero) {
    EXPECT_EQ(failureOf([] { doFail("boom", 0); }), "boom");
    EXPECT_EQ(failureOf([] { doFail("boom", 7); }), "Line 7: boom");
    EXPECT_EQ(failureOf([] { doExpect(true, "boom", 7); }), "(none)");
    EXPECT_EQ(failureOf([] { doExpect(false, "boom", 12); }), "Line 12: boom");
}

// Never equal, even to itself, and without an output operator, so comparing two of them must fail
// and the message must fall back to its placeholder for the values.
struct Opaque {
    bool operator==(const Opaque&) const { return false; }
};

int raiseAnError() {
    // Leaves by an exception, so no return follows; the int result lets the call stand as an
    // expression inside the macros.
    error("out of range");
}

TEST(TestAssertions, EachMacroNamesItsLineItsExpressionAndTheValues) {
    const int x = 3;
    // The tab makes this differ from "a b" in a byte that would be hard to see, so the message is
    // expected to show it as \x09.
    const std::string word = "a\tb";
    const char* text = "abc";
    // Compared with a text below, to show that a null pointer counts as unequal and prints as
    // nullptr instead of being read as a string.
    const char* noText = nullptr;
    struct Case {
        std::string got;
        int line;  // the line of the assertion
        std::string want;
    };
    // Each assertion sits on the line that __LINE__ gives beside it.
    // clang-format off
    const Case cases[] = {
        {failureOf([&] { EXPECT(x > 5); }), __LINE__,
         "EXPECT failed: x > 5 is false"},
        {failureOf([&] { EXPECT_EQUAL(x + 1, 5); }), __LINE__,
         "EXPECT_EQUAL failed: x + 1 != 5\n    x + 1 = 4\n    5 = 5"},
        {failureOf([&] { EXPECT_EQUAL(word, "a b"); }), __LINE__,
         "EXPECT_EQUAL failed: word != \"a b\"\n    word = \"a\\x09b\"\n    \"a b\" = \"a b\""},
        {failureOf([&] { EXPECT_EQUAL(word[0], 'b'); }), __LINE__,
         "EXPECT_EQUAL failed: word[0] != 'b'\n    word[0] = 'a'\n    'b' = 'b'"},
        {failureOf([&] { EXPECT_EQUAL(x == 3, false); }), __LINE__,
         "EXPECT_EQUAL failed: x == 3 != false\n    x == 3 = true\n    false = false"},
        {failureOf([&] { EXPECT_EQUAL(Opaque{}, Opaque{}); }), __LINE__,
         "EXPECT_EQUAL failed: Opaque{} != Opaque{}\n    Opaque{} = (a value that cannot be printed)\n"
         "    Opaque{} = (a value that cannot be printed)"},
        {failureOf([&] { EXPECT_EQUAL(text, nullptr); }), __LINE__,
         "EXPECT_EQUAL failed: text != nullptr\n    text = \"abc\"\n    nullptr = nullptr"},
        {failureOf([&] { EXPECT_EQUAL(noText, "abc"); }), __LINE__,
         "EXPECT_EQUAL failed: noText != \"abc\"\n    noText = nullptr\n    \"abc\" = \"abc\""},
        {failureOf([&] { EXPECT_ERROR(x + 1); }), __LINE__,
         "EXPECT_ERROR failed: x + 1 did not raise an error"},
        {failureOf([&] { EXPECT_NO_ERROR(raiseAnError()); }), __LINE__,
         "EXPECT_NO_ERROR failed: raiseAnError() raised an error: out of range"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, "Line " + std::to_string(c.line) + ": " + c.want);
    }
}

TEST(TestAssertions, PassingAssertionsReturnQuietlyAndOtherExceptionsPassThrough) {
    // The first assertion to fail would end the closure and put its message in place of "(none)",
    // so one comparison covers all four.
    EXPECT_EQ(failureOf([] {
                  EXPECT(1 < 2);
                  EXPECT_EQUAL(std::string("ab"), "ab");
                  EXPECT_ERROR(raiseAnError());
                  EXPECT_NO_ERROR(1 + 1);
              }),
              "(none)");
    // A std::runtime_error thrown directly is not the library's error, so EXPECT_ERROR must
    // neither accept it as one nor turn it into a failed assertion.
    EXPECT_THROW(failureOf([] { EXPECT_ERROR(throw std::runtime_error("not ours")); }), std::runtime_error);
}

}  // namespace
