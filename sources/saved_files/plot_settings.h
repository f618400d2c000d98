#pragma once

#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "core/series/serie_object.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TAxis;

// The window and display states of a saved plot, as its file holds them.
class TPlotSettings : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TPlotSettings"); }

    // Takes 80, 129 to 133, 135, 136, 139, 157 and 158 and skips every other item.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader);
    // Writes 129, 130, 131, 132, 133, 80, 135, 136, 139, 157 and 158 in this order.
    void SaveToStream(TVeltWriter &VeltWriter) const;

    // A margin below 20 pixels is kept as 1.
    int32_t GetTopMargin() const { return FTopMargin; }
    void SetTopMargin(int32_t Value) { FTopMargin = AsMargin(Value); }
    int32_t GetBottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int32_t Value) { FBottomMargin = AsMargin(Value); }

    QString FormCaption;
    int32_t FormLeft = 0;
    int32_t FormTop = 0;
    int32_t FormWidth = 0;
    int32_t FormHeight = 0;
    // 0 normal, 1 minimized, 2 maximized.
    int32_t FormWindowState = 0;
    TSeriesSynchronizeState PlotSynchronizeState = ssNormal;
    // 0 normal, 1 indexed.
    uint8_t PlotIndex100State = 0;
    bool SeparateCurves = false;

private:
    static int32_t AsMargin(int32_t Value) { return Value < 20 ? 1 : Value; }

    int32_t FTopMargin = 1;
    int32_t FBottomMargin = 1;
};

// What stands for a plot fold read from a file: its settings and the series and axes that the
// file's reader made for it.
class TPlotTemplate : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TPlotTemplate"); }

    TPlotSettings &GetPlotSettings() { return FPlotSettings; }
    const TPlotSettings &GetPlotSettings() const { return FPlotSettings; }
    std::vector<std::unique_ptr<TObject>> SerieTemplateList;
    // References into the reader's result.
    std::vector<TAxis *> XAxisList;
    std::vector<TAxis *> YAxisList;

private:
    TPlotSettings FPlotSettings;
};
