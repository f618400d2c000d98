#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"

#include <QString>
#include <memory>

// An event band with one "Dose" event at noon of the day the plot tests use.
inline std::unique_ptr<TEventSerie> DoseEventSerie(const QString &Caption)
{
    auto serie = std::make_unique<TEventSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.SetSilentCaption(Caption);
    auto event = std::make_unique<TEventPoint>();
    event->XValue = 46000.5;
    event->YValue = 10;
    event->SetText(QStringLiteral("Dose"));
    dataSet.AppendPoint(std::move(event));
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}
