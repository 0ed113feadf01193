#pragma once
// Map<K, V>: an association from keys to values kept in ascending key order (strings byte by byte, so
// capitals sort first), whose iterators visit the keys and detect keys added or removed behind them.

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "checkediterator.h"
#include "vector.h"

namespace veltramlib {
namespace collections {

// The key order of every Map: K's own less-than, called through one function object.
template <typename K>
std::function<bool(const K&, const K&)> checkedLess() {
    return std::less<K>();
}

}  // namespace collections
}  // namespace veltramlib

template <typename K, typename V>
class Map {
private:
    using Entries = std::map<K, V, std::function<bool(const K&, const K&)>>;

public:
    using key_type = K;
    using mapped_type = V;
    // Dereferencing gives the key: a range-for loop over a map visits its keys in order.
    using const_iterator = veltramlib::collections::CheckedIterator<typename Entries::const_iterator,
                                                                    veltramlib::collections::KeyAccess>;
    using iterator = const_iterator;

    Map() : _entries(veltramlib::collections::checkedLess<K>()) {}
    // A key given twice keeps its first value.
    Map(std::initializer_list<std::pair<const K, V>> list) : Map() { _entries.insert(list); }
    virtual ~Map() = default;

    int size() const { return static_cast<int>(_entries.size()); }
    bool isEmpty() const { return _entries.empty(); }
    bool containsKey(const K& key) const { return _entries.find(key) != _entries.end(); }

    // An absent key gives a default value and is not inserted.
    V get(const K& key) const {
        auto found = _entries.find(key);
        return found == _entries.end() ? V() : found->second;
    }

    // Replacing the value of a present key is not a modification for the iterators; adding a key is.
    void put(const K& key, const V& value) { (*this)[key] = value; }
    V& operator[](const K& key) {
        const std::size_t before = _entries.size();
        V& value = _entries[key];
        if (_entries.size() != before) {
            _version.update();
        }
        return value;
    }

    // Always a modification, also when the key was absent or the map already empty.
    void remove(const K& key) {
        _entries.erase(key);
        _version.update();
    }
    void clear() {
        _entries.clear();
        _version.update();
    }

    Vector<K> keys() const {
        Vector<K> result;
        for (const auto& entry : _entries) {
            result.add(entry.first);
        }
        return result;
    }
    Vector<V> values() const {
        Vector<V> result;
        for (const auto& entry : _entries) {
            result.add(entry.second);
        }
        return result;
    }

    const_iterator begin() const { return const_iterator(&_version, _entries.begin(), _entries); }
    const_iterator end() const { return const_iterator(&_version, _entries.end(), _entries); }

private:
    Entries _entries;
    veltramlib::collections::VersionTracker _version;
};
