/*
 * Gives the table tests a table, the series it shows and a record of what it reports. AddSerie
 * fills a series, keeps it in Series and hands the table a raw pointer to it; Edits and
 * NeedsUpdate collect the callbacks. Unless SetKeepUpdated is on, a test calls Table.Update()
 * after adding its series and before reading rows.
 */
#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/table/series_table.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// Date-times count in days, so a second is 1/86400 and an hour 1/24.
constexpr double Second = 1.0 / 86400;
constexpr double Hour = 1.0 / 24;
// 2026-01-02 00:00.
constexpr double Day = 46024;

// One OnPointEdited call, copied into plain values so that it can be checked after the points are
// gone. A 0 may also mean that Before or After was null.
struct EditedPoint
{
    const TSerieObject *Series;
    double XBefore;
    double XAfter;
    double YAfter;
    TPointEditAction Action;
    bool MoreToCome;
};

// A table with English settings and the series it shows, which it owns.
class SeriesTableTest : public ::testing::Test
{
protected:
    SeriesTableTest()
    {
        Table.SetFormatSettings(PointSettings());
        Table.OnPointEdited = [this](TObject *, const TSerieObject *Series, const TXYPoint *Before,
                                     const TXYPoint *After, TPointEditAction Action, bool MoreToCome) {
            Edits.push_back({Series, Before ? Before->XValue : 0, After ? After->XValue : 0, After ? After->YValue : 0,
                             Action, MoreToCome});
        };
        Table.OnTableNeedsUpdate = [this](TObject *) { ++NeedsUpdate; };
    }
    // The tests' own handlers may refer to what the test body held.
    ~SeriesTableTest() override
    {
        Table.OnSerieRemoved = nullptr;
        Table.OnNoOfSeriesChanged = nullptr;
        Table.ClearAllSeries();
    }

    TSerie &AddSerie(const QString &Caption, const std::vector<std::pair<double, double>> &Points,
                     TSerieAxisCapabilities Format = sacValue, const QString &Unit = QString())
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->SetUsedPlotFormat(Format);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        dataSet.SetSilentCaption(Caption);
        dataSet.SetUnitInDataSourceY(Unit);
        for (const auto &[x, y] : Points)
            dataSet.AddPoint(std::make_unique<TXYPoint>(x, y));
        // Growing the vector moves the unique_ptrs and not the series, so earlier references and
        // the table's pointers stay valid.
        Series.push_back(std::move(serie));
        Table.AddSeriesToStructure(Series.back().get());
        return *Series.back();
    }

    std::vector<double> RowXs() const
    {
        std::vector<double> xs;
        // Value rows count from 1 up to and including RowCount().
        for (int32_t row = 1; row <= Table.RowCount(); ++row)
            xs.push_back(Table.GetTableRow(row)->XValue);
        return xs;
    }

    // Declared before Table so that it is destroyed after it: the table holds raw pointers to
    // these series.
    std::vector<std::unique_ptr<TSerie>> Series;
    TSeriesTable Table;
    std::vector<EditedPoint> Edits;
    int NeedsUpdate = 0;
};
