#pragma once

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/qyv_object_plot.h"
#include "support/core/checksummed_streams.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// Plots of 400 x 300 px with the series classes registered and the user messages recorded.
class PlotPersistTest : public testing::Test
{
protected:
    PlotPersistTest()
    {
        RegisterSeriesClasses();
        RegisterSeriesKinds();
        auto ui = std::make_unique<RecordingUIServices>();
        UI = ui.get();
        SetUIServices(std::move(ui));
        SetClock(std::make_unique<TFixedClock>(45100.5));
        Plot.resize(400, 300);
    }
    ~PlotPersistTest() override
    {
        SetUIServices(nullptr);
        SetClock(nullptr);
    }

    // A plain series with points (X, 1), (X, 2) … at the given day numbers.
    static std::unique_ptr<TSerie> MakeSerie(const QString &Caption, std::initializer_list<double> Xs)
    {
        auto serie = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        dataSet.SetSilentCaption(Caption);
        double y = 0;
        for (double x : Xs)
            dataSet.AppendPoint(std::make_unique<TXYPoint>(x, ++y));
        dataSet.UpdateDataInformation(nullptr, nullptr);
        return serie;
    }

    // Takes the plot's own annotation, which every new plot has, off the plot.
    static void RemovePlotAnnotation(TQyvObjectPlot &APlot)
    {
        TAnnotationObjectsList &annotations = APlot.GetAnnotationObjectsList();
        annotations.RemoveAnnotationObject(annotations.PlotAnnotation());
    }

    // The plot's items as SaveToStream writes them, without checksums.
    static QByteArray PlotItems(TQyvObjectPlot &APlot)
    {
        return Written(false, [&](TVeltWriter &w) { APlot.SaveToStream(w); });
    }

    // Reads a stream into APlot with the plot as the reader's target, then ends the reading.
    static bool ReadPlot(TQyvObjectPlot &APlot, const QByteArray &Stream, const QString &FileName = QString())
    {
        TVeltReader reader;
        const bool ok = reader.ReadStream(Stream, [&](int32_t id, TVeltReader &r) { APlot.ReadItemFromStream(id, r); });
        APlot.DoEndReadStream(FileName);
        return ok;
    }

    RecordingUIServices *UI = nullptr;
    TQyvObjectPlot Plot;
};
