/*
 * Holds a histogram of hours over values: the data set adds a step size that is stored, read and
 * copied with it, and the series tells how the hours divide at a given X. TrackText passes the
 * tracked position to CalculateValuesForLine and formats the share and the hours at or below it.
 * The constructor asks for a THistogramDataSet, while GetYStepSize still checks the kind on each
 * call.
 */
#include "core/series/histogram_serie.h"

#include "core/format/sysutils_format.h"
#include "core/series/serie_kind_helpers.h"

THistogramDataSet::THistogramDataSet() { SetSupportedAxisFormats_X({sacValue}); }

TQyvDataSetPtr THistogramDataSet::Create() const { return TQyvDataSetPtr(new THistogramDataSet()); }

void THistogramDataSet::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    TQyvDataSet::SaveDataSetItems(VeltWriter);
    VeltWriter.WriteDouble(67, YStepSize);
}

bool THistogramDataSet::ReadDataSetItem(int32_t id, TVeltReader &VeltReader)
{
    // The result true tells the caller that the item was consumed; other identifiers are left to
    // the base.
    if (id != 67)
        return TQyvDataSet::ReadDataSetItem(id, VeltReader);
    YStepSize = VeltReader.ReadDouble();
    return true;
}

QString THistogramDataSet::DoGetXAxisText() const
{
    // The histogram's X runs over the Y values of its source, hence the Y text of the first
    // ancestor; without ancestors the text is empty.
    const std::vector<TQyvDataSet *> &ancestors = GetAncestorDataSets();
    return ancestors.empty() ? QString() : ancestors.front()->GetYAxisText();
}

QString THistogramDataSet::DoGetYAxisText() const { return QStringLiteral("Hours"); }

void THistogramDataSet::AssignTo(TPersistent &Dest) const
{
    TQyvDataSet::AssignTo(Dest);
    if (auto *histogram = dynamic_cast<THistogramDataSet *>(&Dest))
        histogram->YStepSize = YStepSize;
}

THistogramSerie::THistogramSerie(TQyvDataSet *ADataSet)
    : TSerie(RequireDataSetKind<THistogramDataSet>(ADataSet, "Exception:Not a HistogramDataSet!"))
{
}

std::unique_ptr<TSerieObject> THistogramSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<THistogramSerie>(ADataSet);
}

double THistogramSerie::GetYStepSize() const
{
    // The data set may have been replaced by one of another kind.
    const auto *dataSet = dynamic_cast<const THistogramDataSet *>(GetDataSet());
    return dataSet != nullptr ? dataSet->YStepSize : 0;
}

void THistogramSerie::CalculateValuesForLine(double XPositionValue, double &PercentMinor, double &PercentMajor,
                                             double &TimeMinor, double &TimeMajor) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    double total = 0;
    double minor = 0;
    for (const std::unique_ptr<TXYPoint> &point : dataSet.GetPoints()) {
        const double hours = point->YValue + dataSet.GetOffSetY();
        total += hours;
        // A point exactly at the position counts as minor. Hours 1, 2 and 1 at X 10, 20 and 30,
        // with no offsets and position 20, give minor 3 of total 4: 75 and 25 percent.
        if (GetUsedBaseXValue(*point) + dataSet.GetOffSetX() <= XPositionValue)
            minor += hours;
    }
    PercentMinor = PercentMajor = TimeMinor = TimeMajor = 0;
    // With a total of 0 the four results stay 0 instead of coming from a division by zero.
    if (total == 0)
        return;
    PercentMinor = minor * 100 / total;
    PercentMajor = (total - minor) * 100 / total;
    TimeMinor = minor;
    TimeMajor = total - minor;
}

QString THistogramSerie::TrackText(double trackPosition) const
{
    double percentMinor = 0, percentMajor = 0, timeMinor = 0, timeMajor = 0;
    CalculateValuesForLine(trackPosition, percentMinor, percentMajor, timeMinor, timeMajor);
    // Minor hours of 3 in a total of 4 read as 75% (3.00/4.00 hours).
    return Format(QStringLiteral(" %3.0f%s (%4.2f/%4.2f hours)"),
                  {percentMinor, QStringLiteral("%"), timeMinor, timeMinor + timeMajor}, GetFormatSettings());
}

void THistogramSerie::AssignTo(TPersistent &Dest) const
{
    TSerie::AssignTo(Dest);
    if (auto *histogram = dynamic_cast<THistogramSerie *>(&Dest))
        histogram->HistogramDependency = HistogramDependency;
}
