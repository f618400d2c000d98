#pragma once

#include "core/format/format_settings.h"

#include <QString>

class TQyvDataSet;

// The definition an adverse-event result carries in its CustomCalcData, as the hints and the
// series information show it; empty when the text does not read as a definition.

// Every formula followed by CR LF.
QString ShortDefinitionText(const TQyvDataSet &DataSet);
// The formulas, the validity limit, the endurance constraint and the formulas once more with the
// parameter names replaced by "[" + the caption of the input they stand for + "]"; lines end in
// CR LF.
QString LongDefinitionText(const TQyvDataSet &DataSet, const FormatSettings &Settings);
