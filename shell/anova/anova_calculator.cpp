/*
 * Runs a balanced two-factor analysis of variance over grouped series and renders the outcome as a
 * tab-separated text table. AddSeries collects the series; CalculateANOVA has DesignProblem check
 * the groups, sums all points in one pass, then derives sums of squares, degrees of freedom, mean
 * squares, F ratios and probabilities in that order, each step reading the one before.
 * MakeResultText comes last because it prints the finished fields. The series are read through raw
 * pointers, so they must still exist when CalculateANOVA runs.
 */
#include "shell/anova/anova_calculator.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/xy_point.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "shell/anova/distr.h"

#include <algorithm>
#include <limits>

// Group_no must be at least 1, as it is turned into an index by subtracting 1. Skipped numbers
// leave empty groups behind, which DesignProblem rejects.
void TAnovaCalulator::AddSeries(TSerieObject *ASeries, int32_t Group_no)
{
    if (static_cast<int32_t>(SeriesGroups.size()) < Group_no)
        SeriesGroups.resize(static_cast<size_t>(Group_no));
    SeriesGroups[static_cast<size_t>(Group_no - 1)].push_back(ASeries);
}

// With no series at all the result is the largest int32_t, so DesignProblem asks for it only after
// the group sizes have passed.
int32_t TAnovaCalulator::ShortestSeries() const
{
    int32_t shortest = std::numeric_limits<int32_t>::max();
    for (const TSeriesGroup &group : SeriesGroups)
        for (const TSerieObject *series : group)
            shortest = std::min(shortest, series->GetDataSet()->Count());
    return shortest;
}

QString TAnovaCalulator::DesignProblem() const
{
    if (SeriesGroups.size() < 2)
        return tr("The analysis needs two groups of series.");
    // Reading the first group relies on the check above having ruled out an empty list.
    const size_t replicates = SeriesGroups.front().size();
    for (const TSeriesGroup &group : SeriesGroups)
        if (group.size() != replicates)
            return tr("The groups hold different numbers of series: every group needs as many series as the "
                      "first.");
    // A single series per group would make DFwithin, r * (n - 1) * c, zero.
    if (replicates < 2)
        return tr("Every group needs at least two series.");
    if (ShortestSeries() < 2)
        return tr("Every series needs at least two points.");
    return {};
}

