// Vector<int> against std::vector<int> on the same work: appending, indexed reads and writes, and
// range-for iteration. The checked forms should stay within 1.5x for iteration and indexed access, and
// appending on a warm heap within 1.3x.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <random>
#include <vector>

#include "vector.h"

namespace {

constexpr int kCount = 1 << 20;

// The same work through either interface.
void append(std::vector<int>& v, int value) {
    v.push_back(value);
}
void append(Vector<int>& v, int value) {
    v.add(value);
}
int elementAt(const std::vector<int>& v, int index) {
    return v[static_cast<std::size_t>(index)];
}
int elementAt(const Vector<int>& v, int index) {
    return v.get(index);
}

template <typename V>
V filled() {
    V v;
    for (int i = 0; i < kCount; i++) {
        append(v, i);
    }
    return v;
}

template <typename V>
void Add(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled<V>().size());
    }
}
BENCHMARK_TEMPLATE(Add, std::vector<int>);
BENCHMARK_TEMPLATE(Add, Vector<int>);

// Each cell read and written through the index operator in order: v[i] = v[i] + v[i - 1]. The unchecked
// loop keeps v[i - 1] in a register; a checked access may leave the loop, which stops the compiler from
// doing so, and from vectorising the plain sum of Get.
template <typename V>
void Indexed(benchmark::State& state) {
    V v = filled<V>();
    for (auto _ : state) {
        for (int i = 1; i < kCount; i++) {
            v[i] = v[i] + v[i - 1];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(Indexed, std::vector<int>);
BENCHMARK_TEMPLATE(Indexed, Vector<int>);

// Indexes computed from data, as in a table look-up: v[j] = v[j] + 1 for a fixed shuffled order of j.
const std::vector<int>& shuffledIndexes() {
    static const std::vector<int> order = [] {
        std::vector<int> indexes = filled<std::vector<int>>();
        std::shuffle(indexes.begin(), indexes.end(), std::mt19937(2020));
        return indexes;
    }();
    return order;
}

template <typename V>
void ComputedIndex(benchmark::State& state) {
    V v = filled<V>();
    const std::vector<int>& order = shuffledIndexes();
    for (auto _ : state) {
        for (int j : order) {
            v[j] = v[j] + 1;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(ComputedIndex, std::vector<int>);
BENCHMARK_TEMPLATE(ComputedIndex, Vector<int>);

template <typename V>
void Get(benchmark::State& state) {
    const V v = filled<V>();
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kCount; i++) {
            sum += elementAt(v, i);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK_TEMPLATE(Get, std::vector<int>);
BENCHMARK_TEMPLATE(Get, Vector<int>);

template <typename V>
void RangeFor(benchmark::State& state) {
    const V v = filled<V>();
    for (auto _ : state) {
        long sum = 0;
        for (int x : v) {
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK_TEMPLATE(RangeFor, std::vector<int>);
BENCHMARK_TEMPLATE(RangeFor, Vector<int>);

// While it lives, the allocator keeps the memory a growing vector frees: no block comes from mmap and the
// top of the heap is never trimmed, so every round after the first reuses pages already faulted in and the
// figure is the cost of the appends alone, not of the page faults that otherwise hide it. The defaults
// come back afterwards for the benchmarks that follow.
class WarmHeap {
public:
    WarmHeap() {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, kNeverTrim);
    }
    ~WarmHeap() {
        mallopt(M_MMAP_MAX, kDefaultMmapMax);
        mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    }
    WarmHeap(const WarmHeap&) = delete;
    WarmHeap& operator=(const WarmHeap&) = delete;

private:
    static constexpr int kNeverTrim = 1 << 30;
    static constexpr int kDefaultMmapMax = 65536;
    static constexpr int kDefaultTrimThreshold = 128 * 1024;
};

constexpr int kWarmCount = 5000000;

template <typename V>
void AddOnWarmHeap(benchmark::State& state) {
    const WarmHeap warm;
    for (auto _ : state) {
        V v;
        for (int i = 0; i < kWarmCount; i++) {
            append(v, i);
        }
        benchmark::DoNotOptimize(v.size());
    }
}
BENCHMARK_TEMPLATE(AddOnWarmHeap, std::vector<int>)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AddOnWarmHeap, Vector<int>)->Unit(benchmark::kMillisecond);

}  // namespace
