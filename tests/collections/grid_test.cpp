#include "grid.h"
#include "queue.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "errormessage.h"

namespace {

std::vector<std::vector<int>> cells(const Grid<int>& g) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(g.numRows()));
    for (int r = 0; r < g.numRows(); r++) {
        for (int c = 0; c < g.numCols(); c++) {
            out[static_cast<std::size_t>(r)].push_back(g[r][c]);
        }
    }
    return out;
}

Grid<int> twoByTwo() {
    Grid<int> g(2, 2);
    g.set(0, 0, 1);
    g.set(0, 1, 2);
    g[1][0] = 3;
    g[1][1] = 4;
    return g;
}

}  // namespace

TEST(Grid, IndexMessagesNameTheRange) {
    Grid<int> none(0, 5);
    Grid<int> single(1, 1);
    Grid<int> wide(1, 5);
    Grid<int> small(3, 2);
    const Grid<int>& constSmall = small;
    struct Case {
        std::function<void()> call;
        const char* want;
    };
    const Case cases[] = {
        {[&] { none[0][0]; }, "Grid::operator [][]: (0, 0) is outside of valid range []"},
        {[&] { single[1][0]; }, "Grid::operator [][]: (1, 0) is outside of valid range [(0, 0)]"},
        {[&] { small.set(3, 1, 9); }, "Grid::set: (3, 1) is outside of valid range [(0, 0)..(2, 1)]"},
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
    EXPECT_EQ(cells(small), (std::vector<std::vector<int>>(3, std::vector<int>(2, 0))));
}

TEST(Grid, ResizeKeepsCellsInTheirPlacesOrResetsThem) {
    Grid<int> grown = twoByTwo();
    grown.resize(3, 3, true);
    EXPECT_EQ(cells(grown), (std::vector<std::vector<int>>{{1, 2, 0}, {3, 4, 0}, {0, 0, 0}}));

    Grid<int> reset = twoByTwo();
    reset.resize(3, 3);  // retain defaults to false
    EXPECT_EQ(cells(reset), (std::vector<std::vector<int>>(3, std::vector<int>(3, 0))));

    Grid<int> shrunk(3, 3);
    for (int i = 0; i < 9; i++) {
        shrunk.set(i / 3, i % 3, i + 1);
    }
    shrunk.resize(2, 2, true);
    EXPECT_EQ(cells(shrunk), (std::vector<std::vector<int>>{{1, 2}, {4, 5}}));

    Grid<int> same = twoByTwo();
    same.resize(2, 2, true);
    EXPECT_EQ(cells(same), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
    same.resize(2, 2, false);
    EXPECT_EQ(cells(same), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));

    Grid<std::string> filled(2, 3, "x");
    EXPECT_EQ(filled.numRows(), 2);
    EXPECT_EQ(filled.numCols(), 3);
    EXPECT_EQ(filled[1][2], "x");
}

TEST(Grid, InvalidSizesChangeNothing) {
    struct Case {
        int rows;
        int columns;
        const char* want;
    };
    const Case cases[] = {
        {-1, 3, "Grid::resize: Attempt to resize grid to invalid size (-1, 3)"},
        {2, -1, "Grid::resize: Attempt to resize grid to invalid size (2, -1)"},
        // More cells than an int counts: refused before anything is allocated.
        {100000, 100000, "Grid::resize: Attempt to resize grid to invalid size (100000, 100000)"},
        {INT_MAX, 2, "Grid::resize: Attempt to resize grid to invalid size (2147483647, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        Grid<int> g = twoByTwo();
        EXPECT_EQ(messageOf([&] { g.resize(c.rows, c.columns, true); }), c.want);
        EXPECT_EQ(g.numRows(), 2);
        EXPECT_EQ(cells(g), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
        EXPECT_EQ(messageOf([&] { Grid<int>(c.rows, c.columns); }), c.want);
    }
    Grid<int> line(1, INT_MAX / 4096);
    EXPECT_EQ(line.numCols(), INT_MAX / 4096);
}

TEST(Queue, FirstInFirstOutWithItsOwnMessages) {
    Queue<std::string> q;
    EXPECT_EQ(messageOf([&] { q.dequeue(); }), "Queue::dequeue: Attempting to dequeue an empty queue");
    EXPECT_EQ(messageOf([&] { q.peek(); }), "Queue::peek: Attempting to peek at an empty queue");
    q.enqueue("a");
    q.enqueue("b");
    q.enqueue("c");
    EXPECT_EQ(q.dequeue(), "a");
    EXPECT_EQ(q.peek(), "b");
    EXPECT_EQ(q.peek(), "b");
    EXPECT_EQ(q.size(), 2);
    q.clear();
    EXPECT_TRUE(q.isEmpty());
    q.enqueue("d");
    EXPECT_EQ(q.dequeue(), "d");

    Deque<int> d;
    EXPECT_EQ(messageOf([&] { d.dequeueFront(); }),
              "Deque::dequeueFront: Attempting to dequeue from an empty deque");
    d.enqueueBack(1);
    d.enqueueBack(2);
    EXPECT_EQ(d.dequeueFront(), 1);
    EXPECT_EQ(d.size(), 1);
}
