#include "processinputreader.h"

#include "errorexception.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

ProcessInputReader::ProcessInputReader(int input, std::size_t longestLine)
    : _input(input), _longestLine(longestLine) {
    // Non-blocking at both ends: the GUI thread drains the read end without waiting, and a wake-up already
    // written is enough however many arrivals follow it.
    if (pipe2(_wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
        error(std::string("ProcessInputReader: cannot make a pipe to watch the standard input: ") +
              std::strerror(errno));
    }
}

int ProcessInputReader::wakeUpDescriptor() const {
    return _wakeUp[0];
}

void ProcessInputReader::start() {
    std::thread([this]() { readUntilTheEnd(); }).detach();
}

void ProcessInputReader::readUntilTheEnd() {
    // A line is kept only up to the longest the console takes, as it arrives: an endless line (< /dev/zero)
    // must neither fill the memory nor hold the GUI thread when it is shown.
    std::string line;
    bool skipping = false;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(_input, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        for (ssize_t i = 0; i < count; i++) {
            if (buffer[i] == '\n') {
                if (!skipping && !deliver({Arrival::LINE, line})) {
                    return;
                }
                skipping = false;
                line.clear();
            } else if (skipping) {
                continue;
            } else if (line.size() == _longestLine) {
                skipping = true;
                line.clear();
                if (!deliver({Arrival::SKIPPED_LINE, ""})) {
                    return;
                }
            } else {
                line += buffer[i];
            }
        }
    }
    if (!line.empty() && !deliver({Arrival::LINE, line})) {
        return;
    }
    deliver({Arrival::END, ""});
}

bool ProcessInputReader::deliver(Arrival arrival) {
    std::unique_lock<std::mutex> lock(_lock);
    if (arrival.kind == Arrival::LINE) {
        _roomMade.wait(lock, [this]() { return _stopped || _linesAhead < MAX_LINES_AHEAD; });
        _linesAhead++;
    }
    if (_stopped) {
        return false;
    }
    _arrivals.push_back(std::move(arrival));
    if (!_wakeUpWritten) {
        _wakeUpWritten = true;
        const char wakeUp = 1;
        // Cannot fail for want of room: at most one byte is ever in the pipe.
        while (::write(_wakeUp[1], &wakeUp, 1) < 0 && errno == EINTR) {
        }
    }
    return true;
}

std::vector<ProcessInputReader::Arrival> ProcessInputReader::takeArrivals() {
    std::lock_guard<std::mutex> lock(_lock);
    // Drained under the lock that guards the flag, so a wake-up written for a later arrival is never lost.
    char drained[16];
    while (::read(_wakeUp[0], drained, sizeof(drained)) > 0) {
    }
    _wakeUpWritten = false;
    std::vector<Arrival> taken(std::make_move_iterator(_arrivals.begin()),
                               std::make_move_iterator(_arrivals.end()));
    _arrivals.clear();
    return taken;
}

void ProcessInputReader::lineTaken() {
    {
        std::lock_guard<std::mutex> lock(_lock);
        // A line typed in the window is taken as well: it never counted.
        if (_linesAhead > 0) {
            _linesAhead--;
        }
    }
    _roomMade.notify_all();
}

void ProcessInputReader::stop() {
    {
        std::lock_guard<std::mutex> lock(_lock);
        _stopped = true;
    }
    _roomMade.notify_all();
}
