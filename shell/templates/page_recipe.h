#pragma once

#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "platform/base/tcolor.h"
#include "platform/base/tobject.h"
#include "sources/saved_files/plot_settings.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TAxis;

// Which motor series a plot window of a page shows, and in which colour.
class TSeriesTemplate : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TSeriesTemplate"); }

    // Index of the series in the motor.
    int32_t SerieCanvasPosition = 0;
    bool CustomColor = false;
    TColor Color = 0;
};

// One window of a page.
class TPagePart : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TPagePart"); }

    // Item 1127 is the z-order; every other item is skipped.
    virtual void ReadItemFromStream(int32_t id, TVeltReader &VeltReader);
    // Item 1127.
    virtual void SaveToStream(TVeltWriter &VeltWriter) const;

    int32_t ZOrder = 0;
};

// A plot window of a page: its settings, the series it shows with the Y axis of each, and
// copies of its axes.
class TGraphPart : public TPagePart
{
public:
    TGraphPart();
    ~TGraphPart() override;
    QString ClassName() const override { return QStringLiteral("TGraphPart"); }

    // The plot settings' items, 1107 (a new series template), 1128 and 1129 (the last one) and
    // 13 (the next series' Y axis number); the rest goes to the base.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // Fold 1105.
    void SaveToStream(TVeltWriter &VeltWriter) const override;
    // An axis of fold 5 (horizontal, the X axis, replacing one read before) or 6 (appended to
    // the Y axes), to be read from that fold.
    TAxis &CreateAxis(int32_t id);

    TPlotSettings PlotSettings;
    std::vector<std::unique_ptr<TSeriesTemplate>> TheSeriesTemplates;
    // Per series of the window, in the plot's order: its Y axis, -1 for a new axis of its own.
    std::vector<int32_t> SerieYAxisList;
    std::unique_ptr<TAxis> XAxis;
    std::vector<std::unique_ptr<TAxis>> YAxisList;
};

// One tab of the template: its name, whether the data browser shows beside it, and its windows.
class TPageRecipe : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TPageRecipe"); }

    // Items 1102, 1004 and 1006; 1105 opens the fold of a new graph part, made the fold's
    // current object so that its items reach it. Other items are skipped.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader);
    // Fold 1101.
    void SaveToStream(TVeltWriter &VeltWriter) const;

    void Add(std::unique_ptr<TPagePart> Part) { FParts.push_back(std::move(Part)); }
    // Takes the part out and hands it over; nullptr when it is not on the page.
    std::unique_ptr<TPagePart> Remove(const TPagePart *Part);
    int32_t Count() const { return static_cast<int32_t>(FParts.size()); }
    TPagePart *Get(int32_t Index) const { return FParts.at(static_cast<size_t>(Index)).get(); }
    // Replaces the part at Index; the one there is freed.
    void Put(int32_t Index, std::unique_ptr<TPagePart> Part)
    {
        FParts.at(static_cast<size_t>(Index)) = std::move(Part);
    }
    int32_t IndexOf(const TPagePart *Part) const;
    void ClearAndFree() { FParts.clear(); }
    // The highest z-order first: the order in which the page's windows are made.
    void SortZOrder();

    QString PageName;
    bool ExplorerVisible = true;
    int32_t ExplorerWidth = 160;

private:
    std::vector<std::unique_ptr<TPagePart>> FParts;
};
