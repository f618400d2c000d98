#pragma once

#include "core/browse/browse_saved_files.h"

#include <cstdint>

class TSerieObject;

// The kind of an own saved file, item 2 of its header fold.
enum TQyvFileType : uint8_t {
    ftUnknown,
    ftData,
    ftTemplate,
    ftAllData,
    ftAllTemplate,
    ftSaveSinglePlot,
    ftScreenAndMemory,
    ftSingleSerie,
    ftMonitorData,
    ftSingleEventSerie,
    ftVideoFileController,
    ftSingleTSerie,
    ftSingleTYYSerie,
    ftSingleTHistogramSerie,
    ftDrugDoseSerie
};

// The series class a saved file or a series of a saved plot holds: YY, histogram and mean-with-
// deviation series by their kind, any other plain series 0, a series that is no plain one 1.
TExtraFileInformation GetExtraFileInformation(const TSerieObject *ASerieObject);
