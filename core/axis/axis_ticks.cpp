/*
 * Picks the tick steps of an axis and lists the tick positions, using plain functions that keep no
 * state between calls. ChooseAxisTics turns the interval and label count into a nice major step,
 * then searches downwards for a minor step that divides it and for a semi-minor step between the
 * two. AxisCalendarSteps takes a separate route for calendar axes, because months and years have
 * no fixed length in days, and answers real dates. AxisTicValues expands chosen steps into
 * positions.
 */
#include "core/axis/axis_ticks.h"

#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kSecond = 1.0 / SecsPerDay;
constexpr double kMinute = 1.0 / MinsPerDay;
constexpr double kHour = 1.0 / HoursPerDay;
constexpr double kMilliSecond = 1.0 / MSecsPerDay;

// In days and strictly descending: AxisNiceTimeStep takes the first entry below its limit, so an
// entry out of order would hide others.
constexpr std::array<double, 22> kTimeSteps = {
    7.0,          2.0,          1.0,          12 * kHour,    8 * kHour,      6 * kHour,   4 * kHour, 2 * kHour,
    kHour,        30 * kMinute, 15 * kMinute, 10 * kMinute,  5 * kMinute,    2 * kMinute, kMinute,   30 * kSecond,
    10 * kSecond, 5 * kSecond,  kSecond,      0.1 * kSecond, 0.01 * kSecond, kMilliSecond};

bool IsTimeFormat(TSerieAxisCapabilities Format) { return Format == sac1900DateTime || Format == sacElapsedTime; }

double Frac(double x) { return x - std::trunc(x); }

// Whole part and fraction of a quotient of steps, taking a quotient a representation error short
// of a whole number (30 minutes / 5 minutes = 5.999...) as that number.
double WholeOfRatio(double x) { return std::trunc(x + 1e-9); }
// The whole part may lie just above x, as 6 does for 5.9999999999, so the difference needs its
// absolute value.
double FracOfRatio(double x) { return std::fabs(x - WholeOfRatio(x)); }

// Whole days drop out. This suits the division test in TimeMinorStep, since each table step under
// a day divides a day evenly: a major step of 2 days gives 0, and 0 counts as divisible.
double WholeMilliSecondsOfFraction(double days) { return static_cast<double>(Round(Frac(days) * MSecsPerDay)); }

double TimeMinorStep(double major, double c, TSerieAxisCapabilities Format)
{
    // The table lookup is strict, and the small reduction also keeps c itself out. With a major
    // step of 1 hour and c of 20 minutes this gives 15 minutes; 3600000 / 900000 = 4 is whole, so
    // 15 minutes is the answer.
    double s = AxisNiceTimeStep(c - c / 1000, Format);
    for (;;) {
        if (s < kMilliSecond)
            return kMilliSecond;
        // Steps longer than a week are accepted without the division test.
        if (s > 7)
            return s;
        const double q = s < 1 ? WholeMilliSecondsOfFraction(major) / WholeMilliSecondsOfFraction(s) : major / s;
        if (Frac(q) <= 0.01)
            return s;
        s = AxisNiceTimeStep(s - s / 1000, Format);
    }
}

double ValueMinorStep(double major, double c)
{
    for (;;) {
        const double s = AxisNiceNumber(c - c / 100);
        if (s == c)
            return c;
        if (s < 1e-6)
            return 1e-6;
        // A quotient may fall just short of a whole number, so fractions near 1 pass too. For
        // major 5 and c 2.5, step 2 fails (5 / 2 = 2.5) and the next one, 1, passes.
        const double f = Frac(major / s);
        if (f <= 0.01 || f >= 0.99)
            return s;
        c = s;
    }
}

uint8_t ToByte(int64_t value) { return static_cast<uint8_t>(EnsureRange<int64_t>(value, 0, 255)); }

} // namespace

double AxisNiceNumber(double x)
{
    // Written as a negation so that NaN is caught along with zero and negative values, none of
    // which may reach log10.
    if (!(x >= 0.001))
        return 0.001;
    int e = static_cast<int>(std::floor(std::log10(x)));
    double m = x / std::pow(10.0, e);
    if (m >= 10) { // log10 rounded up at an exact power
        m /= 10;
        ++e;
    } else if (m < 1) {
        // For x just below a power of ten, log10 can round up to the whole exponent; uncorrected,
        // the leading digit would be 0.
        m *= 10;
        --e;
    }
    // Rounds down to 1, 2 or 5: 37 has mantissa 3.7, digit 3, and becomes 20.
    const int64_t digit = Trunc(m);
    const double factor = digit == 1 ? 1 : (digit <= 4 ? 2 : 5);
    return factor * std::pow(10.0, e);
}

