/*
 * Reads and writes the pages of a plot template as numbered items and keeps each page's list of
 * parts. Reading is driven from outside: items arrive one at a time, and the object that is
 * current for the open fold takes or skips them. A page meeting item 1105 opens that fold and
 * makes a new graph part current, so the items inside go to the part. Saving walks the same tree
 * from the top, with a page's fold around those of its graph parts.
 */
#include "shell/templates/page_recipe.h"

#include "core/axis/axis.h"

#include <algorithm>

namespace {

enum : int32_t {
    idSerieYAxis = 13,
    idPageName = 1102,
    idExplorerVisible = 1004,
    idExplorerWidth = 1006,
    idGraphPart = 1105,
    idSeriesTemplate = 1107,
    idZOrder = 1127,
    idCustomColor = 1128,
    idColor = 1129,
};

// Asked before the switch in TGraphPart::ReadItemFromStream. An id that is in neither place ends
// in TPagePart and is skipped, so a new plot settings item has to be listed here to be read back.
bool IsPlotSettingsItem(int32_t id)
{
    switch (id) {
    case 80:
    case 129:
    case 130:
    case 131:
    case 132:
    case 133:
    case 135:
    case 136:
    case 139:
    case 157:
    case 158:
        return true;
    default:
        return false;
    }
}

} // namespace

void TPagePart::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idZOrder)
        ZOrder = VeltReader.ReadInteger();
    else
        VeltReader.SkipItem();
}

// Writes no fold of its own: the derived part opens one first and calls this inside it.
void TPagePart::SaveToStream(TVeltWriter &VeltWriter) const { VeltWriter.WriteInteger(idZOrder, ZOrder); }

// Defined here because the header only declares TAxis, and destroying the unique_ptr members needs
// the complete type.
TGraphPart::TGraphPart() = default;
TGraphPart::~TGraphPart() = default;

void TGraphPart::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (IsPlotSettingsItem(id)) {
        PlotSettings.ReadItemFromStream(id, VeltReader);
        return;
    }
    switch (id) {
    case idSeriesTemplate:
        // Starts a new entry that later 1128 and 1129 items fill. The items 1107 = 3, 1128 = true,
        // 1107 = 0 give two entries: position 3 with a custom colour, and position 0 with the
        // defaults.
        TheSeriesTemplates.push_back(std::make_unique<TSeriesTemplate>());
        TheSeriesTemplates.back()->SerieCanvasPosition = VeltReader.ReadInteger();
        break;
    case idCustomColor:
    case idColor:
        // Before any series template these belong to nothing.
        if (TheSeriesTemplates.empty())
            VeltReader.SkipItem();
        else if (id == idCustomColor)
            TheSeriesTemplates.back()->CustomColor = VeltReader.ReadBoolean();
        else
            TheSeriesTemplates.back()->Color = static_cast<TColor>(VeltReader.ReadInteger());
        break;
    case idSerieYAxis:
        SerieYAxisList.push_back(VeltReader.ReadInteger());
        break;
    default:
        TPagePart::ReadItemFromStream(id, VeltReader);
    }
}

void TGraphPart::SaveToStream(TVeltWriter &VeltWriter) const
{
    VeltWriter.FoldBegin(idGraphPart);
    TPagePart::SaveToStream(VeltWriter);
    PlotSettings.SaveToStream(VeltWriter);
    for (const std::unique_ptr<TSeriesTemplate> &series : TheSeriesTemplates) {
        // Has to come before the two colour items, which reading gives to the last template made.
        VeltWriter.WriteInteger(idSeriesTemplate, series->SerieCanvasPosition);
        VeltWriter.WriteBoolean(idCustomColor, series->CustomColor);
        VeltWriter.WriteInteger(idColor, static_cast<int32_t>(series->Color));
    }
    if (XAxis)
        XAxis->SaveToStream(VeltWriter);
    for (const std::unique_ptr<TAxis> &axis : YAxisList)
        axis->SaveToStream(VeltWriter);
    for (const int32_t axisNumber : SerieYAxisList)
        VeltWriter.WriteInteger(idSerieYAxis, axisNumber);
    VeltWriter.FoldEnd();
}

TAxis &TGraphPart::CreateAxis(int32_t id)
{
    // The ends only tell the direction; the record sets them.
    if (id == 5) {
        XAxis = std::make_unique<TAxis>(nullptr, TPoint{0, 0}, TPoint{1, 0});
        return *XAxis;
    }
    YAxisList.push_back(std::make_unique<TAxis>(nullptr, TPoint{0, 0}, TPoint{0, 1}));
    return *YAxisList.back();
}

void TPageRecipe::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idPageName:
        PageName = VeltReader.ReadString();
        break;
    case idExplorerVisible:
        ExplorerVisible = VeltReader.ReadBoolean();
        break;
    case idExplorerWidth:
        ExplorerWidth = VeltReader.ReadInteger();
        break;
    case idGraphPart: {
        VeltReader.FoldBegin(id);
        auto part = std::make_unique<TGraphPart>();
        // The pointer is taken before the move. Moving the unique_ptr leaves the part where it is,
        // so the reader's pointer stays good.
        VeltReader.SetCurrentObject(part.get());
        Add(std::move(part));
        break;
    }
    default:
        VeltReader.SkipItem();
    }
}

void TPageRecipe::SaveToStream(TVeltWriter &VeltWriter) const
{
    // The same number as idPage in template_file.cpp, which recognises a page by it.
    VeltWriter.FoldBegin(1101);
    VeltWriter.WriteString(idPageName, PageName);
    VeltWriter.WriteBoolean(idExplorerVisible, ExplorerVisible);
    VeltWriter.WriteInteger(idExplorerWidth, ExplorerWidth);
    for (const std::unique_ptr<TPagePart> &part : FParts)
        part->SaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

std::unique_ptr<TPagePart> TPageRecipe::Remove(const TPagePart *Part)
{
    const auto found = std::find_if(FParts.begin(), FParts.end(),
                                    [Part](const std::unique_ptr<TPagePart> &p) { return p.get() == Part; });
    if (found == FParts.end())
        return nullptr;
    // Moved out first, so that erasing the emptied slot frees nothing. Later parts move down by
    // one index.
    std::unique_ptr<TPagePart> removed = std::move(*found);
    FParts.erase(found);
    return removed;
}

int32_t TPageRecipe::IndexOf(const TPagePart *Part) const
{
    for (size_t i = 0; i < FParts.size(); ++i)
        if (FParts[i].get() == Part)
            return static_cast<int32_t>(i);
    return -1;
}

void TPageRecipe::SortZOrder()
{
    // Stable, so parts of equal z-order keep their order: 1, 3, 3, 2 becomes 3, 3, 2, 1 with the
    // two 3s as they stood.
    std::stable_sort(
        FParts.begin(), FParts.end(),
        [](const std::unique_ptr<TPagePart> &a, const std::unique_ptr<TPagePart> &b) { return a->ZOrder > b->ZOrder; });
}
