/*
 * Turns grid locations into text and back, orders and hashes them, and walks the rectangle between
 * two corners. The order rests on operator== and operator<, from which the other comparisons
 * derive, and a range's isEmpty() and contains() use it too. Iteration instead follows the
 * rectangle: begin() decides whether there is a cell to visit, operator++ steps until it takes on
 * end(), and the end flag stops the loop.
 */
#include "gridlocation.h"

#include "hashcode.h"

#include <istream>
#include <ostream>

std::string GridLocation::toString() const {
    return "r" + std::to_string(row) + "c" + std::to_string(col);
}

std::ostream& operator<<(std::ostream& out, const GridLocation& location) {
    return out << location.toString();
}

std::istream& operator>>(std::istream& in, GridLocation& location) {
    char letter = 0;
    if (!(in >> letter) || letter != 'r') {
        // A wrong letter is still a successful read for the stream, so the failure must be set by
        // hand.
        in.setstate(std::ios::failbit);
        return in;
    }
    int row = 0;
    if (!(in >> row)) {
        return in;
    }
    // Unlike >>, get() skips no blanks: "r 3c 4" is read, "r3 c4" fails.
    const int next = in.get();
    if (in.fail() || next != 'c') {
        in.setstate(std::ios::failbit);
        return in;
    }
    int col = 0;
    if (!(in >> col)) {
        return in;
    }
    // Stored only once both numbers are read, so "r3cx" changes neither field.
    location.row = row;
    location.col = col;
    return in;
}

bool operator==(const GridLocation& a, const GridLocation& b) {
    return a.row == b.row && a.col == b.col;
}
bool operator!=(const GridLocation& a, const GridLocation& b) {
    return !(a == b);
}
bool operator<(const GridLocation& a, const GridLocation& b) {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
}
bool operator<=(const GridLocation& a, const GridLocation& b) {
    return !(b < a);
}
bool operator>(const GridLocation& a, const GridLocation& b) {
    return b < a;
}
bool operator>=(const GridLocation& a, const GridLocation& b) {
    return !(a < b);
}

int hashCode(const GridLocation& location) {
    return combinedHashCode(location.row, location.col);
}

GridLocationRange::GridLocationRange(int startRow, int startCol, int endRow, int endCol, bool isRowMajor)
    : GridLocationRange(GridLocation(startRow, startCol), GridLocation(endRow, endCol), isRowMajor) {}

GridLocationRange::GridLocationRange(const GridLocation& start, const GridLocation& end, bool isRowMajor)
    : _start(start), _end(end), _isRowMajor(isRowMajor) {}

bool GridLocationRange::isEmpty() const {
    // This can differ from the walk: r0c5 .. r1c2 is not empty here, yet its columns run backwards
    // and iteration visits nothing.
    return _end < _start;
}

bool GridLocationRange::contains(const GridLocation& location) const {
    // Columns count only in the first and last rows: r0c0 .. r2c2 contains r1c9, which the walk
    // never reaches.
    return _start <= location && location <= _end;
}

// Always at the start location; a range whose rectangle holds no cell begins already at its end, so a walk
// over it visits nothing.
GridLocationRange::iterator GridLocationRange::begin() const {
    const bool noCell = _end.row < _start.row || _end.col < _start.col;
    return iterator(this, _start, noCell);
}

// The position one past both end coordinates, wrapped rather than overflowed at the int limit; equality
// of iterators rests on the end flag, never on this position.
GridLocationRange::iterator GridLocationRange::end() const {
    const auto after = [](int value) { return static_cast<int>(static_cast<unsigned int>(value) + 1u); };
    return iterator(this, GridLocation(after(_end.row), after(_end.col)), true);
}

std::string GridLocationRange::toString() const {
    return _start.toString() + " .. " + _end.toString();
}

std::ostream& operator<<(std::ostream& out, const GridLocationRange& range) {
    return out << range.toString();
}

GridLocationRange::iterator& GridLocationRange::iterator::operator++() {
    if (_atEnd) {
        return *this;
    }
    // Each coordinate is compared with its bound before it is stepped, so the walk never overflows.
    const GridLocationRange& range = *_range;
    // References into the current position, so one stepping rule serves both directions.
    int& inner = range._isRowMajor ? _current.col : _current.row;
    int& outer = range._isRowMajor ? _current.row : _current.col;
    const int innerStart = range._isRowMajor ? range._start.col : range._start.row;
    const int innerEnd = range._isRowMajor ? range._end.col : range._end.row;
    const int outerEnd = range._isRowMajor ? range._end.row : range._end.col;
    // Testing for inequality is enough because begin() has already flagged reversed corners as
    // ended. By rows, r0c0 .. r1c1 gives r0c0, r0c1, r1c0, r1c1, then end().
    if (inner != innerEnd) {
        inner++;
    } else if (outer != outerEnd) {
        inner = innerStart;
        outer++;
    } else {
        *this = range.end();
    }
    return *this;
}

GridLocationRange::iterator GridLocationRange::iterator::operator++(int) {
    iterator before = *this;
    ++*this;
    return before;
}

bool GridLocationRange::iterator::operator==(const iterator& other) const {
    // An ended iterator equals any other ended one, including a default-made one, whatever their
    // positions or ranges.
    if (_atEnd || other._atEnd) {
        return _atEnd == other._atEnd;
    }
    return _current == other._current;
}
