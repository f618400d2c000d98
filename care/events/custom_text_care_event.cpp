/*
 * Carries the default text through comparison, XML, the record stream and assignment. The
 * overrides leave the common fields to the base class and add only the text.
 */
#include "care/events/custom_text_care_event.h"

namespace {

constexpr int32_t idEvent = 2003;

} // namespace

bool TCustomTextCareEvent::Equals(const TObject &Compared) const
{
    // The cast is reached only when the base comparison has succeeded, so it relies on that
    // comparison to reject objects of other classes.
    return TAbstractCareEvent::Equals(Compared) && FEvent == static_cast<const TCustomTextCareEvent &>(Compared).FEvent;
}

void TCustomTextCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractCareEvent::ReadFromXml(aNode);
    FEvent = aNode.ChildNode(QStringLiteral("Event")).Text();
}

void TCustomTextCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractCareEvent::SaveToXml(aNode);
    aNode.AddChildWithText(QStringLiteral("Event"), FEvent);
}

void TCustomTextCareEvent::DoAddDefaultIfNeeded()
{
    TAbstractCareEvent::DoAddDefaultIfNeeded();
    FEvent.clear();
}

void TCustomTextCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractCareEvent::DoSaveToStream(VeltWriter);
    VeltWriter.WriteString(idEvent, FEvent);
}

void TCustomTextCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // Only this id is handled here; others go on to the base class.
    if (id == idEvent)
        FEvent = VeltReader.ReadString();
    else
        TAbstractCareEvent::ReadItemFromStream(id, VeltReader);
}

void TCustomTextCareEvent::AssignTo(TPersistent &Dest) const
{
    TAbstractCareEvent::AssignTo(Dest);
    // A destination of another class receives just what the base copies.
    if (auto *text = dynamic_cast<TCustomTextCareEvent *>(&Dest))
        text->FEvent = FEvent;
}
