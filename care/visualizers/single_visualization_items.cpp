/*
 * Paints, stores and copies the single symbols of a text-or-image visualizer. Saving wraps each
 * item's one value in a fold named by its record type, and Factory turns that record type back
 * into an item of the right class, whose ReadItemFromStream then takes up the value. Drawing is
 * handed to the shared symbol painting functions.
 */
#include "care/visualizers/single_visualization_items.h"

#include "care/visualizers/symbol_painting.h"
#include "platform/base/exception.h"

namespace {

// Identifiers of the one value inside each item's fold. Saving and reading must use the same
// number, or stored items come back blank.
constexpr int32_t idVisualizationText = 2064;
constexpr int32_t idImageNoMap = 2065;

} // namespace

void TAbstractSingleVisualizationItem::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    SaveDataToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

std::unique_ptr<TAbstractSingleVisualizationItem> TAbstractSingleVisualizationItem::Factory(int32_t recordType)
{
    // The cases are the RecordType() values of the two classes, so a fold written by SaveToStream
    // leads back to its own class.
    switch (recordType) {
    case 2066:
        return std::make_unique<TTextVisualizationItem>();
    case 2067:
        return std::make_unique<TImageVisualizationItem>();
    default:
        throw Exception(QStringLiteral("Error code avmasu73"));
    }
}

void TTextVisualizationItem::Paint(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color) const
{
    PaintSymbolText(Canvas, xPos, yPos, diameter, Color, FText);
}

void TTextVisualizationItem::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idVisualizationText)
        FText = VeltReader.ReadString();
    else
        TAbstractSingleVisualizationItem::ReadItemFromStream(id, VeltReader);
}

void TTextVisualizationItem::SaveDataToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteString(idVisualizationText, FText);
}

void TTextVisualizationItem::AssignTo(TPersistent &Dest) const
{
    // The value is copied only between items of the same kind; another target is left to the base
    // class.
    if (auto *item = dynamic_cast<TTextVisualizationItem *>(&Dest))
        item->FText = FText;
    else
        TAbstractSingleVisualizationItem::AssignTo(Dest);
}

void TImageVisualizationItem::Paint(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t, TColor) const
{
    // A picture takes neither the diameter nor the colour.
    PaintSymbolImage(Canvas, xPos, yPos, FImageNoMap);
}

void TImageVisualizationItem::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idImageNoMap)
        FImageNoMap = VeltReader.ReadInteger();
    else
        TAbstractSingleVisualizationItem::ReadItemFromStream(id, VeltReader);
}

void TImageVisualizationItem::SaveDataToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteInteger(idImageNoMap, FImageNoMap);
}

void TImageVisualizationItem::AssignTo(TPersistent &Dest) const
{
    if (auto *item = dynamic_cast<TImageVisualizationItem *>(&Dest))
        item->FImageNoMap = FImageNoMap;
    else
        TAbstractSingleVisualizationItem::AssignTo(Dest);
}
