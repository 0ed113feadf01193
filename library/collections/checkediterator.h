#pragma once
// Modification counts and the iterators that check them: an iterator records its collection's count when
// it is made and raises an error once the collection has changed behind it, so a range-for loop whose body
// adds to or removes from the collection it walks is stopped with a message instead of undefined behaviour.

#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

namespace veltramlib {
namespace collections {

// A collection's modification count. Assigning a tracker advances its own count rather than copying the
// other's, so a collection that is assigned to invalidates the iterators made before.
class VersionTracker {
public:
    VersionTracker() = default;
    VersionTracker(const VersionTracker& other) = default;
    VersionTracker& operator=(VersionTracker) {
        update();
        return *this;
    }

    int version() const { return static_cast<int>(_version); }
    // Unsigned, so the count wraps at 32 bits instead of overflowing.
    void update() { ++_version; }

private:
    std::uint32_t _version = 0;
};

// Raise the iterator messages; kept out of line so the checks in the iterators stay small.
[[noreturn]] void raiseIteratorError(const char* message);
[[noreturn]] void raiseModificationError(const std::string& operation);

// Raises the modification error when the collection's count differs from the one the iterator recorded.
template <typename Iterator>
void checkVersion(const VersionTracker& tracker, const Iterator& iterator, const std::string& operation) {
    if (tracker.version() != iterator.version()) {
        raiseModificationError(operation);
    }
}

// How an iterator reaches its element: a sequence yields the element, a map yields the key.
struct ElementAccess {
    template <typename It>
    static decltype(auto) get(const It& it) {
        return *it;
    }
};
struct KeyAccess {
    template <typename It>
    static const auto& get(const It& it) {
        return it->first;
    }
};

template <typename It, typename Access = ElementAccess>
class CheckedIterator {
public:
    using iterator_category = typename std::iterator_traits<It>::iterator_category;
    using difference_type = typename std::iterator_traits<It>::difference_type;
    using reference = decltype(Access::get(std::declval<const It&>()));
    using value_type = std::remove_cv_t<std::remove_reference_t<reference>>;
    using pointer = std::add_pointer_t<std::remove_reference_t<reference>>;

    // An iterator of no collection: every operation on it raises.
    CheckedIterator() = default;

    template <typename Container>
    CheckedIterator(const VersionTracker* tracker, It position, Container& container)
        : _version(tracker->version()),
          _tracker(tracker),
          _current(position),
          _begin(container.begin()),
          _end(container.end()) {}

    // A constant iterator from a mutable one of the same collection.
    template <typename Other, typename = std::enable_if_t<std::is_convertible<Other, It>::value &&
                                                          !std::is_same<Other, It>::value>>
    CheckedIterator(const CheckedIterator<Other, Access>& other)
        : _version(other._version),
          _tracker(other._tracker),
          _current(other._current),
          _begin(other._begin),
          _end(other._end) {}

    reference operator*() const {
        requireTracker("Cannot dereference an uninitialized iterator.");
        checkCount();
        if (_current == _end) {
            raiseIteratorError("Iterator out of range.");
        }
        return Access::get(_current);
    }
    pointer operator->() const { return std::addressof(**this); }

    CheckedIterator& operator++() {
        requireTracker("Cannot advance an uninitialized iterator.");
        checkCount();
        if (_current == _end) {
            raiseIteratorError("Cannot advance an iterator past end of range.");
        }
        ++_current;
        return *this;
    }
    CheckedIterator operator++(int) {
        CheckedIterator before = *this;
        ++*this;
        return before;
    }

    CheckedIterator& operator--() {
        requireTracker("Cannot back up an uninitialized iterator.");
        checkCount();
        if (_current == _begin) {
            raiseIteratorError("Cannot back up an iteartor before start of range.");
        }
        --_current;
        return *this;
    }
    CheckedIterator operator--(int) {
        CheckedIterator before = *this;
        --*this;
        return before;
    }

