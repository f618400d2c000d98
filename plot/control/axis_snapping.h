#pragma once

class TAxis;

// Rounding of a value entered or moved with the mouse to a number the axis' pixel spacing
// makes sensible. P is the axis value of one pixel.

// Time rule: V + P with its time of day cut to the first step from 1 s to 12 h longer than P;
// from P = 12 h the time goes, from one day the days fall to a multiple of 7. Keeps the sign.
double SnapToTime(double V, double P);
// Value rule: the nearest multiple of the power of ten at or below P times 2 (leading digit 1
// to 3), 5 (4) or 10 (5 to 9); Ordinal then rounds to a whole number. Raises
// "Error hgsd987as89y" for P = 0.
double SnapToValue(double V, double P, bool Ordinal);
// V snapped by Axis' format: the time rule on date-time axes (and on elapsed-time axes when
// TimeRuleOnElapsed), the value rule elsewhere, nothing on a logarithmic axis. Raises
// "Error hgsd987as89y" when one pixel gives no change of value.
double SnapOnAxis(const TAxis &Axis, double V, bool TimeRuleOnElapsed);
