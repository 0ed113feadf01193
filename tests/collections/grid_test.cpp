/*
 * Checks Grid's indexing, resizing and error messages, then uses grids in a small maze search. The
 * typed tests run once per element type and write their cells as numbers, which the sample
 * functions turn into values of that type. Grids are copied into nested vectors, so that one
 * comparison covers both the shape and the contents. The flood fill at the end works on bool grids
 * alone.
 */
#include "grid.h"
#include "gridlocation.h"
#include "queue.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "collectionsamples.h"
#include "errormessage.h"

namespace {

// Plain vectors, which the test library can compare and print whole.
template <typename T>
using Cells = std::vector<std::vector<T>>;

// Reads through a const Grid, so the const operator[] is exercised as well. A grid without rows
// gives an empty result.
template <typename T>
Cells<T> cells(const Grid<T>& g) {
    Cells<T> out(static_cast<std::size_t>(g.numRows()));
    for (int r = 0; r < g.numRows(); r++) {
        for (int c = 0; c < g.numCols(); c++) {
            out[static_cast<std::size_t>(r)].push_back(g[r][c]);
        }
    }
    return out;
}

// The cells a table names by number, row by row.
template <typename T>
Cells<T> cellsOf(std::initializer_list<std::initializer_list<int>> rows) {
    Cells<T> out;
    for (std::initializer_list<int> row : rows) {
        out.push_back(samples<T>(row));
    }
    return out;
}

// Built from T() directly, which equals sample<T>(0), so it matches tables that write default
// cells as 0.
template <typename T>
Cells<T> defaults(int rows, int columns) {
    return Cells<T>(static_cast<std::size_t>(rows), std::vector<T>(static_cast<std::size_t>(columns), T()));
}

// Holds 1, 2 over 3, 4, written half through set and half through operator[], so both ways of
// writing are covered. For bool the cells are true, false, true, false.
template <typename T>
Grid<T> twoByTwo() {
    Grid<T> g(2, 2);
    g.set(0, 0, sample<T>(1));
    g.set(0, 1, sample<T>(2));
    g[1][0] = sample<T>(3);
    g[1][1] = sample<T>(4);
    return g;
}

}  // namespace

// An empty fixture: it only carries the element type into the typed tests.
template <typename T>
class GridOf : public ::testing::Test {};
TYPED_TEST_SUITE(GridOf, CollectionElementTypes, CollectionElementTypeNames);