    // Jumps are bounded by the range the iterator was made over: a position outside it could not even be
    // formed without undefined behaviour, so it is refused before the move.
    CheckedIterator& operator+=(difference_type n) {
        moveBy(n, false);
        return *this;
    }
    CheckedIterator& operator-=(difference_type n) {
        moveBy(n, true);
        return *this;
    }
    CheckedIterator operator+(difference_type n) const {
        CheckedIterator moved = *this;
        return moved += n;
    }
    friend CheckedIterator operator+(difference_type n, const CheckedIterator& it) { return it + n; }
    CheckedIterator operator-(difference_type n) const {
        CheckedIterator moved = *this;
        return moved -= n;
    }
    reference operator[](difference_type n) const { return *(*this + n); }

    difference_type operator-(const CheckedIterator& other) const {
        if (_tracker == nullptr || other._tracker == nullptr) {
            raiseIteratorError("Cannot subtract uninitialized iterators.");
        }
        // A distance to or from a stale position means nothing, so both sides must still match the count.
        checkCount();
        other.checkCount();
        if (_tracker != other._tracker) {
            raiseIteratorError("Cannot subtract iterators from two different containers.");
        }
        return _current - other._current;
    }

    // Comparisons never check the count: a loop's end test keeps working after a change, and the next
    // step or dereference reports it.
    bool operator==(const CheckedIterator& other) const {
        requireComparable(other, "Cannot compare iterators from two different containers.");
        return _current == other._current;
    }
    bool operator!=(const CheckedIterator& other) const { return !(*this == other); }

    bool operator<(const CheckedIterator& other) const {
        requireComparable(other, "Cannot compare iterators from different containers.");
        return _current < other._current;
    }
    bool operator>(const CheckedIterator& other) const { return other < *this; }
    bool operator<=(const CheckedIterator& other) const { return !(other < *this); }
    bool operator>=(const CheckedIterator& other) const { return !(*this < other); }

    int version() const {
        requireTracker("Cannot get version from an uninitialized iterator.");
        return _version;
    }

private:
    template <typename, typename>
    friend class CheckedIterator;

    void requireTracker(const char* message) const {
        if (_tracker == nullptr) {
            raiseIteratorError(message);
        }
    }
    // Equality and order word the different-collections message differently, so each passes its own.
    void requireComparable(const CheckedIterator& other, const char* differentCollections) const {
        if (_tracker == nullptr || other._tracker == nullptr) {
            raiseIteratorError("Cannot compare an uninitialized iterator.");
        }
        if (_tracker != other._tracker) {
            raiseIteratorError(differentCollections);
        }
    }
    // No operation text: the iterators' message is the two modification lines alone.
    void checkCount() const { checkVersion(*_tracker, *this, std::string()); }

    // Moves n places forward (or back), refusing any target outside [begin, end]. The distances are
    // compared rather than the positions, so no position outside the range is ever computed.
    void moveBy(difference_type n, bool backwards) {
        requireTracker("Cannot advance uninitialized iterators.");
        checkCount();
        const difference_type ahead = _end - _current;
        const difference_type behind = _current - _begin;
        // -(n + 1) >= limit is -n > limit without negating the most negative n.
        const bool pastEnd = backwards ? (n < 0 && -(n + 1) >= ahead) : n > ahead;
        const bool beforeStart = backwards ? n > behind : (n < 0 && -(n + 1) >= behind);
        if (pastEnd) {
            raiseIteratorError("Cannot advance an iterator past end of range.");
        }
        if (beforeStart) {
            raiseIteratorError("Cannot back up an iteartor before start of range.");
        }
        if (backwards) {
            _current -= n;
        } else {
            _current += n;
        }
    }

    int _version = 0;
    const VersionTracker* _tracker = nullptr;
    It _current{};
    It _begin{};
    It _end{};
};

}  // namespace collections
}  // namespace veltramlib
