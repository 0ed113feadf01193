// Map<std::string, int> and Set<std::string> against std::map and std::set on the same 1,000,000 words:
// counting them in, looking each one up, and walking the keys in order. The target is 1.2x at most.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "map.h"
#include "set.h"

namespace {

constexpr int kWords = 1000000;
constexpr int kVocabulary = 100000;

// A fixed text: words of 3 to 10 letters, upper and lower case, drawn from a vocabulary so that most of
// them repeat, as in a real file.
const std::vector<std::string>& words() {
    static const std::vector<std::string> text = [] {
        std::mt19937 random(20201);
        std::uniform_int_distribution<int> length(3, 10);
        std::uniform_int_distribution<int> letter(0, 51);
        std::vector<std::string> vocabulary;
        for (int i = 0; i < kVocabulary; i++) {
            std::string word;
            for (int n = length(random); n > 0; n--) {
                const int l = letter(random);
                word += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
            }
            vocabulary.push_back(word);
        }
        std::uniform_int_distribution<int> pick(0, kVocabulary - 1);
        std::vector<std::string> all;
        for (int i = 0; i < kWords; i++) {
            all.push_back(vocabulary[static_cast<std::size_t>(pick(random))]);
        }
        return all;
    }();
    return text;
}

template <typename M>
M countedMap() {
    M counts;
    for (const std::string& word : words()) {
        counts[word]++;
    }
    return counts;
}

template <typename S, typename Insert>
S filledSet(Insert insert) {
    S set;
    for (const std::string& word : words()) {
        insert(set, word);
    }
    return set;
}

void StdMapInsert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countedMap<std::map<std::string, int>>().size());
    }
}
BENCHMARK(StdMapInsert)->Unit(benchmark::kMillisecond);

void MapInsert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countedMap<Map<std::string, int>>().size());
    }
}
BENCHMARK(MapInsert)->Unit(benchmark::kMillisecond);

void StdMapLookUp(benchmark::State& state) {
    const auto counts = countedMap<std::map<std::string, int>>();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& word : words()) {
            auto found = counts.find(word);
            total += found == counts.end() ? 0 : found->second;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(StdMapLookUp)->Unit(benchmark::kMillisecond);

void MapLookUp(benchmark::State& state) {
    const auto counts = countedMap<Map<std::string, int>>();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& word : words()) {
            total += counts.get(word);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(MapLookUp)->Unit(benchmark::kMillisecond);

void StdMapIterate(benchmark::State& state) {
    const auto counts = countedMap<std::map<std::string, int>>();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& entry : counts) {
            total += entry.first.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(StdMapIterate)->Unit(benchmark::kMicrosecond);

void MapIterate(benchmark::State& state) {
    const auto counts = countedMap<Map<std::string, int>>();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& key : counts) {
            total += key.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(MapIterate)->Unit(benchmark::kMicrosecond);

void StdSetInsert(benchmark::State& state) {
    for (auto _ : state) {
        auto set = filledSet<std::set<std::string>>([](auto& s, const std::string& w) { s.insert(w); });
        benchmark::DoNotOptimize(set.size());
    }
}
BENCHMARK(StdSetInsert)->Unit(benchmark::kMillisecond);

void SetInsert(benchmark::State& state) {
    for (auto _ : state) {
        auto set = filledSet<Set<std::string>>([](auto& s, const std::string& w) { s.add(w); });
        benchmark::DoNotOptimize(set.size());
    }
}
BENCHMARK(SetInsert)->Unit(benchmark::kMillisecond);

void StdSetLookUp(benchmark::State& state) {
    const auto set = filledSet<std::set<std::string>>([](auto& s, const std::string& w) { s.insert(w); });
    for (auto _ : state) {
        long found = 0;
        for (const std::string& word : words()) {
            found += set.count(word);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(StdSetLookUp)->Unit(benchmark::kMillisecond);

void SetLookUp(benchmark::State& state) {
    const auto set = filledSet<Set<std::string>>([](auto& s, const std::string& w) { s.add(w); });
    for (auto _ : state) {
        long found = 0;
        for (const std::string& word : words()) {
            found += set.contains(word);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(SetLookUp)->Unit(benchmark::kMillisecond);

void StdSetIterate(benchmark::State& state) {
    const auto set = filledSet<std::set<std::string>>([](auto& s, const std::string& w) { s.insert(w); });
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& word : set) {
            total += word.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(StdSetIterate)->Unit(benchmark::kMicrosecond);

void SetIterate(benchmark::State& state) {
    const auto set = filledSet<Set<std::string>>([](auto& s, const std::string& w) { s.add(w); });
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& word : set) {
            total += word.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(SetIterate)->Unit(benchmark::kMicrosecond);

}  // namespace
