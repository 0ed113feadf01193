#pragma once
// Element values for the collection tests that run once per element type, and a walk that reads a
// collection through its checked iterators.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

// bool is stored differently from every other type, and strings own heap memory: the element tests run
// for all three.
using CollectionElementTypes = ::testing::Types<int, bool, std::string>;

// Short names for the typed tests' titles.
struct CollectionElementTypeNames {
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same<T, int>::value) {
            return "int";
        }
        if (std::is_same<T, bool>::value) {
            return "bool";
        }
        return "string";
    }
};

// The value a test writes as the number i, for each element type. 0 is always the default value T(), so a
// table can name default cells as 0 for every type; bool takes odd numbers as true.
template <typename T>
T sample(int i);
template <>
inline int sample<int>(int i) {
    return i;
}
template <>
inline bool sample<bool>(int i) {
    return i % 2 != 0;
}
template <>
inline std::string sample<std::string>(int i) {
    return i == 0 ? std::string() : std::to_string(i);
}

template <typename T>
std::vector<T> samples(std::initializer_list<int> numbers) {
    std::vector<T> out;
    for (int i : numbers) {
        out.push_back(sample<T>(i));
    }
    return out;
}

template <typename Collection>
std::vector<typename Collection::const_iterator::value_type> walk(const Collection& c) {
    std::vector<typename Collection::const_iterator::value_type> out;
    for (const auto& x : c) {
        out.push_back(x);
    }
    return out;
}
