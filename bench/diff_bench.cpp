// The comparison on program-output-sized texts, beside GNU diff run on the same texts written to files
// (its normal output, a report of the same kind, thrown away). Texts of n lines differ either in n/100
// scattered lines or in every line.

#include "diff.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TextPair {
    std::string expected;
    std::string actual;
};

// Lines like a program's output, mostly distinct, with some repeated ones among them.
TextPair makeTexts(int lines, bool everyLine) {
    std::mt19937 random(static_cast<unsigned>(lines));
    std::uniform_int_distribution<int> pick(0, lines - 1);
    std::vector<bool> changed(static_cast<std::size_t>(lines), everyLine);
    for (int n = 0; !everyLine && n < lines / 100;) {
        const int at = pick(random);
        if (!changed[at]) {
            changed[at] = true;
            ++n;
        }
    }
    TextPair texts;
    for (int i = 0; i < lines; ++i) {
        const std::string line = i % 10 == 0 ? "----"
                                             : "step " + std::to_string(i) +
                                                   ": total = " + std::to_string(i * 37 % 1009) + " items";
        texts.expected += line + "\n";
        texts.actual += changed[i] ? line + " (off by one)\n" : line + "\n";
    }
    return texts;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Runs /usr/bin/diff on two files with its output sent to /dev/null; no shell is involved.
bool runGnuDiff(const std::string& first, const std::string& second) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("diff"), const_cast<char*>(first.c_str()),
                    const_cast<char*>(second.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/usr/bin/diff", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

void BM_Diff(benchmark::State& state, bool everyLine) {
    const TextPair texts = makeTexts(static_cast<int>(state.range(0)), everyLine);
    for (auto _ : state) {
        benchmark::DoNotOptimize(diff::diff(texts.expected, texts.actual, diff::REPORT_TRAILING_EXTRA_LINES));
    }
    state.SetComplexityN(state.range(0));
}

void BM_GnuDiff(benchmark::State& state, bool everyLine) {
    const TextPair texts = makeTexts(static_cast<int>(state.range(0)), everyLine);
    char folder[] = "/tmp/diffbenchXXXXXX";  // a fresh private folder, so no one else's file is overwritten
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string first = std::string(folder) + "/expected.txt";
    const std::string second = std::string(folder) + "/actual.txt";
    writeFile(first, texts.expected);
    writeFile(second, texts.actual);
    for (auto _ : state) {
        if (!runGnuDiff(first, second)) {
            state.SkipWithError("/usr/bin/diff did not run");
            break;
        }
    }
    std::remove(first.c_str());
    std::remove(second.c_str());
    rmdir(folder);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Diff, scattered, false)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_GnuDiff, scattered, false)
    ->UseRealTime()  // the work is done by a child process, outside this process's CPU time
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_Diff, every_line, true)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GnuDiff, every_line, true)->UseRealTime()->Arg(100000)->Unit(benchmark::kMillisecond);
