#pragma once
// Helpers for the runner's tests: an empty registry to fill, the standard streams captured, and the random
// praise replaced by a marker so that whole transcripts can be compared.

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "testdriver.h"
#include "testinggui.h"

// Every text affirmation() can answer, gathered by asking it until no new one has come for a long while.
inline const std::set<std::string>& allPraise() {
    static const std::set<std::string> praise = [] {
        std::set<std::string> seen;
        for (int sinceNew = 0; sinceNew < 2000; sinceNew++) {
            if (seen.insert(SimpleTest::affirmation()).second) {
                sinceNew = 0;
            }
        }
        return seen;
    }();
    return praise;
}

// The text with the praise that follows "tests. " (in a console summary or the page's heading) replaced by
// "<praise>"; a text that is no praise fails the test.
inline std::string withPraiseMarked(std::string text) {
    const std::string summary = "tests. ";
    for (size_t at = text.find(summary); at != std::string::npos; at = text.find(summary, at + 1)) {
        const size_t start = at + summary.size();
        const size_t end = text.find_first_of("\n<", start);
        const std::string praise = text.substr(start, end - start);
        if (!praise.empty()) {
            EXPECT_EQ(allPraise().count(praise), 1u) << praise;
            text.replace(start, praise.size(), "<praise>");
        }
    }
    return text;
}

// Gives the registry to the test empty and the standard output to a string, the standard input from one;
// puts everything back afterwards. Over any fixture: WithCapturedRun<TempFolderTest>, for instance.
template <typename Fixture>
class WithCapturedRun : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        gTestsMap().clear();
        _savedOut = std::cout.rdbuf(_out.rdbuf());
        _savedIn = std::cin.rdbuf(_in.rdbuf());
    }
    void TearDown() override {
        std::cout.rdbuf(_savedOut);
        std::cin.rdbuf(_savedIn);
        gTestsMap().clear();
        Fixture::TearDown();
    }

    static void add(const std::string& file, int line, const std::string& name, const std::string& type,
                    std::function<void()> body) {
        TestCaseAdder(file, line, name, type, std::move(body));
    }
    void giveInput(const std::string& input) {
        _in.str(input);
        _in.clear();
    }
    // What the runner wrote so far, with the praise marked.
    std::string output() const { return withPraiseMarked(_out.str()); }

private:
    std::ostringstream _out;
    std::istringstream _in;
    std::streambuf* _savedOut = nullptr;
    std::streambuf* _savedIn = nullptr;
};

using RunnerTest = WithCapturedRun<::testing::Test>;
