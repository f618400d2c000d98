/*
 * Merges grid regions, in list order, into one bounding rectangle, and marks the result invalid at
 * the first region that does not fit against what was merged before it.
 */
#include "shell/plot_window/graphical_selection.h"

#include <algorithm>

namespace {

// Region joins Rectangle on a side, sharing its rows (or columns) exactly.
bool AdjoinsTheSelection(const TGraphicalSelection &Rectangle, const TGridRegion &Region)
{
    const bool sameRows = Region.Top == Rectangle.Y1 && Region.Bottom == Rectangle.Y2;
    const bool sameCols = Region.Left == Rectangle.X1 && Region.Right == Rectangle.X2;
    if (sameRows && (Region.Right == Rectangle.X1 - 1 || Region.Left == Rectangle.X2 + 1))
        return true;
    return sameCols && (Region.Bottom == Rectangle.Y1 - 1 || Region.Top == Rectangle.Y2 + 1);
}

} // namespace

TGraphicalSelection MergeGridRegions(const std::vector<TGridRegion> &Regions, int32_t ActiveCol, int32_t ActiveRow)
{
    TGraphicalSelection selection;
    selection.Exists = true;
    if (Regions.empty()) {
        selection.X1 = selection.X2 = ActiveCol;
        selection.Y1 = selection.Y2 = ActiveRow;
        return selection;
    }
    const TGridRegion &first = Regions.front();
    selection.X1 = first.Left;
    selection.X2 = first.Right;
    selection.Y1 = first.Top;
    selection.Y2 = first.Bottom;
    for (size_t i = 1; i < Regions.size(); ++i) {
        const TGridRegion &region = Regions[i];
        // Order matters: over equal rows, columns 1-1, 2-2, 3-3 merge to 1-3, but 1-1, 3-3, 2-2
        // stop at 3-3, as column 3 does not touch column 1. A repeated or overlapping region fails
        // too. Exists stays true and the rectangle keeps the part merged so far, so Invalid must
        // be tested first.
        if (!AdjoinsTheSelection(selection, region)) {
            selection.Invalid = true;
            return selection;
        }
        selection.X1 = std::min(selection.X1, region.Left);
        selection.X2 = std::max(selection.X2, region.Right);
        selection.Y1 = std::min(selection.Y1, region.Top);
        selection.Y2 = std::max(selection.Y2, region.Bottom);
    }
    return selection;
}