double AxisNiceTimeStep(double x, TSerieAxisCapabilities Format)
{
    if (x <= 14) {
        for (double step : kTimeSteps)
            if (step < x)
                return step;
        return kSecond;
    }
    if (Format != sac1900DateTime)
        return AxisNiceNumber(x);
    // Nice numbers of years, at 365.25 days each: 800 days are 2.19 years, which gives 2 years or
    // 730.5 days.
    if (x > 365)
        return AxisNiceNumber(x / 365) * 365.25;
    if (x > 182.5)
        return 182.5;
    if (x > 91.25)
        return 91.25;
    if (x > 60)
        return 60;
    if (x > 31)
        return 31;
    return 14;
}

double AxisMinorStep(double major, double c, TSerieAxisCapabilities Format)
{
    return IsTimeFormat(Format) ? TimeMinorStep(major, c, Format) : ValueMinorStep(major, c);
}

uint8_t AxisSemiMinorTics(double majorTics, uint8_t minorTics, TSerieAxisCapabilities Format)
{
    // minorTics ticks cut the major step into minorTics + 1 parts.
    const double minorStep = majorTics / (minorTics + 1);
    const bool time = IsTimeFormat(Format);
    double h = time ? AxisNiceTimeStep(majorTics - kSecond, Format) : AxisNiceNumber(majorTics - majorTics / 100);
    double previous = majorTics;
    // Every candidate is smaller than the one before; the smallest nice step repeats itself, which
    // ends the search as well.
    while (h < previous && h > minorStep && !(time && h <= kSecond)) {
        const double ratio = h / minorStep;
        if (FracOfRatio(ratio) < 0.01 && FracOfRatio(majorTics / h) < 0.01)
            return ToByte(static_cast<int64_t>(WholeOfRatio(ratio)));
        previous = h;
        h = time ? AxisNiceTimeStep(h - kSecond, Format) : AxisNiceNumber(h - h / 100);
    }
    return 0;
}

namespace {

// The major step is the interval divided by this, made nice.
int64_t MajorStepDivisor(int32_t labelCount)
{
    // Roughly one major step for every three labels: 9 labels give 3.
    return labelCount > 2 ? std::max<int64_t>(Round(labelCount / 3.0), 1) : 1;
}

} // namespace

int32_t AxisCalendarYearStep(double interval, int32_t labelCount)
{
    const double years = interval / 365 / static_cast<double>(MajorStepDivisor(labelCount));
    // Spans of a few years can give a fraction such as 0.2, which rounds to 0; the clamp lifts it
    // to one year.
    return static_cast<int32_t>(std::clamp<int64_t>(Round(AxisNiceNumber(years)), 1, 10000));
}

namespace {

constexpr int kMaxCalendarSteps = 10000;

// The first day of the month counted from January of year (month 13 is January of the next year).
TDateTime MonthStart(int year, int month)
{
    // Month 14 of 2020 becomes February 2021.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return EncodeDate(year, month, 1);
}

std::vector<double> CalendarStepDates(double start, double stop, int32_t months)
{
    std::vector<double> dates;
    const TDateParts first = DecodeDate(start);
    if (months < 12) {
        // Steps back to the grid counted from January, so labels stay put while the view scrolls:
        // with quarters, May starts from month 4. Dates up to and including start are dropped
        // below.
        int month = (first.Month - 1) / months * months + 1;
        for (int i = 0; i < kMaxCalendarSteps; ++i, month += months) {
            const double d = MonthStart(first.Year, month);
            if (d > stop)
                break;
            if (d > start)
                dates.push_back(d);
        }
        return dates;
    }
    const int years = months / 12;
    // With a step of 5 years, 2023 starts from 2020; with steps of 100 years or more, from the
    // start of the century.
    int year = first.Year - (first.Year % 100) % years;
    for (int i = 0; i < kMaxCalendarSteps && year <= 9999; ++i, year += years) {
        const double d = EncodeDate(year, 1, 1);
        if (d > stop)
            break;
        if (d > start)
            dates.push_back(d);
    }
    return dates;
}

// The next smaller step: from years by the nice numbers (10, 5, 2, 1) to half years, quarters,
// two months and months.
int32_t SmallerCalendarStep(int32_t months)
{
    if (months > 12) {
        const int32_t years = months / 12;
        // Splits the years into a leading digit and a power of ten: 50 years gives 5 and 10, hence
        // 20; 10 years gives 1 and 10, hence 5.
        const auto decade = static_cast<int32_t>(std::pow(10, std::floor(std::log10(years))));
        const int32_t mantissa = years / decade;
        const int32_t smaller = mantissa > 5   ? 5 * decade
                                : mantissa > 2 ? 2 * decade
                                : mantissa > 1 ? decade
                                               : decade / 2;
        return 12 * std::max(smaller, 1);
    }
    if (months == 12)
        return 6;
    return months == 6 ? 3 : months == 3 ? 2 : 1;
}

} // namespace

