/*
 * Keeps an ordered list of care events, which it owns, together with the set's names and flags,
 * and moves it through XML, the binary stream and assignment. XML is the leading form: the stream
 * record carries the same definition as a single text item. ReadFromXml adds to the items already
 * present, whereas ReadItemFromXML_I empties the list first and is the entry the stream reader
 * uses. The set also turns a pick into its export text, for which the pick's index must match a
 * position in the list.
 */
#include "care/events/care_event_set.h"
#include "care/events/xml_node_texts.h"

#include "care/events/care_xml_document.h"
#include "care/events/care_xml_values.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_picks.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"

namespace {

// SaveToStream writes none of these single-field items, but ReadItemFromStream accepts them.
constexpr int32_t idComposite = 2008;
constexpr int32_t idStoredUnit = 2010;
constexpr int32_t idOrthogonal = 2052;
constexpr int32_t idName = 2053;
constexpr int32_t idLocalizedName = 2054;

} // namespace

TCareEventSet::TCareEventSet() = default;

TCareEventSet::~TCareEventSet() = default;

// The default lives in the getter only; the field stays empty, so SaveToXml writes no
// ExportNodeName for a set that was given none.
QString TCareEventSet::GetExportNodeName() const
{
    return FExportNodeName.isEmpty() ? QStringLiteral("Item") : FExportNodeName;
}

const QString &TCareEventSet::GetLocalizedName() const { return FLocalizedName.isEmpty() ? FName : FLocalizedName; }

// The pick's class and the class of the care event it points to must fit together; each branch
// tests both. A simple pick that lands on a text event, for example, passes through its branch
// without returning and reaches the exception at the end. The node argument is not used.
QString TCareEventSet::GetXmlNodeValue(const TXmlNode &, const TAbstractPick &aPick) const
{
    const TAbstractCareEvent *careEvent = aPick.PickedCareEvent(*this);
    if (dynamic_cast<const TSimplePick *>(&aPick)) {
        if (const auto *simple = dynamic_cast<const TFixedSimpleCareEvent *>(careEvent))
            return simple->GetExportAs();
    } else if (const auto *textPick = dynamic_cast<const TCustomTextPick *>(&aPick)) {
        if (dynamic_cast<const TCustomTextCareEvent *>(careEvent))
            return textPick->Text;
    } else if (const auto *valuePick = dynamic_cast<const TCustomValuePick *>(&aPick)) {
        if (dynamic_cast<const TFixedValueCareEvent *>(careEvent))
            return TXmlConvert::FloatToXmlString(valuePick->Value);
    } else if (const auto *stampPick = dynamic_cast<const TCustomTimeStampPick *>(&aPick)) {
        if (dynamic_cast<const TCustomTimestampCareEvent *>(careEvent))
            return TXmlConvert::DateTimeToXmlString(stampPick->Timestamp);
    }
    // A pick whose index lies outside the set names no care event at all.
    throw Exception(QStringLiteral("Error code: kacuy981a aPick.ClassName = ") + aPick.ClassName() +
                    QStringLiteral("  anAbstractCareEvent.ClassName = ") +
                    (careEvent ? careEvent->ClassName() : QString()));
}

// Valid indexes run from 0 to Count() - 1. The set keeps ownership of the care event it returns.
TAbstractCareEvent *TCareEventSet::GetItem(int32_t index) const
{
    // Tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems_ObjectList[static_cast<size_t>(index)].get();
}

// Takes ownership and appends, so the new care event's index is the former Count(). A null pointer
// is ignored and shifts no position.
void TCareEventSet::AddItem(std::unique_ptr<TAbstractCareEvent> CareEvent)
{
    if (CareEvent)
        FItems_ObjectList.push_back(std::move(CareEvent));
}

bool TCareEventSet::Equals(const TCareEventSet &Compared) const
{
    if (&Compared == this)
        return true;
    // Two different objects that both belong to the pool count as different without a look at
    // their contents; the comparison below is for pairs with at least one set outside the pool.
    if (FOwnedByPool && Compared.FOwnedByPool)
        return false;
    // The names and the export node name do not count, so sets that differ only in their caption
    // are equal. Equal counts are also what lets the loop below use one index for both lists.
    if (Count() != Compared.Count() || FComposite != Compared.FComposite ||
        FOrthogonal_DisplayInTreeAsGroup != Compared.FOrthogonal_DisplayInTreeAsGroup ||
        FStoredUnit != Compared.FStoredUnit)
        return false;
    // Items are compared by position: A, B and B, A are different sets, because stored picks refer
    // to positions.
    for (size_t i = 0; i < FItems_ObjectList.size(); ++i)
        if (!FItems_ObjectList[i]->Equals(*Compared.FItems_ObjectList[i]))
            return false;
    return true;
}

