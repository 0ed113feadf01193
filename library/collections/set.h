#pragma once
// Set<T>: an ordered set, stored as the keys of a Map whose modification count is the set's.

#include "errorexception.h"
#include "map.h"

namespace veltramlib {
namespace collections {

// Names the map a set keeps its elements in, and makes it.
template <typename T>
struct SetTraits {
    using ValueType = T;
    using MapType = Map<T, bool>;
    static MapType makeMap() { return MapType(); }
};

template <typename Traits>
class GenericSet {
public:
    using value_type = typename Traits::ValueType;
    using const_iterator = typename Traits::MapType::const_iterator;
    using iterator = const_iterator;

    GenericSet() : _map(Traits::makeMap()) {}
    virtual ~GenericSet() = default;

    // A count change only when the element is new, as the map's put.
    void add(const value_type& value) { _map.put(value, true); }
    bool contains(const value_type& value) const { return _map.containsKey(value); }
    void remove(const value_type& value) { _map.remove(value); }
    int size() const { return _map.size(); }
    bool isEmpty() const { return _map.isEmpty(); }

    // The smallest element.
    value_type first() const {
        if (_map.isEmpty()) {
            error("Set::first: set is empty");
        }
        return *_map.begin();
    }

    const_iterator begin() const { return _map.begin(); }
    const_iterator end() const { return _map.end(); }

private:
    typename Traits::MapType _map;
};

}  // namespace collections
}  // namespace veltramlib

template <typename T>
using Set = veltramlib::collections::GenericSet<veltramlib::collections::SetTraits<T>>;
