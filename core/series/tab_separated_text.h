#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/format/format_settings.h"
#include "core/series/serie_object.h"

#include <QString>
#include <memory>
#include <vector>

// Turns a table of TAB-separated lines into series appended to List. The first column is the X
// of each line (a number, an elapsed time "hhh:mm:ss" or a date-time, decided on the first data
// line); header lines before the data give the captions; every further column k goes into List
// position k (a value series for numbers, an event series for text), reusing the series a
// caller put there. Lines may end with CR LF, LF or CR; the text ends at its end or at a NUL.
// Malformed text raises nothing: the parse stops at the first data line it cannot read and keeps
// what it built. Numbers and times are read with Settings (the user's locale by default).
void ConvertTabSeparatedTextToSeries(const QString &Text, std::vector<std::unique_ptr<TSerieObject>> &List,
                                     const QString &FallbackCaption,
                                     const FormatSettings &Settings = SystemFormatSettings());

// The same for instrument exports that mark values under the detection limit: a value cell "<x"
// (x a number) gives a TUnderDetectionLimitPoint with Y = x (uvInclude) or Y = 0 (uvSetToZero),
// or no point (uvSkip); the form above reads such a cell as no number. Language is accepted for
// the callers that pass it and not used.
void ConvertTabSeparatedTextToSeries(const QString &Text, std::vector<std::unique_ptr<TSerieObject>> &List,
                                     TUndetectableValues UndetectableValues, const QString &DefaultCaption,
                                     uint32_t Language, const FormatSettings &Settings = SystemFormatSettings());
