#pragma once

#include "core/format/format_settings.h"

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <vector>

class TSerieObject;

// A two-factor analysis of variance with replication: each group is one level of the first
// factor ("Treatment"), the position of a point in its series the second ("Sample #"), the series
// of a group its replicates. The series are not owned.
class TAnovaCalulator
{
    Q_DECLARE_TR_FUNCTIONS(TAnovaCalulator)

public:
    using TSeriesGroup = std::vector<TSerieObject *>;

    // Appends ASeries to group Group_no (counted from 1), creating the groups up to it.
    void AddSeries(TSerieObject *ASeries, int32_t Group_no);

    // What makes the groups unfit for the balanced design, or an empty text: groups of unequal
    // size, fewer than two groups or than two series in a group (no variation within), a series
    // of fewer than two points (no variation between samples).
    QString DesignProblem() const;

    // Fills the results and ResultText; raises Exception with DesignProblem's text when there is
    // one, before anything is changed.
    void CalculateANOVA(const FormatSettings &Settings);

    double Limit = 0.05;
    QString ResultText;
    std::vector<TSeriesGroup> SeriesGroups;

    long double SSrow = 0, SScol = 0, SSinteraction = 0, SSres = 0, SStot = 0;
    int32_t DFrow = 0, DFcol = 0, DFinteraction = 0, DFwithin = 0, DFtotal = 0;
    double MSrow = 0, MScol = 0, MSinteraction = 0, MSwithin = 0;
    double Frow = 0, Fcol = 0, Finteraction = 0;
    double Prow = 0, Pcol = 0, Pinteraction = 0;
    double Pcrit_row = 0, Pcrit_col = 0, Pcrit_interaction = 0;

private:
    int32_t ShortestSeries() const;
    QString MakeResultText(const FormatSettings &Settings) const;
};
