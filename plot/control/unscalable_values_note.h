#pragma once

#include <QString>

class TSerieObject;

// A series whose values its axis cannot place (beyond ±1E100, or not finite) would leave an
// empty frame without a word: the note that says so, naming the series and the range of its
// values. Empty for a series whose values fit, and for one without values or a vertical axis.
QString UnscalableValuesNote(const TSerieObject &Serie);
