/*
 * Compares, copies and stores the one number that a timestamp event adds to its base class. Apart
 * from reading stream items, where the id decides which class takes the item, each method lets
 * TAbstractCareEvent do its part before it handles FTimestamp. The XML carries the number as
 * locale text, the stream as a double tagged with idTimestamp.
 */
#include "care/events/custom_timestamp_care_event.h"

#include "care/events/care_xml_values.h"

namespace {

constexpr int32_t idTimestamp = 2005;

} // namespace

bool TCustomTimestampCareEvent::Equals(const TObject &Compared) const
{
    // The cast is valid only if the base comparison has already rejected an object of another
    // class.
    return TAbstractCareEvent::Equals(Compared) &&
           FTimestamp == static_cast<const TCustomTimestampCareEvent &>(Compared).FTimestamp;
}

void TCustomTimestampCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractCareEvent::ReadFromXml(aNode);
    FTimestamp = CareTextToLocaleNumber(aNode.ChildNode(QStringLiteral("Timestamp")).Text());
}

void TCustomTimestampCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractCareEvent::SaveToXml(aNode);
    aNode.AddChildWithText(QStringLiteral("Timestamp"), CareLocaleNumberToText(FTimestamp));
}

void TCustomTimestampCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractCareEvent::DoSaveToStream(VeltWriter);
    VeltWriter.WriteDouble(idTimestamp, FTimestamp);
}

void TCustomTimestampCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idTimestamp)
        FTimestamp = VeltReader.ReadDouble();
    else
        TAbstractCareEvent::ReadItemFromStream(id, VeltReader);
}

void TCustomTimestampCareEvent::AssignTo(TPersistent &Dest) const
{
    TAbstractCareEvent::AssignTo(Dest);
    if (auto *timestamp = dynamic_cast<TCustomTimestampCareEvent *>(&Dest))
        timestamp->FTimestamp = FTimestamp;
}
