#pragma once

#include "plot/math/series_math_function.h"

#include <QString>
#include <memory>

class TXmlDocument;

// The adverse-event summary: an adverse-event series cut into periods of 1/PeriodsPerDay day
// from SyncTimeOfDay, one stacked bar per period with the shares of points of grade 1, 2 and 3.
// A new summary asks its settings in a small dialog; they travel as "AdverseEventSummary" XML
// in each result's CustomCalcData, so a recalculation asks nothing.
class TSMAdverseEventSummary : public TSeriesMathFunction
{
public:
    explicit TSMAdverseEventSummary(TSerieMath &ASerieMath);
    ~TSMAdverseEventSummary() override;

    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctAdverseEventSummary; }
    // Three parts, yellow, orange and red for grades 1 to 3, bars the full period wide.
    static std::unique_ptr<TSerieObject> NewSeriesInstance(TCalcType CalcType, TQyvDataSet *ADataSet);

    // A cancelled dialog answers true with no result.
    bool Calculate() override;
    // Adverse-event series only.
    bool HandlesSeries(const TSerieObject &aSerieObject) const override;

    int32_t PeriodsPerDay = 1;
    // Fraction of a day.
    double SyncTimeOfDay = 0.25;

    // False for an empty text; true when the document has an element. A text that does not read
    // raises the XML reader's error.
    bool Decode(const QString &XML);
    QString Encode();

    // The summary of one input into the current result.
    void Summarize(const TQyvDataSet &Input);

private:
    // The dialog, preset from the registry; on OK the values and the registry are set.
    bool AskSettings();

    std::unique_ptr<TXmlDocument> FXMLDocument;
};

// The last confirmed settings under the user's settings key; absent values leave the arguments.
void ReadSummaryPresets(int32_t &PeriodsPerDay, double &SyncTimeOfDay);
void WriteSummaryPresets(int32_t PeriodsPerDay, double SyncTimeOfDay);
