#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"

#include <QString>
#include <cmath>
#include <memory>

// A series of Points points ten seconds apart, a slow sine about 50, its statistics up to date:
// what the plot's mouse benchmarks track and drag.
inline std::unique_ptr<TSerie> MakeDayCurveSerie(int Points, const QString &Caption)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    for (int i = 0; i < Points; ++i)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(46000 + i / 8640.0, 50 + 40 * std::sin(i / 500.0)));
    dataSet.SetSilentCaption(Caption);
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}
