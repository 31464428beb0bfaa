// Column runs of a one-pixel polyline: merging within a column, the split of
// a step between columns, lines backwards and lines from far away.
#include "ColumnSpans.h"

#include <gtest/gtest.h>

#include <vector>

using HvZOR::CColumnSpans;

namespace
{
std::vector<wxRect> Spans(const std::vector<wxPoint>& path, int firstColumn = -100, int lastColumn = 100)
{
    std::vector<wxRect> columns = {wxRect(9, 9, 9, 9)}; // left from an earlier path
    CColumnSpans spans(columns, firstColumn, lastColumn);
    spans.Start(path.front());
    for (size_t i = 1; i < path.size(); ++i)
        spans.AddLine(path[i - 1], path[i]);
    spans.Finish();
    return columns;
}
} // namespace

TEST(ColumnSpansTest, RowsPerColumnFollowTheLines)
{
    struct SCase
    {
        const char* name;
        std::vector<wxPoint> path;
        std::vector<wxRect> columns;
    };
    const SCase cases[] = {
        {"a single point", {{4, 7}}, {{4, 7, 1, 1}}},
        {"a run within one column is one rectangle", {{5, 10}, {5, 2}, {5, 7}}, {{5, 2, 1, 9}}},
        {"a step to the next column splits half-way", {{0, 0}, {1, 10}}, {{0, 0, 1, 6}, {1, 5, 1, 6}}},
        {"a step down splits the same way", {{0, 10}, {1, 0}}, {{0, 5, 1, 6}, {1, 0, 1, 6}}},
        {"a flat line covers one row per column",
         {{0, 3}, {3, 3}},
         {{0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}},
        {"a line backwards", {{3, 0}, {1, 4}}, {{3, 0, 1, 2}, {2, 1, 1, 3}, {1, 3, 1, 2}}},
        {"a column reached again later is a rectangle of its own",
         {{0, 0}, {0, 4}, {1, 4}, {0, 8}},
         {{0, 0, 1, 5}, {1, 4, 1, 3}, {0, 6, 1, 3}}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.columns, Spans(c.path)) << c.name;
}

TEST(ColumnSpansTest, LinesFromFarAwayYieldOnlyTheWantedColumns)
{
    // A trace value far off the graph is held a million pixels away.
    const std::vector<wxRect> columns = Spans({{-1048576, 0}, {10, 0}, {1048576, 0}}, 0, 20);
    ASSERT_EQ(21u, columns.size());
    for (int x = 0; x <= 20; ++x)
        EXPECT_EQ(wxRect(x, 0, 1, 1), columns[static_cast<size_t>(x)]) << "column " << x;
    EXPECT_TRUE(Spans({{-1048576, 0}, {-1000, 5}}, 0, 20).empty());
}
