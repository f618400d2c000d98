#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"

// What a histogram was computed against.
enum THistogramDependency : uint8_t { hdIndependent, hdDependentMinor, hdDependentMajor };

// The data of a histogram: hours per value class, the class width in YStepSize.
class THistogramDataSet : public TQyvDataSet
{
public:
    // X is a plain number only.
    THistogramDataSet();
    QString ClassName() const override { return QStringLiteral("THistogramDataSet"); }
    TQyvDataSetPtr Create() const override;

    double YStepSize = 0;

    // Item 67 after the base items.
    void SaveDataSetItems(TVeltWriter &VeltWriter) const override;
    bool ReadDataSetItem(int32_t id, TVeltReader &VeltReader) override;

protected:
    ~THistogramDataSet() override = default;
    // The first ancestor's Y text; empty without ancestors.
    QString DoGetXAxisText() const override;
    QString DoGetYAxisText() const override;
    void AssignTo(TPersistent &Dest) const override;
};

// The hours a series spent in each value class, drawn as an ordinary series.
class THistogramSerie : public TSerie
{
public:
    // nullptr makes a new histogram data set; any other kind raises
    // "Exception:Not a HistogramDataSet!".
    explicit THistogramSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("THistogramSerie"); }
    int32_t RecordType() const override { return 62; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // Set by series math; copied by assignment, not stored.
    THistogramDependency HistogramDependency = hdIndependent;
    // The histogram data set's class width; 0 on a data set of another kind.
    double GetYStepSize() const;

    // The share of the hours up to XPositionValue (Minor) and after it (Major); all 0 when the
    // histogram holds no hours.
    void CalculateValuesForLine(double XPositionValue, double &PercentMinor, double &PercentMajor, double &TimeMinor,
                                double &TimeMajor) const;
    QString TrackText(double trackPosition) const override;

protected:
    void AssignTo(TPersistent &Dest) const override;
    bool DoCalcAUCInHours(double, double, double &) const override { return false; }
};
