/*
 * Gives the tests of the series math their common ground: builders for small series, comparison of
 * a result's points, and a fixture that holds an engine. The fixture registers the operations
 * before each test and removes them afterwards, so that no test sees the registrations of another.
 * A test makes its series, sets the parameters on Math, calls Run and reads the results by index;
 * the series must stay alive while it does so.
 */
#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "core/units/unit_converter.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "plot/math/series_math_operations.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

struct TestPoint
{
    double X;
    double Y;
};

// A plain series with its caption, unit and points.
inline std::unique_ptr<TSerie> MakeSerie(const QString &Caption, const std::vector<TestPoint> &Points,
                                         const QString &Unit = QString())
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    dataSet->SetSilentCaption(Caption);
    dataSet->SetUnitInDataSourceY(Unit);
    for (const TestPoint &p : Points)
        dataSet->AddPoint(std::make_unique<TXYPoint>(p.X, p.Y));
    return serie;
}

inline std::vector<TestPoint> PointsOf(const TQyvDataSet &DataSet)
{
    std::vector<TestPoint> points;
    for (const auto &p : DataSet.GetPoints())
        points.push_back({p->XValue, p->YValue});
    return points;
}

// Compares the points in order as well as in value. A failed size check leaves this helper, which
// keeps the loop from reading past the shorter list, but the calling test goes on.
inline void ExpectPoints(const TQyvDataSet &DataSet, const std::vector<TestPoint> &Expected)
{
    const std::vector<TestPoint> actual = PointsOf(DataSet);
    ASSERT_EQ(actual.size(), Expected.size()) << DataSet.GetCaption().toStdString();
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].X, Expected[i].X) << "point " << i;
        EXPECT_DOUBLE_EQ(actual[i].Y, Expected[i].Y) << "point " << i;
    }
}

// An engine with the built-in operations registered afresh and its input series.
class SeriesMathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registrations are shared by the whole program, so leftovers are removed before
        // registering.
        ResetSerieMathOperations();
        RegisterSeriesMathOperations();
    }
    void TearDown() override { ResetSerieMathOperations(); }

    // Runs CalcType over the series; answers DoCalc's answer.
    bool Run(TCalcType CalcType, const std::vector<TSerie *> &Inputs)
    {
        // The type must be set first, because AddSeries accepts or refuses a series according to
        // it.
        Math.SetCalcType(CalcType);
        // A refused series is recorded as a failure, but the calculation still runs with the
        // others.
        for (TSerie *input : Inputs)
            EXPECT_TRUE(Math.AddSeries(*input));
        return Math.DoCalc();
    }
    // Refers into the engine's list, so the reference must not be used after the next calculation
    // or after the results are emptied.
    const TQyvDataSet &Result(size_t Index = 0) const { return *Math.GetResulTQyvDataSets().at(Index); }

    TSerieMath Math;
};

// Two molar units of one base and an unrelated mass unit, installed in the math.
class SeriesMathUnits : public SeriesMathTest
{
protected:
    void SetUp() override
    {
        SeriesMathTest::SetUp();
        Converter.AddUnit("mmol/L", "", true, 1, 0, "");
        // The factor is the number of these in one base unit: 1000 µmol/L make 1 mmol/L.
        Converter.AddUnit("µmol/L", "mmol/L", false, 1000, 0, "");
        Converter.AddUnit("mg", "", true, 1, 0, "");
        Math.SetUnitConverter(&Converter);
    }
    // Destroyed before Math, which belongs to the base class; the math drops its pointer when a
    // converter goes away.
    TUnitConverter Converter;
};
