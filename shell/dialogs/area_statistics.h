#pragma once

#include <memory>
#include <vector>

class TQyvObjectPlot;
class TSerieObject;
struct TRect;

// The plain series of a plot cut to a marked rectangle: for each plot series that is a TSerie
// and has points inside, in plot order, a copy (same class and settings but on no axis, with a
// data set of its own holding the plot series' caption, offsets and analysis delay) holding
// copies of those points, beside the plot series it came from.
struct TSeriesInArea
{
    std::vector<std::unique_ptr<TSerieObject>> Copies;
    std::vector<TSerieObject *> Originals;
};

// X limits from the rectangle's left and right edges on the plot's first X axis, Y limits from its
// bottom and top on each series' own Y axis (scaled from percent back to values for a series shown
// as index 100). A point is inside when its X and Y, each with the data set's offset, lie within
// the limits, both ends included. Nothing without an X axis.
TSeriesInArea CollectSeriesInArea(const TQyvObjectPlot &Plot, const TRect &Area);
