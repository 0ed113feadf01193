#pragma once
// GridLocation: a (row, column) pair with the text form r<row>c<column>, a parser for it, a lexicographic
// order and a hash code; GridLocationRange: the locations between two corners.

#include <iosfwd>
#include <iterator>
#include <string>

class GridLocation {
public:
    GridLocation() = default;
    GridLocation(int row, int col) : row(row), col(col) {}

    std::string toString() const;

    int row = 0;
    int col = 0;
};

std::ostream& operator<<(std::ostream& out, const GridLocation& location);
// Reads r<row>c<column>; blanks may stand before each number but not before the c. On failure the
// stream's fail flag is set and the location is left unchanged.
std::istream& operator>>(std::istream& in, GridLocation& location);

bool operator==(const GridLocation& a, const GridLocation& b);
bool operator!=(const GridLocation& a, const GridLocation& b);
// Rows first, columns only when the rows are equal.
bool operator<(const GridLocation& a, const GridLocation& b);
bool operator<=(const GridLocation& a, const GridLocation& b);
bool operator>(const GridLocation& a, const GridLocation& b);
bool operator>=(const GridLocation& a, const GridLocation& b);

int hashCode(const GridLocation& location);

// The locations from a start to an end corner. Emptiness and containment follow the lexicographic order
// of GridLocation; iteration walks the rectangle the two corners span (row by row, or column by column),
// since the lexicographic interval between two rows holds every column of the rows between.
class GridLocationRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GridLocation;
        using difference_type = long;
        using pointer = const GridLocation*;
        using reference = const GridLocation&;

        iterator() = default;

        const GridLocation& operator*() const { return _current; }
        const GridLocation* operator->() const { return &_current; }
        // After the last location the iterator stands at end(); stepping it further leaves it there.
        iterator& operator++();
        iterator operator++(int);
        bool operator==(const iterator& other) const;
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        friend class GridLocationRange;
        iterator(const GridLocationRange* range, const GridLocation& current, bool atEnd)
            : _range(range), _current(current), _atEnd(atEnd) {}

        const GridLocationRange* _range = nullptr;
        GridLocation _current;
        bool _atEnd = true;
    };

    GridLocationRange(int startRow, int startCol, int endRow, int endCol, bool isRowMajor = true);
    GridLocationRange(const GridLocation& start, const GridLocation& end, bool isRowMajor = true);

    const GridLocation& startLocation() const { return _start; }
    const GridLocation& endLocation() const { return _end; }
    int startRow() const { return _start.row; }
    int startCol() const { return _start.col; }
    int endRow() const { return _end.row; }
    int endCol() const { return _end.col; }
    bool isRowMajor() const { return _isRowMajor; }

    bool isEmpty() const;
    bool contains(const GridLocation& location) const;

    // begin() stands at the start location, end() at (end row + 1, end column + 1); when the rectangle
    // holds no location, begin() still stands at the start but equals end().
    iterator begin() const;
    iterator end() const;

    std::string toString() const;

private:
    GridLocation _start;
    GridLocation _end;
    bool _isRowMajor;
};

std::ostream& operator<<(std::ostream& out, const GridLocationRange& range);
