/*
 * Keeps a list of texts whose position is the symbol number, and draws, loads, saves and swaps
 * them by that position. Both readers append to the list, so the order in the XML or the stream
 * decides which symbol a text belongs to.
 */
#include "care/visualizers/text_category_visualizer.h"

#include "care/visualizers/symbol_painting.h"

namespace {

constexpr int32_t idCategoryText = 2014;

} // namespace

void TTextCategoryVisualizer::Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter,
                                    TColor Color) const
{
    // Symbol numbers start at 0; with three texts, 0 to 2 draw and 3 draws nothing.
    if (symbolNo >= 0 && symbolNo < FText.size())
        PaintSymbolText(Canvas, xPos, yPos, diameter, Color, FText[symbolNo]);
}

void TTextCategoryVisualizer::ReadFromXml(const TXmlNode &aNode)
{
    for (const TXmlNode &child : aNode.ChildElements())
        if (child.NodeName() == QStringLiteral("Text"))
            FText.append(child.IsTextElement() ? child.Text() : QString());
}

void TTextCategoryVisualizer::SaveToXml(const TXmlNode &aNode) const
{
    for (const QString &text : FText)
        aNode.AddChildWithText(QStringLiteral("Text"), text);
}

void TTextCategoryVisualizer::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // Each text is an item of its own under the same identifier, so this runs once per text.
    if (id == idCategoryText)
        FText.append(VeltReader.ReadString());
    else
        TAbstractCategoryVisualizer::ReadItemFromStream(id, VeltReader);
}

void TTextCategoryVisualizer::DoExchange(int32_t symbol1, int32_t symbol2)
{
    // Both numbers are checked first, because swapItemsAt requires valid positions; otherwise
    // nothing moves.
    if (symbol1 >= 0 && symbol2 >= 0 && symbol1 < FText.size() && symbol2 < FText.size())
        FText.swapItemsAt(symbol1, symbol2);
}

void TTextCategoryVisualizer::DoSaveToStream(TVeltWriter &VeltWriter)
{
    for (const QString &text : FText)
        VeltWriter.WriteString(idCategoryText, text);
}

void TTextCategoryVisualizer::AssignTo(TPersistent &Dest) const
{
    TAbstractCategoryVisualizer::AssignTo(Dest);
    if (auto *visualizer = dynamic_cast<TTextCategoryVisualizer *>(&Dest))
        visualizer->FText = FText;
}
