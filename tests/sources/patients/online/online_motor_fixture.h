#pragma once

#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "core/units/unit_converter.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/qstring_print.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// The four keys of a loaded series' source.
struct TSourceKeys
{
    QString Parameter;
    QString PatientID;
    QString Place;
    QString Machine;
};

// The patient the online values here belong to.
inline const QString kOnlinePatient = QStringLiteral("12345");

// Counts how often it is asked; the answers are those of its table.
class TCountingConverter : public TUnitConverter
{
public:
    void ConvertUnit(const QString &UnitNameIn, const QString &UnitNameOut, const QString &ParameterID, double &slope,
                     double &intercept) const override
    {
        ++Calls;
        TUnitConverter::ConvertUnit(UnitNameIn, UnitNameOut, ParameterID, slope, intercept);
    }
    mutable int Calls = 0;
};

// Records the series it is asked to refresh, and how, instead of reading them.
class TRecordingDataMotor : public TVeltrascanDataMotor
{
public:
    std::vector<std::pair<TSerieObject *, bool>> Refreshed;

protected:
    void RefreshSerie(TSerieObject &ASerie, bool ReadAgain) override { Refreshed.emplace_back(&ASerie, ReadAgain); }
};

class OnlineMotorTest : public ::testing::Test
{
protected:
    void SetUp() override { Motor.SetRemoveUnusedSeries(false); }

    // A source item with these keys; parameter ID "Qyv600Substance1".
    template <typename Item = TSingleFileVariable>
    static std::unique_ptr<Item> Source(const TSourceKeys &Keys)
    {
        auto item = std::make_unique<Item>();
        TUniqueParameterInformation &parameter = item->GetUniqueParameterInformation();
        parameter.SetParameterID(QStringLiteral("Qyv600Substance1"));
        parameter.SetParameterName(Keys.Parameter);
        parameter.SetMeasurementPlace(Keys.Place);
        item->GetUniquePatientInformation().SetPatientID(Keys.PatientID);
        item->SetMachineID(Keys.Machine);
        return item;
    }

    // Loads a series of the given kind (a plain series by default) read from a source with
    // these keys.
    template <typename Serie = TSerie>
    Serie *Load(const TSourceKeys &Keys)
    {
        auto serie = std::make_unique<Serie>(nullptr);
        serie->GetDataSet()->SetVariable(Source(Keys));
        return LoadSerie(std::move(serie));
    }

    template <typename Serie>
    Serie *LoadSerie(std::unique_ptr<Serie> ASerie)
    {
        Serie *serie = ASerie.get();
        Motor.AddSerie(std::move(ASerie), 0, false);
        return serie;
    }

    static bool OnWorkList(const TSeriesMotor &AMotor, const TSerieObject *Serie)
    {
        const std::vector<TSerieObject *> &list = AMotor.GetWorkList();
        return std::find(list.begin(), list.end(), Serie) != list.end();
    }

    // A collect-program value: empty patient name, place and machine.
    bool Collected(double Time, double Value, const QString &Parameter = QStringLiteral("Glucose"),
                   const QString &Unit = QStringLiteral("mmol/l"))
    {
        return Motor.EnterNewPointToDataSet(Time, Value, Parameter, Unit, QString(), kOnlinePatient, QString(),
                                            QString(), false);
    }

    static std::vector<std::pair<double, double>> PointsOf(const TSerieObject &Serie)
    {
        std::vector<std::pair<double, double>> points;
        for (const std::unique_ptr<TXYPoint> &point : Serie.GetDataSet()->GetPoints())
            points.emplace_back(point->XValue, point->YValue);
        return points;
    }

    TRecordingDataMotor Motor;
};
