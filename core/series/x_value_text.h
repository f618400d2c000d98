#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QString>

struct FormatSettings;

// An X as an axis of Format shows it: a date and time, a number, a point number or an elapsed
// time in Unit. The data table, the printed values and the statistics all write X this way.
QString XValueText(double X, TSerieAxisCapabilities Format, TIncreasingTimeScaleUnit Unit,
                   const FormatSettings &Settings);

// The heading of a column of X values in Format.
QString XColumnCaptionFor(TSerieAxisCapabilities Format);
