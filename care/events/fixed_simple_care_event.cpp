/*
 * Adds one text, FExportAs, to what TAbstractCareEvent compares, copies and stores. Saving writes
 * the base part first; reading a stream goes item by item, and the id decides which class takes
 * it.
 */
#include "care/events/fixed_simple_care_event.h"

namespace {

constexpr int32_t idExportAs = 2049;

} // namespace

bool TFixedSimpleCareEvent::Equals(const TObject &Compared) const
{
    return TAbstractCareEvent::Equals(Compared) &&
           FExportAs == static_cast<const TFixedSimpleCareEvent &>(Compared).FExportAs;
}

void TFixedSimpleCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractCareEvent::ReadFromXml(aNode);
    FExportAs = aNode.ChildNode(QStringLiteral("ExportAs")).Text();
}

void TFixedSimpleCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractCareEvent::SaveToXml(aNode);
    aNode.AddChildWithText(QStringLiteral("ExportAs"), FExportAs);
}

void TFixedSimpleCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractCareEvent::DoSaveToStream(VeltWriter);
    VeltWriter.WriteString(idExportAs, FExportAs);
}

void TFixedSimpleCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // Item 2049 is taken here and other ids go on to the base class, so the two must not share an
    // id.
    if (id == idExportAs)
        FExportAs = VeltReader.ReadString();
    else
        TAbstractCareEvent::ReadItemFromStream(id, VeltReader);
}

void TFixedSimpleCareEvent::AssignTo(TPersistent &Dest) const
{
    TAbstractCareEvent::AssignTo(Dest);
    // A destination of another class gets just the base part.
    if (auto *simple = dynamic_cast<TFixedSimpleCareEvent *>(&Dest))
        simple->FExportAs = FExportAs;
}
