#pragma once

#include <cstdint>
#include <vector>

// The table's selection as one rectangle: first and last column, first and last row.
struct TGraphicalSelection
{
    bool Exists = false;
    bool Invalid = false;
    int32_t X1 = 0;
    int32_t X2 = 0;
    int32_t Y1 = 0;
    int32_t Y2 = 0;
};

// One selected region of the grid, in grid numbering.
struct TGridRegion
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// The regions, visited in order, as one rectangle: a region over the same rows that starts one
// column before it or ends one column after it widens it, one over the same columns that starts
// one row before or ends one row after lengthens it, any other makes the selection invalid.
// Without regions the active cell (column, row) is the selection.
TGraphicalSelection MergeGridRegions(const std::vector<TGridRegion> &Regions, int32_t ActiveCol, int32_t ActiveRow);
