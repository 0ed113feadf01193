// Map<std::string, int> and Set<std::string> against std::map and std::set on the same 1,000,000 words:
// counting them in, looking each one up, and walking the keys in order. The target is 1.2x at most.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map.h"
#include "set.h"

namespace {

// With ten times as many words as vocabulary entries, an entry is drawn about ten times on
// average, so most insertions meet a key that is already there.
constexpr int kWords = 1000000;
// An upper bound on the number of distinct keys: short random words can coincide, and an entry may
// never be drawn.
constexpr int kVocabulary = 100000;

// A fixed text: words of 3 to 10 letters, upper and lower case, drawn from a vocabulary so that most of
// them repeat, as in a real file.
const std::vector<std::string>& words() {
    // Built on the first call and then shared by reference, so both sides of each comparison work
    // on the same text.
    static const std::vector<std::string> text = [] {
        // The constant seed makes the text repeat from run to run with the same standard library.
        std::mt19937 random(20201);
        std::uniform_int_distribution<int> length(3, 10);
        std::uniform_int_distribution<int> letter(0, 51);
        std::vector<std::string> vocabulary;
        for (int i = 0; i < kVocabulary; i++) {
            std::string word;
            // The length is drawn once, in the initialiser; the loop then counts it down.
            for (int n = length(random); n > 0; n--) {
                const int l = letter(random);
                // 0 to 25 give lower case and 26 to 51 upper case: 27 becomes 'A' + 27 - 26, which
                // is 'B'.
                word += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
            }
            vocabulary.push_back(word);
        }
        // Both bounds are inclusive, hence the - 1 to stay within the vector.
        std::uniform_int_distribution<int> pick(0, kVocabulary - 1);
        std::vector<std::string> all;
        for (int i = 0; i < kWords; i++) {
            all.push_back(vocabulary[static_cast<std::size_t>(pick(random))]);
        }
        return all;
    }();
    return text;
}

// The same work through either interface: the standard containers' names on one side, the library's on
// the other.
void addWord(std::set<std::string>& set, const std::string& word) {
    set.insert(word);
}
void addWord(Set<std::string>& set, const std::string& word) {
    set.add(word);
}
bool holds(const std::set<std::string>& set, const std::string& word) {
    return set.count(word) != 0;
}
bool holds(const Set<std::string>& set, const std::string& word) {
    return set.contains(word);
}
int countOf(const std::map<std::string, int>& counts, const std::string& word) {
    // operator[] would insert a missing word and cannot be called on a const map, so the lookup
    // goes through find.
    auto found = counts.find(word);
    return found == counts.end() ? 0 : found->second;
}
int countOf(const Map<std::string, int>& counts, const std::string& word) {
    return counts.get(word);
}
// A standard map visits its entries, a library map its keys.
const std::string& keyOf(const std::pair<const std::string, int>& entry) {
    return entry.first;
}
// Also serves both kinds of set, whose elements are the strings themselves.
const std::string& keyOf(const std::string& key) {
    return key;
}

template <typename M>
M countedMap() {
    M counts;
    for (const std::string& word : words()) {
        // Counting relies on a new key starting at zero, as std::map's operator[] guarantees.
        counts[word]++;
    }
    return counts;
}

template <typename S>
S filledSet() {
    S set;
    for (const std::string& word : words()) {
        addWord(set, word);
    }
    return set;
}

// Adding up the key lengths makes the walk read every element and gives a result that depends on
// all of them.
template <typename C>
std::size_t keyBytes(const C& collection) {
    std::size_t total = 0;
    for (const auto& element : collection) {
        total += keyOf(element).size();
    }
    return total;
}

// The map is a temporary, so each iteration times its destruction as well as the counting.
template <typename M>
void MapInsert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countedMap<M>().size());
    }
}
BENCHMARK_TEMPLATE(MapInsert, std::map<std::string, int>)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapInsert, Map<std::string, int>)->Unit(benchmark::kMillisecond);

// The map is built before the loop and stays out of the timing. Every word looked up is present,
// and one that occurs 3 times is looked up 3 times, adding 3 each time, 9 in all.
template <typename M>
void MapLookUp(benchmark::State& state) {
    const M counts = countedMap<M>();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& word : words()) {
            total += countOf(counts, word);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK_TEMPLATE(MapLookUp, std::map<std::string, int>)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MapLookUp, Map<std::string, int>)->Unit(benchmark::kMillisecond);

// One iteration visits each distinct key once, at most 100,000 instead of the million words, hence
// microseconds as the unit.
template <typename M>
void MapIterate(benchmark::State& state) {
    const M counts = countedMap<M>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyBytes(counts));
    }
}
BENCHMARK_TEMPLATE(MapIterate, std::map<std::string, int>)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(MapIterate, Map<std::string, int>)->Unit(benchmark::kMicrosecond);

template <typename S>
void SetInsert(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(filledSet<S>().size());
    }
}
BENCHMARK_TEMPLATE(SetInsert, std::set<std::string>)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SetInsert, Set<std::string>)->Unit(benchmark::kMillisecond);

template <typename S>
void SetLookUp(benchmark::State& state) {
    const S set = filledSet<S>();
    for (auto _ : state) {
        long found = 0;
        for (const std::string& word : words()) {
            // The bool counts as 0 or 1, so the sum is the number of words found.
            found += holds(set, word);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK_TEMPLATE(SetLookUp, std::set<std::string>)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SetLookUp, Set<std::string>)->Unit(benchmark::kMillisecond);

template <typename S>
void SetIterate(benchmark::State& state) {
    const S set = filledSet<S>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(keyBytes(set));
    }
}
BENCHMARK_TEMPLATE(SetIterate, std::set<std::string>)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(SetIterate, Set<std::string>)->Unit(benchmark::kMicrosecond);

}  // namespace
