#pragma once
// A private temporary file holding the fuzzer's input, for harnesses whose reader takes a path; removed when
// the holder goes.
#include <cstdlib>
#include <string>

#include <unistd.h>

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& contents) {
        const int descriptor = mkstemp(_path);
        if (descriptor < 0 ||
            write(descriptor, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) {
            abort();  // the harness itself failed, not the reader
        }
        close(descriptor);
    }
    ~TemporaryFile() { unlink(_path); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const char* path() const { return _path; }

private:
    char _path[32] = "/tmp/veltram-fuzz-XXXXXX";
};
