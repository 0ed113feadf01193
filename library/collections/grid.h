#pragma once
// Grid<T>: a two-dimensional array of a fixed number of rows and columns, stored row by row in a Vector,
// whose every cell access is tested against the grid's bounds.

#include <algorithm>
#include <climits>
#include <string>

#include "vector.h"

namespace veltramlib {
namespace collections {

// Build and raise the grid's messages; out of line, so the checks in the accessors stay small.
[[noreturn]] void raiseGridIndexError(int row, int column, int rowMax, int columnMax, const char* operation);
[[noreturn]] void raiseGridSizeError(int rows, int columns);

}  // namespace collections
}  // namespace veltramlib

template <typename T>
class Grid {
public:
    // A row of the grid, returned by operator[]; nothing is tested until a column is applied.
    class GridRow {
    public:
        T& operator[](int column) { return _grid->cell(_row, column); }

    private:
        friend class Grid;
        GridRow(Grid* grid, int row) : _grid(grid), _row(row) {}
        Grid* _grid;
        int _row;
    };
    class GridRowConst {
    public:
        const T& operator[](int column) const { return _grid->cell(_row, column); }

    private:
        friend class Grid;
        GridRowConst(const Grid* grid, int row) : _grid(grid), _row(row) {}
        const Grid* _grid;
        int _row;
    };

    Grid() = default;
    Grid(int rows, int columns) { resize(rows, columns, false); }
    Grid(int rows, int columns, const T& value) : Grid(rows, columns) {
        std::fill(_elements._elements.begin(), _elements._elements.end(), value);
        _elements._version.update();
    }
    virtual ~Grid() = default;

    int numRows() const { return _rows; }
    int numCols() const { return _columns; }

    // Gives the grid the new shape. With retain the cells in both shapes keep their (row, column) places
    // and the rest hold T(); without it every cell holds T(), also when the shape stays the same.
    void resize(int rows, int columns, bool retain = false) {
        // The cell count must fit the element vector's int size.
        if (rows < 0 || columns < 0 || static_cast<long long>(rows) * columns > INT_MAX) {
            veltramlib::collections::raiseGridSizeError(rows, columns);
        }
        if (retain && rows == _rows && columns == _columns) {
            _elements._version.update();
            return;
        }
        // The new cells are built aside and swapped in with the new shape, so a failure while allocating
        // or copying leaves the grid as it was.
        typename Vector<T>::Storage cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
        if (retain) {
            const typename Vector<T>::Storage& old = _elements._elements;
            const int keepRows = std::min(rows, _rows);
            const int keepColumns = std::min(columns, _columns);
            for (int row = 0; row < keepRows; row++) {
                for (int column = 0; column < keepColumns; column++) {
                    cells[static_cast<std::size_t>(row) * columns + column] =
                        old[static_cast<std::size_t>(row) * _columns + column];
                }
            }
        }
        _elements._elements.swap(cells);
        _elements._version.update();
        _rows = rows;
        _columns = columns;
    }

    void set(int row, int column, const T& value) {
        checkBounds(row, column, "set");
        _elements[row * _columns + column] = value;
    }

    GridRow operator[](int row) { return GridRow(this, row); }
    GridRowConst operator[](int row) const { return GridRowConst(this, row); }

    void checkIndexes(int row, int column, int rowMax, int columnMax, std::string operation) const {
        checkRange(row, column, rowMax, columnMax, operation.c_str());
    }

private:
    void checkRange(int row, int column, int rowMax, int columnMax, const char* operation) const {
        if (row < 0 || row > rowMax || column < 0 || column > columnMax) {
            veltramlib::collections::raiseGridIndexError(row, column, rowMax, columnMax, operation);
        }
    }
    void checkBounds(int row, int column, const char* operation) const {
        checkRange(row, column, _rows - 1, _columns - 1, operation);
    }
    T& cell(int row, int column) {
        checkBounds(row, column, "operator [][]");
        return _elements[row * _columns + column];
    }
    const T& cell(int row, int column) const {
        checkBounds(row, column, "operator [][]");
        return _elements[row * _columns + column];
    }

    Vector<T> _elements;
    int _rows = 0;
    int _columns = 0;
};
