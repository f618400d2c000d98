/*
 * Writes the occurrences of one categorization by pairing, position by position, the category's
 * event sets with the selections held in each occurrence. WriteCareBlock opens the block, writes
 * the categorization once and calls WriteEntry for each occurrence, which calls WriteSelection for
 * each set that has a selection. The category supplies element names and value texts, the
 * occurrence supplies the picks.
 */
#include "sources/exchange/research_export/care_blocks.h"

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/occurrences/care_event_selections.h"
#include "core/text/simple_xml_writer.h"
#include "core/text/xml_convert.h"
#include "platform/xml/xml_document.h"

#include <pugixml.hpp>

namespace {

const QString kCategorization = QStringLiteral("Categorization");

void WriteCategorization(TSimpleXmlWriterAbstract &Writer, const TCategorization &Category,
                         TXmlDocument *DefinitionDocument)
{
    if (!DefinitionDocument) {
        Writer.AppendChildAndText(kCategorization, Category.GetCategoryName());
        return;
    }
    // SaveToXml_I fills a node, not the writer, so the definition is first built as a tree in
    // DefinitionDocument and then passed on inside the open element.
    const TXmlNode root = DefinitionDocument->CreateDocumentElement(kCategorization);
    Category.SaveToXml_I(root);
    Writer.AppendChild(kCategorization);
    Writer.AppendNode(pugi::xml_node(root.Internal()));
    Writer.CloseLevel(kCategorization);
}

// A multiple selection writes its element even without picks; a single one only with a pick.
void WriteSelection(TSimpleXmlWriterAbstract &Writer, const TCareEventSet &Set,
                    const TAbstractCareEventSelection &Selection)
{
    const QString name = Set.GetExportNodeName();
    // Three picks give three "Value" elements under one set element, whereas a single selection
    // puts its text straight into the set element. A selection of neither type writes nothing.
    if (const auto *multi = dynamic_cast<const TCareEventMultiSelection *>(&Selection)) {
        Writer.AppendChild(name);
        for (int32_t i = 0; i < multi->Count(); ++i)
            Writer.AppendChildAndText(QStringLiteral("Value"),
                                      Set.GetXmlNodeValue(TXmlNode(), *multi->GetSelection(i)));
        Writer.CloseLevel(name);
    } else if (const auto *single = dynamic_cast<const TCareEventSelection *>(&Selection)) {
        if (const TAbstractPick *pick = single->GetSelection())
            Writer.AppendChildAndText(name, Set.GetXmlNodeValue(TXmlNode(), *pick));
    }
}

void WriteEntry(TSimpleXmlWriterAbstract &Writer, const TCategorization &Category,
                const TCareEventOccurrencePoint &Point, bool WithTime)
{
    const QString entry = QStringLiteral("Entry");
    Writer.AppendChild(entry);
    if (WithTime)
        Writer.AppendChildAndText(QStringLiteral("Time"), TXmlConvert::DateTimeToXmlString(Point.XValue));
    for (int32_t setNo = 0; setNo < Category.CareEventSetCount(); ++setNo) {
        // An occurrence may hold fewer selections than the category has sets: with 5 sets and 3
        // selections, sets 0 to 2 are looked at and the loop ends at 3.
        if (setNo >= Point.SelectionCount())
            break;
        // A missing selection leaves out its own set only; the later ones keep their positions.
        if (const TAbstractCareEventSelection *selection = Point.GetCareEventSelections(setNo))
            WriteSelection(Writer, *Category.GetCareEventSet(setNo), *selection);
    }
    Writer.CloseLevel(entry);
}

} // namespace

void WriteCareBlock(TSimpleXmlWriterAbstract &Writer, const TCareEventOccurrences &Occurrences, bool WithTime,
                    TXmlDocument *DefinitionDocument)
{
    const TCategorization *category = Occurrences.GetCategorization();
    // Tested before the block is opened, so that no empty element is left behind.
    if (Occurrences.Count() == 0 || !category)
        return;
    const QString block = category->GetExportNodeName();
    Writer.AppendChild(block);
    WriteCategorization(Writer, *category, DefinitionDocument);
    for (int32_t i = 0; i < Occurrences.Count(); ++i)
        WriteEntry(Writer, *category, *Occurrences.GetItem(i), WithTime);
    Writer.CloseLevel(block);
}
