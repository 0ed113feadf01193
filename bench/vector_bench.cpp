// Vector<int> against std::vector<int> on the same work: appending, indexed reads and writes, and
// range-for iteration. The checked forms should stay within 1.5x for iteration and indexed access.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "vector.h"

namespace {

constexpr int kCount = 1 << 20;

template <typename V>
V filled() {
    V v;
    for (int i = 0; i < kCount; i++) {
        v.push_back(i);
    }
    return v;
}

Vector<int> filledVector() {
    Vector<int> v;
    for (int i = 0; i < kCount; i++) {
        v.add(i);
    }
    return v;
}

void StdVectorAdd(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < kCount; i++) {
            v.push_back(i);
        }
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(StdVectorAdd);

void VectorAdd(benchmark::State& state) {
    for (auto _ : state) {
        Vector<int> v;
        for (int i = 0; i < kCount; i++) {
            v.add(i);
        }
        benchmark::DoNotOptimize(&v[0]);
    }
}
BENCHMARK(VectorAdd);

// Each cell read and written through the index operator in order: v[i] = v[i] + v[i - 1]. The unchecked
// loop keeps v[i - 1] in a register; a checked access may leave the loop, which stops the compiler from
// doing so, and from vectorising the plain sum below.
void StdVectorIndexed(benchmark::State& state) {
    std::vector<int> v = filled<std::vector<int>>();
    for (auto _ : state) {
        for (int i = 1; i < kCount; i++) {
            v[static_cast<std::size_t>(i)] =
                v[static_cast<std::size_t>(i)] + v[static_cast<std::size_t>(i - 1)];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StdVectorIndexed);

void VectorIndexed(benchmark::State& state) {
    Vector<int> v = filledVector();
    for (auto _ : state) {
        for (int i = 1; i < kCount; i++) {
            v[i] = v[i] + v[i - 1];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VectorIndexed);

// Indexes computed from data, as in a table look-up: v[j] = v[j] + 1 for a fixed shuffled order of j.
const std::vector<int>& shuffledIndexes() {
    static const std::vector<int> order = [] {
        std::vector<int> indexes = filled<std::vector<int>>();
        std::shuffle(indexes.begin(), indexes.end(), std::mt19937(2020));
        return indexes;
    }();
    return order;
}

void StdVectorComputedIndex(benchmark::State& state) {
    std::vector<int> v = filled<std::vector<int>>();
    const std::vector<int>& order = shuffledIndexes();
    for (auto _ : state) {
        for (int j : order) {
            v[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(j)] + 1;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StdVectorComputedIndex);

void VectorComputedIndex(benchmark::State& state) {
    Vector<int> v = filledVector();
    const std::vector<int>& order = shuffledIndexes();
    for (auto _ : state) {
        for (int j : order) {
            v[j] = v[j] + 1;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VectorComputedIndex);

void StdVectorGet(benchmark::State& state) {
    const std::vector<int> v = filled<std::vector<int>>();
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kCount; i++) {
            sum += v[static_cast<std::size_t>(i)];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StdVectorGet);

void VectorGet(benchmark::State& state) {
    const Vector<int> v = filledVector();
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kCount; i++) {
            sum += v.get(i);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(VectorGet);

void StdVectorRangeFor(benchmark::State& state) {
    const std::vector<int> v = filled<std::vector<int>>();
    for (auto _ : state) {
        long sum = 0;
        for (int x : v) {
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StdVectorRangeFor);

void VectorRangeFor(benchmark::State& state) {
    const Vector<int> v = filledVector();
    for (auto _ : state) {
        long sum = 0;
        for (int x : v) {
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(VectorRangeFor);

}  // namespace
