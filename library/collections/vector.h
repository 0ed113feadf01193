#pragma once
// Vector<T>: a growable array whose every indexed access is checked, with iterators that detect changes
// made to the vector while it is being walked.

#include <initializer_list>
#include <vector>

#include "checkediterator.h"
#include "errorexception.h"

namespace veltramlib {
namespace collections {

// Builds and raises the index message; out of line, so the checks in the accessors stay small. The index
// is wide because subList checks a sum that may lie outside the int range.
[[noreturn]] void raiseVectorIndexError(long long index, int min, int max, bool empty, const char* operation);

// The standard vector of bool packs its elements into bits and hands out proxy objects in place of bool&,
// so no reference to an element could be formed. A bool is therefore kept in a one-field cell; every other
// type is stored as it is.
struct BoolCell {
    BoolCell() = default;
    // Implicit, so the storage takes plain bools wherever it takes elements.
    BoolCell(bool value) : value(value) {}
    bool value = false;
};

template <typename T>
struct ElementStorage {
    using Stored = T;
    static T& element(T& stored) { return stored; }
    static const T& element(const T& stored) { return stored; }
};
template <>
struct ElementStorage<bool> {
    using Stored = BoolCell;
    static bool& element(BoolCell& stored) { return stored.value; }
    static const bool& element(const BoolCell& stored) { return stored.value; }
};

// How a vector's iterators reach the element inside its stored form.
template <typename T>
struct StoredElementAccess {
    template <typename It>
    static decltype(auto) get(const It& it) {
        return ElementStorage<T>::element(*it);
    }
};

}  // namespace collections
}  // namespace veltramlib

template <typename T>
class Grid;

template <typename T>
class Vector {
private:
    using Store = veltramlib::collections::ElementStorage<T>;
    using Storage = std::vector<typename Store::Stored>;
    using Access = veltramlib::collections::StoredElementAccess<T>;

public:
    using value_type = T;
    using iterator = veltramlib::collections::CheckedIterator<typename Storage::iterator, Access>;
    using const_iterator = veltramlib::collections::CheckedIterator<typename Storage::const_iterator, Access>;

    Vector() = default;
    Vector(int n, T value) {
        if (n < 0) {
            error("Cannot create a Vector with a negative number of elements.");
        }
        _elements.assign(static_cast<std::size_t>(n), value);
    }
    Vector(std::initializer_list<T> list) : _elements(list.begin(), list.end()) {}
    // A copy takes over the other vector's count.
    Vector(const Vector& other) = default;
    // Assignment advances the count, also when a vector is assigned to itself, so iterators made before
    // fail their next step.
    Vector& operator=(const Vector& other) {
        _elements = other._elements;
        _version.update();
        return *this;
    }
    virtual ~Vector() = default;

    int size() const { return static_cast<int>(_elements.size()); }
    bool isEmpty() const { return _elements.empty(); }

    const T& get(int index) const {
        checkElementIndex(index, "get");
        return Store::element(_elements[static_cast<std::size_t>(index)]);
    }
    T& operator[](int index) {
        checkElementIndex(index, "operator []");
        return Store::element(_elements[static_cast<std::size_t>(index)]);
    }
    const T& operator[](int index) const {
        checkElementIndex(index, "operator []");
        return Store::element(_elements[static_cast<std::size_t>(index)]);
    }

    void insert(int index, const T& value) {
        checkIndex(index, 0, size(), "insert");
        _elements.insert(_elements.begin() + index, value);
        _version.update();
    }
    // An append at index size, which is always a valid insert position: no index test, and the plain
    // amortised append rather than the general insert, which prepares to move later elements.
    void add(const T& value) {
        _elements.push_back(value);
        _version.update();
    }
    Vector& operator+=(const T& value) {
        add(value);
        return *this;
    }
    // Walks other with its checked iterators, so adding a vector to itself stops with the modification
    // error after the first element has been appended.
    Vector& addAll(const Vector& other) {
        for (const T& value : other) {
            add(value);
        }
        return *this;
    }

    T remove(int index) {
        checkIndex(index, 0, size() - 1, "remove");
        T removed = Store::element(_elements[static_cast<std::size_t>(index)]);
        _elements.erase(_elements.begin() + index);
        _version.update();
        return removed;
    }
    void clear() {
        _elements.clear();
        _version.update();
    }

    Vector subList(int start, int length) const {
        checkIndex(start, 0, size(), "subList");
        const long long stop = static_cast<long long>(start) + length;
        checkWideIndex(stop, 0, size(), "subList");
        if (length < 0) {
            error("Vector::subList: length cannot be negative");
        }
        Vector result;
        for (int i = start; i < stop; i++) {
            result.add(get(i));
        }
        return result;
    }

    iterator begin() { return iterator(&_version, _elements.begin(), _elements); }
    iterator end() { return iterator(&_version, _elements.end(), _elements); }
    const_iterator begin() const { return const_iterator(&_version, _elements.begin(), _elements); }
    const_iterator end() const { return const_iterator(&_version, _elements.end(), _elements); }

    void checkIndex(int index, int min, int max, const char* operation) const {
        checkWideIndex(index, min, max, operation);
    }

private:
    // checkIndex with the range 0 to size - 1, in one unsigned comparison: a negative index turns into
    // a value above any size, so the hot accessors pay a single test.
    void checkElementIndex(int index, const char* operation) const {
        if (static_cast<unsigned int>(index) >= _elements.size()) {
            veltramlib::collections::raiseVectorIndexError(index, 0, size() - 1, isEmpty(), operation);
        }
    }
    void checkWideIndex(long long index, int min, int max, const char* operation) const {
        if (index < min || index > max) {
            veltramlib::collections::raiseVectorIndexError(index, min, max, isEmpty(), operation);
        }
    }

    // A grid builds its new cells aside and swaps them in, so a failed resize leaves it unchanged.
    friend class Grid<T>;

    Storage _elements;
    veltramlib::collections::VersionTracker _version;
};
