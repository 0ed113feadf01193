// The reader of the process's own standard input, on a pipe: how it cuts what it reads into lines, and how
// it holds the writer back while the program has not taken the lines it already handed over.
#include "processinputreader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Arrival = ProcessInputReader::Arrival;

// Never deleted, as in the console, since its thread may still be in a read; kept where the leak checker
// still finds it.
ProcessInputReader* keptReader(int input) {
    static auto* kept = new std::vector<ProcessInputReader*>();
    kept->push_back(new ProcessInputReader(input, 4));
    return kept->back();
}

// What arrives until the end of input, or until nothing more comes for the quiet time.
std::vector<Arrival> arrivalsFrom(ProcessInputReader& reader, std::chrono::milliseconds quiet) {
    std::vector<Arrival> all;
    pollfd wakeUp{reader.wakeUpDescriptor(), POLLIN, 0};
    while ((all.empty() || all.back().kind != Arrival::END) &&
           poll(&wakeUp, 1, static_cast<int>(quiet.count())) > 0) {
        for (Arrival& arrival : reader.takeArrivals()) {
            all.push_back(std::move(arrival));
        }
    }
    return all;
}

// A reader on a pipe this fixture writes into, started.
class ProcessInputReaderOnAPipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(_pipe, O_CLOEXEC), 0);
        _reader = keptReader(_pipe[0]);
        _reader->start();
    }
    void TearDown() override {
        _reader->stop();
        closeTheInput();
    }

    void write(const std::string& text) {
        ASSERT_EQ(::write(_pipe[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeTheInput() {
        if (_pipe[1] >= 0) {
            close(_pipe[1]);
            _pipe[1] = -1;
        }
    }

    std::vector<Arrival> arrivals(std::chrono::milliseconds quiet = std::chrono::milliseconds(5000)) {
        return arrivalsFrom(*_reader, quiet);
    }

    int _pipe[2] = {-1, -1};
    ProcessInputReader* _reader = nullptr;
};

std::string describe(const std::vector<Arrival>& arrivals) {
    std::string text;
    for (const Arrival& arrival : arrivals) {
        text += arrival.kind == Arrival::LINE  ? "[" + arrival.line + "]"
                : arrival.kind == Arrival::END ? "END"
                                               : "SKIPPED";
    }
    return text;
}

TEST(ProcessInputReader, CutsTheInputIntoLinesSkipsOverlongOnesAndEndsLast) {
    struct Case {
        const char* input;
        const char* want;
    };
    const Case cases[] = {
        {"", "END"},
        {"a\n\nb\n", "[a][][b]END"},
        {"last line without an end", "SKIPPEDEND"},
        {"abcd\nabcde\nx", "[abcd]SKIPPED[x]END"},
        {"tail", "[tail]END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ProcessInputReader* reader = keptReader(input[0]);
        reader->start();
        const std::string text = c.input;
        ASSERT_EQ(::write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(input[1]);
        EXPECT_EQ(describe(arrivalsFrom(*reader, std::chrono::milliseconds(5000))), c.want);
    }
}

TEST_F(ProcessInputReaderOnAPipe, HoldsTheWriterBackWhileTheProgramLagsAndLosesNothing) {
    const std::size_t extra = 500;
    std::string input;
    for (std::size_t i = 0; i < ProcessInputReader::MAX_LINES_AHEAD + extra; i++) {
        input += std::to_string(i % 10) + "\n";
    }
    write(input);
    closeTheInput();
    // Only as many lines as may wait for the program; the rest, and the end, stay unread.
    std::vector<Arrival> first = arrivals(std::chrono::milliseconds(300));
    ASSERT_EQ(first.size(), ProcessInputReader::MAX_LINES_AHEAD);
    // The program takes lines: as many more arrive, in order, and then the end.
    for (std::size_t i = 0; i < extra; i++) {
        _reader->lineTaken();
    }
    std::vector<Arrival> rest = arrivals();
    first.insert(first.end(), rest.begin(), rest.end());
    ASSERT_EQ(first.size(), ProcessInputReader::MAX_LINES_AHEAD + extra + 1);
    for (std::size_t i = 0; i + 1 < first.size(); i++) {
        ASSERT_EQ(first[i].kind, Arrival::LINE);
        ASSERT_EQ(first[i].line, std::to_string(i % 10)) << "line " << i;
    }
    EXPECT_EQ(first.back().kind, Arrival::END);
}

TEST_F(ProcessInputReaderOnAPipe, StopsHandingOverOnceStopped) {
    std::string input;
    for (std::size_t i = 0; i < ProcessInputReader::MAX_LINES_AHEAD + 1; i++) {
        input += "y\n";
    }
    write(input);
    EXPECT_EQ(arrivals(std::chrono::milliseconds(300)).size(), ProcessInputReader::MAX_LINES_AHEAD);
    _reader->stop();
    _reader->lineTaken();
    write("more\n");
    closeTheInput();
    EXPECT_EQ(describe(arrivals(std::chrono::milliseconds(300))), "");
}

}  // namespace
