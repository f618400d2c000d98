/*
 * Stores, compares and assigns numeric care events in two layers: TFixedValueCareEvent adds FValue
 * to the abstract event, and TCustomValueCareEvent builds on the fixed version with its own
 * settings. A limit has no stored flag of its own; the number being present at all means it is in
 * use. In XML the value passes through the locale text helpers, whereas the limits use
 * TXmlConvert, so the two forms must not be swapped.
 */
#include "care/events/value_care_events.h"

#include "care/events/care_xml_values.h"
#include "core/text/xml_convert.h"

namespace {

// These ids tag stream items and must stay distinct along the inheritance chain, since the
// subclass looks at an id before its base does.
constexpr int32_t idValue = 2004;
constexpr int32_t idIntegers = 2011;
constexpr int32_t idMinValue = 2062;
constexpr int32_t idMaxValue = 2063;

// An optional limit: its presence is its Use flag; an absent one is 0.
void ReadLimit(const TXmlNode &aNode, const QString &nodeName, double &limit, bool &useLimit)
{
    // An element holding 0 gives limit 0 with useLimit true, while no element gives 0 with false,
    // so the flag alone tells them apart. Both outputs are overwritten, which clears a limit the
    // event held before.
    const TXmlNode child = aNode.FindNode(nodeName);
    useLimit = static_cast<bool>(child);
    limit = useLimit ? TXmlConvert::XmlStringToFloat(child.Text()) : 0;
}

} // namespace

bool TFixedValueCareEvent::Equals(const TObject &Compared) const
{
    // The doubles are compared exactly, so 0.1 + 0.2 differs from 0.3, and NaN differs even from
    // itself.
    return TAbstractCareEvent::Equals(Compared) && FValue == static_cast<const TFixedValueCareEvent &>(Compared).FValue;
}

void TFixedValueCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractCareEvent::ReadFromXml(aNode);
    FValue = CareTextToLocaleNumber(aNode.ChildNode(QStringLiteral("Value")).Text());
}

void TFixedValueCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractCareEvent::SaveToXml(aNode);
    aNode.AddChildWithText(QStringLiteral("Value"), CareLocaleNumberToText(FValue));
}

void TFixedValueCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractCareEvent::DoSaveToStream(VeltWriter);
    VeltWriter.WriteDouble(idValue, FValue);
}

void TFixedValueCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idValue)
        FValue = VeltReader.ReadDouble();
    else
        TAbstractCareEvent::ReadItemFromStream(id, VeltReader);
}

void TFixedValueCareEvent::AssignTo(TPersistent &Dest) const
{
    TAbstractCareEvent::AssignTo(Dest);
    if (auto *valueEvent = dynamic_cast<TFixedValueCareEvent *>(&Dest))
        valueEvent->FValue = FValue;
}

bool TCustomValueCareEvent::Equals(const TObject &Compared) const
{
    return TFixedValueCareEvent::Equals(Compared) &&
           FIntegers == static_cast<const TCustomValueCareEvent &>(Compared).FIntegers;
}

void TCustomValueCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    TFixedValueCareEvent::ReadFromXml(aNode);
    FIntegers = CareTextToBoolean(aNode.ChildNode(QStringLiteral("Integers")).Text());
    ReadLimit(aNode, QStringLiteral("Min"), FMinValue, FUseMinLimit);
    ReadLimit(aNode, QStringLiteral("Max"), FMaxValue, FUseMaxLimit);
}

void TCustomValueCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    TFixedValueCareEvent::SaveToXml(aNode);
    aNode.AddChildWithText(QStringLiteral("Integers"), CareBooleanToText(FIntegers));
    // A minimum of 5 with its flag off is not written, so it reads back as 0 and unused.
    if (FUseMinLimit)
        aNode.AddChildWithText(QStringLiteral("Min"), TXmlConvert::FloatToXmlString(FMinValue));
    if (FUseMaxLimit)
        aNode.AddChildWithText(QStringLiteral("Max"), TXmlConvert::FloatToXmlString(FMaxValue));
}

void TCustomValueCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TFixedValueCareEvent::DoSaveToStream(VeltWriter);
    VeltWriter.WriteBoolean(idIntegers, FIntegers);
    if (FUseMinLimit)
        VeltWriter.WriteDouble(idMinValue, FMinValue);
    if (FUseMaxLimit)
        VeltWriter.WriteDouble(idMaxValue, FMaxValue);
}

void TCustomValueCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idIntegers:
        FIntegers = VeltReader.ReadBoolean();
        break;
    case idMinValue:
        FMinValue = VeltReader.ReadDouble();
        // The item's presence sets the flag. Without the item both fields keep what the object
        // held, so a fresh event stays unlimited.
        FUseMinLimit = true;
        break;
    case idMaxValue:
        FMaxValue = VeltReader.ReadDouble();
        FUseMaxLimit = true;
        break;
    default:
        TFixedValueCareEvent::ReadItemFromStream(id, VeltReader);
    }
}

void TCustomValueCareEvent::AssignTo(TPersistent &Dest) const
{
    TFixedValueCareEvent::AssignTo(Dest);
    if (auto *custom = dynamic_cast<TCustomValueCareEvent *>(&Dest))
        custom->FIntegers = FIntegers;
}
