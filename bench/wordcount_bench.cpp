// The word-count program's counting path (read the lines, fill the set of words and the map of counts) on a
// generated 50 MB text, against the same work written with the standard library alone. Each benchmark also
// reports the peak resident memory of one run, measured in a forked child, and its ratio to the file size.

#include "../wordcounting.h"
#include "fileutils.h"
#include "map.h"
#include "set.h"
#include "vector.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr long kFileSize = 50L * 1000 * 1000;

// The generated text: lines of 6 to 17 words from a skewed vocabulary of 30,000 words (some with a capital,
// some with punctuation), now and then a doubled blank. Written once, removed at exit.
class GeneratedText {
public:
    GeneratedText() {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::string pattern = folder + "/wordcount-bench-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::exit(1);
        }
        close(fd);
        path = name.data();

        std::vector<std::string> vocabulary;
        unsigned state = 12345;
        auto next = [&state]() {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        for (int i = 0; i < 30000; i++) {
            std::string word;
            int length = 2 + static_cast<int>(next() % 9);
            for (int j = 0; j < length; j++) {
                word += static_cast<char>('a' + next() % 26);
            }
            if (next() % 10 == 0) {
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            }
            if (next() % 15 == 0) {
                word += ',';
            }
            vocabulary.push_back(word);
        }
        std::ofstream out(path, std::ios::binary);
        std::string line;
        long written = 0;
        while (written < kFileSize) {
            line.clear();
            int words = 6 + static_cast<int>(next() % 12);
            for (int w = 0; w < words; w++) {
                if (w > 0) {
                    line += next() % 40 == 0 ? "  " : " ";
                }
                // Squaring a uniform draw favours the first words, as real text does.
                unsigned long draw = next() % 30000;
                line += vocabulary[draw * draw / 30000];
            }
            line += '\n';
            out << line;
            written += static_cast<long>(line.size());
        }
        size = written;
    }
    ~GeneratedText() { std::remove(path.c_str()); }

    std::string path;
    long size = 0;
};

const GeneratedText& generatedText() {
    static const GeneratedText text;
    return text;
}

// The program's path, through the library.
int libraryCount(const std::string& path) {
    std::ifstream input;
    if (!openFile(input, path)) {
        return -1;
    }
    Vector<std::string> lines;
    readEntireFile(input, lines);
    Set<std::string> uniqueWords;
    generateUniqueWords(uniqueWords, lines);
    Map<std::string, int> wordCounts;
    generateWordCounts(wordCounts, lines);
    return uniqueWords.size() + wordCounts.size();
}

// The same work with the standard library: split at every blank, the empty piece in the set only.
std::vector<std::string> splitAtBlanks(const std::string& line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t blank;
    while ((blank = line.find(' ', start)) != std::string::npos) {
        pieces.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    if (start < line.size()) {
        pieces.push_back(line.substr(start));
    }
    return pieces;
}

int standardCount(const std::string& path) {
    std::ifstream input(path);
    if (!input) {
        return -1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(input, line)) {
        lines.push_back(line);
    }
    std::set<std::string> uniqueWords;
    for (const std::string& each : lines) {
        for (const std::string& word : splitAtBlanks(each)) {
            uniqueWords.insert(word);
        }
    }
    std::map<std::string, int> wordCounts;
    for (const std::string& each : lines) {
        for (const std::string& word : splitAtBlanks(each)) {
            if (!word.empty()) {
                ++wordCounts[word];
            }
        }
    }
    return static_cast<int>(uniqueWords.size() + wordCounts.size());
}

// Peak resident memory, in bytes, of one run of the work in a forked child whose peak mark is reset
// first, so what the parent holds (earlier runs, the benchmark itself) counts only as its resident base.
long peakMemoryOfOneRun(const std::function<int(const std::string&)>& work, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        benchmark::DoNotOptimize(work(path));
        long peakKiB = -1;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char row[256];
            while (std::fgets(row, sizeof(row), status) != nullptr) {
                if (std::sscanf(row, "VmHWM: %ld kB", &peakKiB) == 1) {
                    break;
                }
            }
            std::fclose(status);
        }
        ssize_t ignored = write(fds[1], &peakKiB, sizeof(peakKiB));
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    long peakKiB = -1;
    if (read(fds[0], &peakKiB, sizeof(peakKiB)) != static_cast<ssize_t>(sizeof(peakKiB))) {
        peakKiB = -1;
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return peakKiB < 0 ? -1 : peakKiB * 1024;
}

void runCounting(benchmark::State& state, int (*work)(const std::string&)) {
    const GeneratedText& text = generatedText();
    long peak = peakMemoryOfOneRun(work, text.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(work(text.path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size);
    state.counters["file_MB"] = static_cast<double>(text.size) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file_size"] = static_cast<double>(peak) / static_cast<double>(text.size);
}

void BM_WordCountLibrary(benchmark::State& state) {
    runCounting(state, libraryCount);
}

void BM_WordCountStandard(benchmark::State& state) {
    runCounting(state, standardCount);
}

BENCHMARK(BM_WordCountLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WordCountStandard)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
