/*
 * Maps symbol numbers to image numbers and paints the image found. The position in FimageNoMap is
 * the symbol number, so inserting, exchanging and the order of the stored entries decide which
 * picture a symbol gets. XML and stream reading both append one entry per item without clearing,
 * so they expect a blank visualizer, such as the one the factory answers.
 */
#include "care/visualizers/image_category_visualizer.h"

#include "care/visualizers/symbol_painting.h"
#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"

#include <utility>

namespace {

// Used for both writing and reading; changing it would make entries in existing streams
// unrecognised.
constexpr int32_t idImageNo = 2060;

[[noreturn]] void RaiseIndexOutOfBounds(int32_t index)
{
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

int32_t ReadImageNoText(const TXmlNode &aNode)
{
    if (!aNode.IsTextElement())
        return 0;
    return StrToInt(aNode.Text());
}

int32_t TImageCategoryVisualizer::GetImageNo(int32_t index) const
{
    if (!IsEntry(index))
        RaiseIndexOutOfBounds(index);
    return FimageNoMap[static_cast<size_t>(index)];
}

// An index equal to the count appends. Inserting 9 at 1 into 5, 7 gives 5, 9, 7, so the later
// symbols move up by one.
void TImageCategoryVisualizer::InsertImageMap(int32_t index, int32_t imageNo)
{
    if (index < 0 || index > ImageMapCount())
        RaiseIndexOutOfBounds(index);
    FimageNoMap.insert(FimageNoMap.begin() + index, imageNo);
}

void TImageCategoryVisualizer::UpdateImageMap(int32_t index, int32_t newImageNo)
{
    if (!IsEntry(index))
        RaiseIndexOutOfBounds(index);
    FimageNoMap[static_cast<size_t>(index)] = newImageNo;
}

void TImageCategoryVisualizer::Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t,
                                     TColor) const
{
    // Unlike in GetImageNo, a symbol without an entry is no error here and draws nothing.
    if (IsEntry(symbolNo))
        PaintSymbolImage(Canvas, xPos, yPos, FimageNoMap[static_cast<size_t>(symbolNo)]);
}

void TImageCategoryVisualizer::ReadFromXml(const TXmlNode &aNode)
{
    for (const TXmlNode &child : aNode.ChildElements())
        if (child.NodeName() == QStringLiteral("ImageNo"))
            FimageNoMap.push_back(ReadImageNoText(child));
}

void TImageCategoryVisualizer::SaveToXml(const TXmlNode &aNode) const
{
    for (const int32_t imageNo : FimageNoMap)
        aNode.AddChildWithText(QStringLiteral("ImageNo"), QString::number(imageNo));
}

void TImageCategoryVisualizer::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idImageNo)
        FimageNoMap.push_back(VeltReader.ReadInteger());
    else
        TAbstractCategoryVisualizer::ReadItemFromStream(id, VeltReader);
}

void TImageCategoryVisualizer::DoExchange(int32_t symbol1, int32_t symbol2)
{
    if (IsEntry(symbol1) && IsEntry(symbol2))
        std::swap(FimageNoMap[static_cast<size_t>(symbol1)], FimageNoMap[static_cast<size_t>(symbol2)]);
}

void TImageCategoryVisualizer::DoSaveToStream(TVeltWriter &VeltWriter)
{
    for (const int32_t imageNo : FimageNoMap)
        VeltWriter.WriteInteger(idImageNo, imageNo);
}

void TImageCategoryVisualizer::AssignTo(TPersistent &Dest) const
{
    TAbstractCategoryVisualizer::AssignTo(Dest);
    // Replaces the target's whole map; a visualizer of another kind gets no image numbers from
    // here.
    if (auto *visualizer = dynamic_cast<TImageCategoryVisualizer *>(&Dest))
        visualizer->FimageNoMap = FimageNoMap;
}
