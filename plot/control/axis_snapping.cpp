/*
 * Rounds an axis value to a step that suits the zoom. SnapOnAxis measures what one pixel is worth
 * on the axis, then passes it with the value to the time rule or the value rule, depending on the
 * axis format.
 */
#include "plot/control/axis_snapping.h"

#include "core/axis/axis.h"
#include "platform/base/exception.h"

#include <array>
#include <cmath>

namespace {

constexpr double Second = 1.0 / 86400;

} // namespace

double SnapToTime(double V, double P)
{
    constexpr std::array<double, 15> Steps = {1,   5,    10,   15,   30,    60,    300,  600,
                                              900, 1800, 3600, 7200, 10800, 21600, 43200};
    const double shifted = V + P;
    const double magnitude = std::fabs(shifted);
    double days = std::floor(magnitude);
    double time = magnitude - days;
    if (P >= 0.5) {
        time = 0;
        if (P >= 1)
            days = std::floor(days / 7) * 7;
    } else {
        // For V = 100.51 and P = 0.001 (86.4 s) the first longer step is 300 s; the time of day of
        // 100.511 is cut from 44150.4 s to 44100 s, 12:15.
        for (const double seconds : Steps) {
            const double step = seconds * Second;
            if (step > P) {
                // Whole steps of the time of day; a hair below a step boundary counts as on it.
                time = std::floor(time / step + 1e-9) * step;
                break;
            }
        }
    }
    const double result = days + time;
    return shifted < 0 ? -result : result;
}

double SnapToValue(double V, double P, bool Ordinal)
{
    const double magnitude = std::fabs(P);
    // Zero has no logarithm to take the power of ten from.
    if (magnitude == 0 || !std::isfinite(magnitude))
        throw Exception(QStringLiteral("Error hgsd987as89y"));
    const double power = std::pow(10.0, std::floor(std::log10(magnitude)));
    // The small addition keeps a quotient that lands just under a whole digit from losing one. P =
    // 0.03 gives power 0.01, digit 3 and step 0.02, so 1.234 becomes 1.24.
    const int leading = static_cast<int>(std::floor(magnitude / power + 1e-9));
    const double step = power * (leading <= 3 ? 2 : leading == 4 ? 5 : 10);
    const double snapped = std::round(V / step) * step;
    return Ordinal ? std::round(snapped) : snapped;
}

double SnapOnAxis(const TAxis &Axis, double V, bool TimeRuleOnElapsed)
{
    // Returns before the pixel measurement, since on a logarithmic axis one pixel is not worth the
    // same everywhere.
    if (Axis.GetLogarithmic())
        return V;
    const bool horizontal = Axis.GetHorizontal();
    const double p = horizontal ? std::fabs(Axis.GetValueFromPixel(0, 0) - Axis.GetValueFromPixel(1, 0))
                                : std::fabs(Axis.GetValueFromPixel(0, 0) - Axis.GetValueFromPixel(0, 1));
    if (p == 0 || !std::isfinite(p))
        throw Exception(QStringLiteral("Error hgsd987as89y"));
    const TSerieAxisCapabilities format = Axis.GetAxisFormat();
    if (format == sac1900DateTime || (format == sacElapsedTime && TimeRuleOnElapsed))
        return SnapToTime(V, p);
    return SnapToValue(V, p, format == sacOrdinal);
}