TYPED_TEST(GridOf, IndexMessagesNameTheRange) {
    using T = TypeParam;
    Grid<T> none(0, 5);
    Grid<T> single(1, 1);
    Grid<T> wide(1, 5);
    Grid<T> small(3, 2);
    const Grid<T>& constSmall = small;
    struct Case {
        std::function<void()> call;
        const char* want;
    };
    // The range has three forms: [] for a grid without cells, a single location for one cell, and
    // first..last otherwise. The probe case shows that checkIndexes takes its range and its method
    // name from the arguments: (4, 0) is the last location there, though the grid ends at (2, 1).
    const Case cases[] = {
        {[&] { none[0][0]; }, "Grid::operator [][]: (0, 0) is outside of valid range []"},
        {[&] { single[1][0]; }, "Grid::operator [][]: (1, 0) is outside of valid range [(0, 0)]"},
        {[&] { small.set(3, 1, sample<T>(9)); },
         "Grid::set: (3, 1) is outside of valid range [(0, 0)..(2, 1)]"},
        {[&] { wide[0][5]; }, "Grid::operator [][]: (0, 5) is outside of valid range [(0, 0)..(0, 4)]"},
        {[&] { constSmall[0][-1]; },
         "Grid::operator [][]: (0, -1) is outside of valid range [(0, 0)..(2, 1)]"},
        {[&] { small.checkIndexes(5, 0, 4, 0, "probe"); },
         "Grid::probe: (5, 0) is outside of valid range [(0, 0)..(4, 0)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
    // The refused set call must not have written its 9 anywhere.
    EXPECT_EQ(cells(small), defaults<T>(3, 2));
}

TYPED_TEST(GridOf, CellsAreReferencesToTheStoredElements) {
    using T = TypeParam;
    Grid<T> g(2, 3);
    const Grid<T>& view = g;
    // Matters most for bool: a packed store such as std::vector<bool> hands out proxy objects, not
    // bool&.
    static_assert(std::is_same<decltype(g[0][0]), T&>::value, "a row's operator[] gives a reference");
    T& cell = g[1][2];
    cell = sample<T>(5);
    EXPECT_EQ(view[1][2], sample<T>(5));
    EXPECT_EQ(&g[1][2], &cell);
    // One row down is one full row of 3 columns further on in memory.
    EXPECT_EQ(&g[1][0] - &g[0][0], 3);  // row by row, contiguous
}

TYPED_TEST(GridOf, ResizeKeepsCellsInTheirPlacesOrResetsThem) {
    using T = TypeParam;
    Grid<T> grown = twoByTwo<T>();
    grown.resize(3, 3, true);
    // Cells keep their row and column, not their position in storage: copying the elements in
    // sequence would give 1, 2, 3 in the first row.
    EXPECT_EQ(cells(grown), cellsOf<T>({{1, 2, 0}, {3, 4, 0}, {0, 0, 0}}));

    Grid<T> reset = twoByTwo<T>();
    reset.resize(3, 3);  // retain defaults to false
    EXPECT_EQ(cells(reset), defaults<T>(3, 3));

    Grid<T> shrunk(3, 3);
    // Numbers the cells 1 to 9 row by row: i = 5 puts 6 at (1, 2). Cutting to two by two must then
    // keep 1, 2 and 4, 5.
    for (int i = 0; i < 9; i++) {
        shrunk.set(i / 3, i % 3, sample<T>(i + 1));
    }
    shrunk.resize(2, 2, true);
    EXPECT_EQ(cells(shrunk), cellsOf<T>({{1, 2}, {4, 5}}));

    Grid<T> same = twoByTwo<T>();
    same.resize(2, 2, true);
    EXPECT_EQ(cells(same), cellsOf<T>({{1, 2}, {3, 4}}));
    // An unchanged size is no shortcut: without retain the cells are still reset.
    same.resize(2, 2, false);
    EXPECT_EQ(cells(same), defaults<T>(2, 2));

    // 7 is odd, so for bool the fill value is true and differs from a default cell.
    Grid<T> filled(2, 3, sample<T>(7));
    EXPECT_EQ(filled.numRows(), 2);
    EXPECT_EQ(filled.numCols(), 3);
    EXPECT_EQ(cells(filled), cellsOf<T>({{7, 7, 7}, {7, 7, 7}}));
}

TYPED_TEST(GridOf, InvalidSizesChangeNothing) {
    using T = TypeParam;
    struct Case {
        int rows;
        int columns;
        const char* want;
    };
    // In wrapping 32-bit arithmetic 100000 * 100000 would come out as 1410065408 and INT_MAX * 2
    // as -2, so testing the product's sign alone would miss the first.
    const Case cases[] = {
        {-1, 3, "Grid::resize: Attempt to resize grid to invalid size (-1, 3)"},
        {2, -1, "Grid::resize: Attempt to resize grid to invalid size (2, -1)"},
        // More cells than an int counts: refused before anything is allocated.
        {100000, 100000, "Grid::resize: Attempt to resize grid to invalid size (100000, 100000)"},
        {INT_MAX, 2, "Grid::resize: Attempt to resize grid to invalid size (2147483647, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // A fresh grid for each case, so that damage done by one refused resize cannot show up
        // under another.
        Grid<T> g = twoByTwo<T>();
        EXPECT_EQ(messageOf([&] { g.resize(c.rows, c.columns, true); }), c.want);
        EXPECT_EQ(g.numRows(), 2);
        EXPECT_EQ(cells(g), cellsOf<T>({{1, 2}, {3, 4}}));
        // The constructor must refuse the same sizes with the same text, including the resize
        // prefix.
        EXPECT_EQ(messageOf([&] { Grid<T>(c.rows, c.columns); }), c.want);
    }
    // INT_MAX / 4096 is 524287: a long single row is still a valid size.
    Grid<T> line(1, INT_MAX / 4096);
    EXPECT_EQ(line.numCols(), INT_MAX / 4096);
}

namespace {

// Marks every open cell that four-way steps reach from the start, as a maze search does with its
// visited grid.
Grid<bool> floodFill(const Grid<bool>& wall, int startRow, int startColumn) {
    // New cells start as false, so nothing counts as visited yet.
    Grid<bool> visited(wall.numRows(), wall.numCols());
    Queue<GridLocation> pending;
    pending.enqueue(GridLocation(startRow, startColumn));
    while (!pending.isEmpty()) {
        const GridLocation here = pending.dequeue();
        // Locations are queued unchecked and judged here, so ones off the grid, such as (-1, 0),
        // and repeated ones are dropped. The bounds tests come first because indexing outside the
        // grid raises an error.
        if (here.row < 0 || here.row >= wall.numRows() || here.col < 0 || here.col >= wall.numCols() ||
            wall[here.row][here.col] || visited[here.row][here.col]) {
            continue;
        }
        // Marking the cell before its neighbours are queued makes each cell expand at most once,
        // which is what ends the loop when paths form a circle.
        visited[here.row][here.col] = true;
        pending.enqueue(GridLocation(here.row - 1, here.col));
        pending.enqueue(GridLocation(here.row + 1, here.col));
        pending.enqueue(GridLocation(here.row, here.col - 1));
        pending.enqueue(GridLocation(here.row, here.col + 1));
    }
    return visited;
}

}  // namespace

TEST(Grid, FloodFillOverBoolGrids) {
    const std::vector<std::string> maze = {
        "..#....",  //
        ".##.##.",  //
        "..#.#..",  //
        "###.#.#",  //
        "....#..",
    };
    Grid<bool> wall(static_cast<int>(maze.size()), static_cast<int>(maze[0].size()));
    for (int r = 0; r < wall.numRows(); r++) {
        for (int c = 0; c < wall.numCols(); c++) {
            wall.set(r, c, maze[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#');
        }
    }
    // From the bottom left corner the way leads right to column 3, up to the top row, along it to
    // column 6 and down the right side. The five open cells at the top left are walled off and
    // must stay dots.
    const Grid<bool> visited = floodFill(wall, 4, 0);
    std::vector<std::string> picture = maze;
    for (int r = 0; r < visited.numRows(); r++) {
        for (int c = 0; c < visited.numCols(); c++) {
            if (visited[r][c]) {
                picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 'o';
            }
        }
    }
    const std::vector<std::string> want = {
        "..#oooo",  //
        ".##o##o",  //
        "..#o#oo",  //
        "###o#o#",  //
        "oooo#oo",
    };
    EXPECT_EQ(picture, want);
    // The start (0, 2) is a wall, so it is dropped at the first dequeue and the queue runs empty.
    EXPECT_EQ(cells(floodFill(wall, 0, 2)), defaults<bool>(5, 7));  // starting on a wall reaches nothing
}