TAxisCalendarSteps AxisCalendarSteps(double start, double interval, int32_t labelCount)
{
    TAxisCalendarSteps steps;
    if (interval < 62)
        steps.Months = 1;
    else if (interval < 121.67)
        steps.Months = 2;
    else if (interval < 182.5)
        steps.Months = 3;
    else if (interval < 365)
        steps.Months = 6;
    else
        steps.Months = 12 * AxisCalendarYearStep(interval, labelCount);
    const double stop = start + interval;
    steps.Dates = CalendarStepDates(start, stop, steps.Months);
    // 400 days from 2 January 2021 hold only one 1 January, so the step drops from 12 months to 6,
    // which finds July 2021 and January 2022. At one month the search ends, even with fewer than
    // two dates.
    while (steps.Dates.size() < 2 && steps.Months > 1) {
        steps.Months = SmallerCalendarStep(steps.Months);
        steps.Dates = CalendarStepDates(start, stop, steps.Months);
    }
    return steps;
}

TAxisTicChoice ChooseAxisTics(double interval, int32_t labelCount, TSerieAxisCapabilities Format)
{
    const int32_t n = labelCount;
    // The gaps between labels, at least 1 because c is divided by it.
    const int32_t b = std::max(n, 2) - 1;
    const int64_t k = MajorStepDivisor(n);
    const bool time = IsTimeFormat(Format);

    TAxisTicChoice choice;
    choice.MajorTics = time ? AxisNiceTimeStep(interval / k, Format) : AxisNiceNumber(interval / k);
    // The label spacing over a whole number of major steps. Interval 20 with 9 labels: k is 3, the
    // major step 5, c = 5 * 4 / 8 = 2.5, the minor step 1, so there are 4 minor ticks.
    const double c = choice.MajorTics * Round(interval / choice.MajorTics) / b;
    const double minor = AxisMinorStep(choice.MajorTics, c, Format);
    choice.MinorTics = ToByte(Round(choice.MajorTics / minor) - 1);
    choice.SemiMinorTics = AxisSemiMinorTics(choice.MajorTics, choice.MinorTics, Format);

    // Ordinals have nothing between whole numbers, so the major step goes up to the next whole
    // number and is cut into units: major 1 with minor step 0.5 becomes major 2 with one minor
    // tick.
    if (Format == sacOrdinal && (choice.MajorTics / (choice.MinorTics + 1) < 0.99 || choice.MajorTics < 1)) {
        choice.MajorTics = static_cast<double>(Trunc(choice.MajorTics + 1));
        choice.MinorTics = ToByte(Round(choice.MajorTics - 1));
        choice.SemiMinorTics = 0;
    }
    return choice;
}

std::vector<double> AxisTicValues(double start, double stop, double majorStep, double step, bool fromMidnight)
{
    std::vector<double> values;
    if (!(majorStep > 0) || !(step > 0))
        return values;
    const double origin = fromMidnight ? std::floor(start) : 0.0;
    // Start 7 with major step 5 begins at 0, so the result includes values below start.
    const double first = origin + std::floor((start - origin) / majorStep) * majorStep - majorStep;
    for (int i = 0; i < 1000; ++i) {
        // Multiplied rather than summed, so rounding errors don't build up along the axis.
        const double v = first + i * step;
        if (v > stop)
            break;
        values.push_back(v);
    }
    return values;
}
