/*
 * Words the grid's out-of-range and bad-size messages and raises them through error().
 */
#include "grid.h"

#include "errorexception.h"

namespace veltramlib {
namespace collections {

namespace {

std::string pair(int first, int second) {
    return "(" + std::to_string(first) + ", " + std::to_string(second) + ")";
}

}  // namespace

void raiseGridIndexError(int row, int column, int rowMax, int columnMax, const char* operation) {
    std::string range;
    // A maximum of -1 means no rows or no columns and leaves the brackets empty; a 1x1 grid shows
    // (0, 0), a 2x3 grid (0, 0)..(1, 2).
    if (rowMax >= 0 && columnMax >= 0) {
        range = pair(0, 0);
        if (rowMax > 0 || columnMax > 0) {
            range += ".." + pair(rowMax, columnMax);
        }
    }
    error(std::string("Grid::") + operation + ": " + pair(row, column) + " is outside of valid range [" +
          range + "]");
}

void raiseGridSizeError(int rows, int columns) {
    error("Grid::resize: Attempt to resize grid to invalid size " + pair(rows, columns));
}

}  // namespace collections
}  // namespace veltramlib
