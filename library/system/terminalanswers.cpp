#include "terminalanswers.h"

#include <atomic>
#include <iostream>

namespace veltramlib {

namespace {
std::atomic<AnswerLineReader> installedReader{nullptr};
}  // namespace

void setAnswerLineReader(AnswerLineReader reader) {
    installedReader = reader;
}

bool readAnswerLine(std::string& line) {
    if (AnswerLineReader reader = installedReader) {
        return reader(line);
    }
    line.clear();
    // Through the stream the program reads too, so that neither takes text the other has buffered.
    if (!std::getline(std::cin, line)) {
        line.clear();
        return false;
    }
    return true;
}

}  // namespace veltramlib