void TAnovaCalulator::CalculateANOVA(const FormatSettings &Settings)
{
    const QString problem = DesignProblem();
    if (!problem.isEmpty())
        throw Exception(problem);

    const auto r = static_cast<int32_t>(SeriesGroups.size());
    const auto n = static_cast<int32_t>(SeriesGroups.front().size());
    // Longer series are cut to the shortest: lengths 5, 7 and 6 give c = 5, and later points are
    // ignored.
    const int32_t c = ShortestSeries();
    const long double N = static_cast<long double>(r) * n * c;

    // Cell totals T(g, j), group totals G(g), sample totals S(j), the sum of squares Q.
    std::vector<long double> sampleTotals(static_cast<size_t>(c), 0.0L);
    // Example: group 1 holds series (1, 2) and (3, 4), group 2 holds (5, 6) and (7, 10). The cells
    // are 4, 6, 12 and 16, so sumCellSquares = 452, Q = 240 and T = 38.
    long double sumGroupSquares = 0, sumCellSquares = 0, Q = 0, T = 0;
    for (const TSeriesGroup &group : SeriesGroups) {
        long double groupTotal = 0;
        for (int32_t j = 0; j < c; ++j) {
            long double cell = 0;
            for (const TSerieObject *series : group) {
                const long double x = series->GetDataSet()->Get(j)->YValue;
                cell += x;
                Q += x * x;
            }
            groupTotal += cell;
            sampleTotals[static_cast<size_t>(j)] += cell;
            sumCellSquares += cell * cell;
        }
        sumGroupSquares += groupTotal * groupTotal;
        T += groupTotal;
    }
    long double sumSampleSquares = 0;
    for (const long double s : sampleTotals)
        sumSampleSquares += s * s;
    const long double C = T * T / N;

    // Replicates equal at every sample leave no variation within the cells to test against; so
    // does what is left of it after rounding.
    const long double ssWithin = Q - sumCellSquares / n;
    // The bound scales with Q, so it works for data of any magnitude; all-zero data gives 0 <= 0
    // and is caught too. No member has been assigned yet, so a throw leaves earlier results as
    // they were.
    if (ssWithin <= 64 * std::numeric_limits<long double>::epsilon() * Q)
        throw Exception(tr("The series of each group are equal at every sample: there is no variation within the "
                           "groups to test against."));

    // In the example C = 1444 / 8 = 180.5, SSrow = 884 / 4 - C = 40.5, SScol = 740 / 4 - C = 4.5
    // and SSres = 240 - 226 = 14.
    SSrow = sumGroupSquares / (static_cast<long double>(n) * c) - C;
    SScol = sumSampleSquares / (static_cast<long double>(n) * r) - C;
    SSres = ssWithin;
    SStot = Q - C;
    // The interaction is what the other parts leave of the total, so it must come after them: 59.5
    // - 40.5 - 4.5 - 14 = 0.5.
    SSinteraction = SStot - SSrow - SScol - SSres;

    // The four parts add up to DFtotal; in the example 1 + 1 + 1 + 4 = 7.
    DFrow = r - 1;
    DFcol = c - 1;
    DFinteraction = (c - 1) * (r - 1);
    DFwithin = r * (n - 1) * c;
    DFtotal = r * n * c - 1;

    MSrow = static_cast<double>(SSrow / DFrow);
    MScol = static_cast<double>(SScol / DFcol);
    MSinteraction = static_cast<double>(SSinteraction / DFinteraction);
    MSwithin = static_cast<double>(SSres / DFwithin);
    Frow = MSrow / MSwithin;
    Fcol = MScol / MSwithin;
    Finteraction = MSinteraction / MSwithin;

    // Upper-tail probabilities: F = 0 gives 1, and a growing F brings the value towards 0.
    Prow = FProbability(DFrow, DFwithin, Frow);
    Pcol = FProbability(DFcol, DFwithin, Fcol);
    Pinteraction = FProbability(DFinteraction, DFwithin, Finteraction);
    // These hold F values, not probabilities: the F whose upper tail equals Limit. A ratio above
    // it goes with a probability below Limit.
    Pcrit_row = InverseF(DFrow, DFwithin, Limit);
    Pcrit_col = InverseF(DFcol, DFwithin, Limit);
    Pcrit_interaction = InverseF(DFinteraction, DFwithin, Limit);

    ResultText = MakeResultText(Settings);
}

QString TAnovaCalulator::MakeResultText(const FormatSettings &Settings) const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString longRule = QString(138, QLatin1Char('-')) + crlf;
    const QString rule = QString(69, QLatin1Char('-'));
    // The number after each percent sign is a position in args, and %0:s inserts the tab that
    // separates the columns.
    const QString format =
        longRule + tr("Source of Variation%0:sSS%0:s%0:sdf%0:sMS%0:s%0:sF%0:sP-value%0:s%0:sF crit") + crlf + rule +
        crlf + tr("Treatment   %0:s%0:s%1:n %0:s%2:d %0:s%3:n %0:s%4:n %0:s%5:3.3g %0:s%6:5.5g") + crlf +
        tr("Sample #       %0:s%0:s%7:n %0:s%8:d %0:s%9:n %0:s%10:n %0:s%11:3.3g %0:s%12:5.5g") + crlf +
        tr("Treatment*Sample # %0:s%13:n %0:s%14:d %0:s%15:n %0:s%16:n %0:s%17:3.3g %0:s%18:5.5g") + crlf +
        tr("Between Patient %0:s%0:s%19:n %0:s%20:d %0:s%21:n") + crlf + crlf +
        tr("Total         %0:s%0:s%22:n %0:s%23:d") + crlf + rule + rule;
    // The order here is tied to the numbers in the format: six values each for the first three
    // rows from 1, 7 and 13, then three from 19 and two from 22. Inserting a value means
    // renumbering those after it.
    const TFormatArgs args{QChar(u'\t'),
                           static_cast<double>(SSrow),
                           DFrow,
                           MSrow,
                           Frow,
                           Prow,
                           Pcrit_row,
                           static_cast<double>(SScol),
                           DFcol,
                           MScol,
                           Fcol,
                           Pcol,
                           Pcrit_col,
                           static_cast<double>(SSinteraction),
                           DFinteraction,
                           MSinteraction,
                           Finteraction,
                           Pinteraction,
                           Pcrit_interaction,
                           static_cast<double>(SSres),
                           DFwithin,
                           MSwithin,
                           static_cast<double>(SStot),
                           DFtotal};
    return Format(format, args, Settings);
}
