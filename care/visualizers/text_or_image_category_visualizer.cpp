/*
 * Holds a list of text and image items, one per symbol number, and passes drawing and saving on to
 * the item at that position. Items come in through AddVisualizationItem, the XML children or the
 * stored folds, and are appended in the order they arrive. No null gets into the list, which is
 * why the other methods use the entries without a check.
 */
#include "care/visualizers/text_or_image_category_visualizer.h"

#include "care/visualizers/image_category_visualizer.h"
#include "platform/base/exception.h"

#include <utility>

namespace {

// These are the record types of the two item classes; inside the visualizer's own record they turn
// up as item identifiers.
constexpr int32_t idTextItem = 2066;
constexpr int32_t idImageItem = 2067;
// An item header: identifier and length.
constexpr int64_t kItemHeaderSize = 8;

} // namespace

TTextOrImageCategoryVisualizer::TTextOrImageCategoryVisualizer() = default;

TTextOrImageCategoryVisualizer::~TTextOrImageCategoryVisualizer() = default;

TAbstractSingleVisualizationItem *TTextOrImageCategoryVisualizer::GetItem(int32_t index) const
{
    // The returned item stays owned by the list, so the pointer ends with the item, for example
    // when another visualizer is assigned to this one.
    if (!IsItem(index))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FvisualizationItems[static_cast<size_t>(index)].get();
}

void TTextOrImageCategoryVisualizer::AddVisualizationItem(std::unique_ptr<TAbstractSingleVisualizationItem> Item)
{
    // A null item is dropped and takes up no symbol number.
    if (Item)
        FvisualizationItems.push_back(std::move(Item));
}

void TTextOrImageCategoryVisualizer::Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos,
                                           int32_t diameter, TColor Color) const
{
    if (IsItem(symbolNo))
        FvisualizationItems[static_cast<size_t>(symbolNo)]->Paint(Canvas, xPos, yPos, diameter, Color);
}

void TTextOrImageCategoryVisualizer::ReadFromXml(const TXmlNode &aNode)
{
    // Children with other names add no entry, so symbol numbers count only the "Text" and
    // "ImageNo" children.
    for (const TXmlNode &child : aNode.ChildElements()) {
        if (child.NodeName() == QStringLiteral("Text")) {
            auto item = std::make_unique<TTextVisualizationItem>();
            item->SetText(child.IsTextElement() ? child.Text() : QString());
            FvisualizationItems.push_back(std::move(item));
        } else if (child.NodeName() == QStringLiteral("ImageNo")) {
            auto item = std::make_unique<TImageVisualizationItem>();
            item->SetImageNoMap(ReadImageNoText(child));
            FvisualizationItems.push_back(std::move(item));
        }
    }
}

void TTextOrImageCategoryVisualizer::SaveToXml(const TXmlNode &aNode) const
{
    for (const auto &item : FvisualizationItems) {
        // The element name records the kind, and list order keeps the symbol numbers when
        // ReadFromXml reads them back.
        if (const auto *text = dynamic_cast<const TTextVisualizationItem *>(item.get()))
            aNode.AddChildWithText(QStringLiteral("Text"), text->GetText());
        else if (const auto *image = dynamic_cast<const TImageVisualizationItem *>(item.get()))
            aNode.AddChildWithText(QStringLiteral("ImageNo"), QString::number(image->GetImageNoMap()));
    }
}

void TTextOrImageCategoryVisualizer::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idTextItem || id == idImageItem)
        ReadItemFold(id, VeltReader);
    else
        TAbstractCategoryVisualizer::ReadItemFromStream(id, VeltReader);
}

// The item's fold is read here as a whole: its items go to the new item, and whatever is
// left (the fold's checksum byte in a checksummed file) is passed over.
void TTextOrImageCategoryVisualizer::ReadItemFold(int32_t id, TVeltReader &VeltReader)
{
    // The identifier that led here is also the record type of the item to create.
    std::unique_ptr<TAbstractSingleVisualizationItem> item = TAbstractSingleVisualizationItem::Factory(id);
    const int32_t length = VeltReader.ReadRecordLength();
    VeltReader.GroupBegin(length);
    // Taken after the length has been read, so the end counts from the first byte of the fold's
    // content.
    const int64_t end = VeltReader.GetPosition() + length;
    // Fewer than 8 bytes cannot hold another item header; a single byte left over ends the loop
    // instead of being read as an item.
    while (end - VeltReader.GetPosition() >= kItemHeaderSize)
        item->ReadItemFromStream(VeltReader.ReadType(), VeltReader);
    VeltReader.GroupEnd();
    FvisualizationItems.push_back(std::move(item));
}

void TTextOrImageCategoryVisualizer::DoExchange(int32_t symbol1, int32_t symbol2)
{
    // Only the owning pointers trade places, so pointers got from GetItem stay valid.
    if (IsItem(symbol1) && IsItem(symbol2))
        std::swap(FvisualizationItems[static_cast<size_t>(symbol1)], FvisualizationItems[static_cast<size_t>(symbol2)]);
}

void TTextOrImageCategoryVisualizer::DoSaveToStream(TVeltWriter &VeltWriter)
{
    for (const auto &item : FvisualizationItems)
        item->SaveToStream(VeltWriter);
}

void TTextOrImageCategoryVisualizer::AssignTo(TPersistent &Dest) const
{
    TAbstractCategoryVisualizer::AssignTo(Dest);
    auto *visualizer = dynamic_cast<TTextOrImageCategoryVisualizer *>(&Dest);
    // Assigning to itself must stop here, since clearing the target would destroy the items about
    // to be copied.
    if (!visualizer || visualizer == this)
        return;
    visualizer->FvisualizationItems.clear();
    for (const auto &item : FvisualizationItems) {
        // Clone gives a blank item of the same kind and Assign fills it, so the two visualizers
        // share no items.
        std::unique_ptr<TAbstractSingleVisualizationItem> copy = item->Clone();
        copy->Assign(*item);
        visualizer->FvisualizationItems.push_back(std::move(copy));
    }
}
