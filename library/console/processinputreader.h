#pragma once
// The process's own standard input, read on a thread of its own while the console runs without a display:
// cut into lines, a line longer than the console takes skipped as it arrives, and handed over in order with
// the end of input last. The thread never touches the toolkit or the library's singletons: it only reads,
// fills this object's queue and writes a byte to a wake-up pipe that the GUI thread watches. So the process
// may end at any moment of it, static destruction included, and a reader blocked in a read is no hindrance.
// It stops reading while the program has not taken MAX_LINES_AHEAD of the lines it handed over, so an
// endless input (`yes | program`) costs bounded memory; nothing is dropped, the writer is held back instead.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class ProcessInputReader {
public:
    // How many lines may wait for the program before the reader stops reading.
    static constexpr std::size_t MAX_LINES_AHEAD = 1024;

    struct Arrival {
        enum Kind { LINE, SKIPPED_LINE, END };
        Kind kind;
        std::string line;  // LINE: without its line end
    };

    // Reads from the descriptor once started; lines over the longest are skipped. Never destroyed once
    // started: the thread may outlive everything else in the process.
    ProcessInputReader(int input, std::size_t longestLine);
    ProcessInputReader(const ProcessInputReader&) = delete;
    ProcessInputReader& operator=(const ProcessInputReader&) = delete;

    // Readable while arrivals wait to be taken.
    int wakeUpDescriptor() const;
    void start();
    // What arrived since the last call, in order; the wake-up is taken with it.
    std::vector<Arrival> takeArrivals();
    // The program has taken one of the lines: room for another.
    void lineTaken();
    // No more reading: the thread ends when its read returns.
    void stop();

private:
    void readUntilTheEnd();
    // Waits for room for a line; false once stopped.
    bool deliver(Arrival arrival);

    const int _input;
    const std::size_t _longestLine;
    int _wakeUp[2] = {-1, -1};  // read end, write end

    std::mutex _lock;
    std::condition_variable _roomMade;
    std::deque<Arrival> _arrivals;  // under _lock
    std::size_t _linesAhead = 0;    // under _lock: handed over, not yet taken by the program
    bool _wakeUpWritten = false;    // under _lock
    bool _stopped = false;          // under _lock
};