void TCareEventSet::ReadFromXml(const TXmlNode &aNode)
{
    FName = OptionalText(aNode, QStringLiteral("Name"));
    FLocalizedName = OptionalText(aNode, QStringLiteral("LocalizedName"));
    FExportNodeName = OptionalText(aNode, QStringLiteral("ExportNodeName"));
    // Composite, Orthogonal and Items are required and raise when missing; the texts read through
    // OptionalText may be absent.
    FComposite = CareTextToBoolean(aNode.ChildNode(QStringLiteral("Composite")).Text());
    FOrthogonal_DisplayInTreeAsGroup = CareTextToBoolean(aNode.ChildNode(QStringLiteral("Orthogonal")).Text());
    FStoredUnit = OptionalText(aNode, QStringLiteral("StoredUnit"));
    for (const TXmlNode &child : aNode.ChildNode(QStringLiteral("Items")).ChildElements()) {
        std::unique_ptr<TAbstractCareEvent> careEvent = TAbstractCareEvent::CareEventFactory(child);
        if (!careEvent)
            continue; // a kind this program does not know
        // The factory only chose the class; the care event stays blank until it reads its own
        // element.
        careEvent->ReadItemFromXML_I(child);
        FItems_ObjectList.push_back(std::move(careEvent));
    }
}

void TCareEventSet::SaveToXml(const TXmlNode &aNode) const
{
    AddUnlessEmpty(aNode, QStringLiteral("Name"), FName);
    AddUnlessEmpty(aNode, QStringLiteral("LocalizedName"), FLocalizedName);
    AddUnlessEmpty(aNode, QStringLiteral("ExportNodeName"), FExportNodeName);
    aNode.AddChildWithText(QStringLiteral("Composite"), CareBooleanToText(FComposite));
    aNode.AddChildWithText(QStringLiteral("Orthogonal"), CareBooleanToText(FOrthogonal_DisplayInTreeAsGroup));
    AddUnlessEmpty(aNode, QStringLiteral("StoredUnit"), FStoredUnit);
    // Added even when the set has no care events, because ReadFromXml requires the element.
    const TXmlNode items = aNode.AddChild(QStringLiteral("Items"));
    for (const auto &careEvent : FItems_ObjectList)
        careEvent->SaveToXml_I(items);
}

void TCareEventSet::ReadItemFromXML_I(const TXmlNode &aNode)
{
    // ReadFromXml appends, so without this a set holding two care events would hold four after
    // reading the same definition again.
    FItems_ObjectList.clear();
    ReadFromXml(aNode);
}

void TCareEventSet::SaveToXml_I(const TXmlNode &aNode) const
{
    // Saving adds the element below aNode, while ReadItemFromXML_I expects to be given that
    // element itself, not its parent.
    SaveToXml(aNode.AddChild(QStringLiteral("CareEventSet")));
}

void TCareEventSet::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    // The stream reuses SaveToXml, so a new field added there and in ReadFromXml is carried by
    // both formats.
    VeltWriter.WriteString(idXmlDefinition, CareDefinitionToXmlText([this](const TXmlNode &root) { SaveToXml(root); }));
    VeltWriter.FoldEnd();
}

void TCareEventSet::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    // Goes through ReadItemFromXML_I and so replaces the items gathered up to this point,
    // including those that came through AttachObject.
    case idXmlDefinition:
        ReadCareDefinitionFromXmlText(VeltReader.ReadString(),
                                      [this](const TXmlNode &root) { ReadItemFromXML_I(root); });
        break;
    case idComposite:
        FComposite = VeltReader.ReadBoolean();
        break;
    case idStoredUnit:
        FStoredUnit = VeltReader.ReadString();
        break;
    case idOrthogonal:
        FOrthogonal_DisplayInTreeAsGroup = VeltReader.ReadBoolean();
        break;
    case idName:
        FName = VeltReader.ReadString();
        break;
    case idLocalizedName:
        FLocalizedName = VeltReader.ReadString();
        break;
    default:
        TPersistIt::ReadItemFromStream(id, VeltReader);
    }
}

// Appends care events in the order they arrive; any other object is destroyed with aObject. The
// class is tested before release(), so ownership is given up only for an object the list takes.
void TCareEventSet::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (dynamic_cast<TAbstractCareEvent *>(aObject.get()))
        FItems_ObjectList.emplace_back(static_cast<TAbstractCareEvent *>(aObject.release()));
}

void TCareEventSet::AssignTo(TPersistent &Dest) const
{
    auto *set = dynamic_cast<TCareEventSet *>(&Dest);
    if (!set) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    // Self-assignment would append to the very vector the loop below walks and invalidate its
    // iterators.
    if (set == this)
        return;
    set->FComposite = FComposite;
    set->FOrthogonal_DisplayInTreeAsGroup = FOrthogonal_DisplayInTreeAsGroup;
    set->FName = FName;
    set->FLocalizedName = FLocalizedName;
    // The copy receives the resolved name, which is "Item" when the source has none of its own.
    set->FExportNodeName = GetExportNodeName();
    set->FStoredUnit = FStoredUnit;
    for (const auto &careEvent : FItems_ObjectList) {
        // Clone gives a blank object of the same class, so Assign has to follow to bring over the
        // contents. Each set ends up owning its own care events.
        std::unique_ptr<TAbstractCareEvent> copy = careEvent->Clone();
        copy->Assign(*careEvent);
        set->FItems_ObjectList.push_back(std::move(copy));
    }
}
