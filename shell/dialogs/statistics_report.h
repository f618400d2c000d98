#pragma once

#include "core/format/format_settings.h"

#include <cstdint>
#include <memory>
#include <vector>

class QTextDocument;
class TAxis;
class TSerieObject;

// The report of the series in a marked area, written afresh into Document: a title, how many of
// the plot's PlotSeriesCount plain series have points inside, then per copy (Copies[i] holding the
// points of Originals[i] inside the area) the caption in the series' colour, how many points lie
// inside, their first, last and mean X in the format of XAxis, their largest, smallest and mean
// Y, and an end line. XAxis may be nullptr only without copies.
void WriteAreaStatisticsReport(QTextDocument &Document, const std::vector<std::unique_ptr<TSerieObject>> &Copies,
                               const std::vector<TSerieObject *> &Originals, int32_t PlotSeriesCount,
                               const TAxis *XAxis, const FormatSettings &Settings);
