/*
 * Holds what all kinds of care event share: the texts, the way they are compared, copied and
 * stored, and a process-wide registry of prototypes that turns XML elements into objects. A kind
 * has to be registered before CareEventFactory can recognise its element. The factory hands out a
 * blank object, which the caller then fills from the same node. The localized texts are kept in
 * XML, but the stream items and the assignment here leave them out.
 */
#include "care/events/abstract_care_event.h"
#include "care/events/xml_node_texts.h"

#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t idDescription = 2012;
constexpr int32_t idShortName = 2013;

// A function-local static is built on the first call, so a registration made while other static
// objects are still being initialised finds the vector ready.
std::vector<std::unique_ptr<TAbstractCareEvent>> &Prototypes()
{
    static std::vector<std::unique_ptr<TAbstractCareEvent>> prototypes;
    return prototypes;
}

} // namespace

const QString &TAbstractCareEvent::GetLocalizedDescription() const
{
    return FLocalizedDescription.isEmpty() ? FDescription : FLocalizedDescription;
}

const QString &TAbstractCareEvent::GetLocalizedShortName() const
{
    return FLocalizedShortName.isEmpty() ? FShortName : FLocalizedShortName;
}

bool TAbstractCareEvent::Equals(const TObject &Compared) const
{
    if (&Compared == this)
        return true;
    // Exact classes are compared, so a derived kind never equals its base kind; this also makes
    // the static_cast below valid.
    if (typeid(Compared) != typeid(*this))
        return false;
    const auto &other = static_cast<const TAbstractCareEvent &>(Compared);
    return FDescription == other.FDescription && FShortName == other.FShortName;
}

// ShortName and Description are required, as ChildNode raises for a missing element; the localized
// texts may be absent.
void TAbstractCareEvent::ReadFromXml(const TXmlNode &aNode)
{
    FShortName = aNode.ChildNode(QStringLiteral("ShortName")).Text();
    FLocalizedShortName = OptionalText(aNode, QStringLiteral("LocalizedShortName"));
    FDescription = aNode.ChildNode(QStringLiteral("Description")).Text();
    FLocalizedDescription = OptionalText(aNode, QStringLiteral("LocalizedDescription"));
}

void TAbstractCareEvent::SaveToXml(const TXmlNode &aNode) const
{
    aNode.AddChildWithText(QStringLiteral("ShortName"), FShortName);
    AddLocalized(aNode, QStringLiteral("LocalizedShortName"), FLocalizedShortName, FShortName);
    aNode.AddChildWithText(QStringLiteral("Description"), FDescription);
    AddLocalized(aNode, QStringLiteral("LocalizedDescription"), FLocalizedDescription, FDescription);
}

// The element gets the kind's own name, the one CareEventFactory compares when the element is read
// back.
void TAbstractCareEvent::SaveToXml_I(const TXmlNode &aNode) const { SaveToXml(aNode.AddChild(GetXmlNodeName())); }

void TAbstractCareEvent::SaveToStream(TVeltWriter &VeltWriter)
{
    // Kinds add their items by overriding DoSaveToStream, which keeps them inside this fold.
    VeltWriter.FoldBegin(RecordType());
    DoSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TAbstractCareEvent::DoSaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteString(idDescription, FDescription);
    VeltWriter.WriteString(idShortName, FShortName);
}

void TAbstractCareEvent::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idDescription:
        FDescription = VeltReader.ReadString();
        break;
    case idShortName:
        FShortName = VeltReader.ReadString();
        break;
    default:
        TPersistIt::ReadItemFromStream(id, VeltReader);
    }
}

void TAbstractCareEvent::DoAddDefaultIfNeeded()
{
    FShortName.clear();
    FDescription.clear();
}

void TAbstractCareEvent::AssignTo(TPersistent &Dest) const
{
    auto *careEvent = dynamic_cast<TAbstractCareEvent *>(&Dest);
    if (!careEvent) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    careEvent->FDescription = FDescription;
    careEvent->FShortName = FShortName;
}

void TAbstractCareEvent::RegisterCareEvent(std::unique_ptr<TAbstractCareEvent> aCareEvent)
{
    if (!aCareEvent)
        return;
    const TAbstractCareEvent &candidate = *aCareEvent;
    for (const auto &prototype : Prototypes()) {
        // On a reference to a polymorphic object typeid gives the actual class, so different kinds
        // stay apart. A duplicate is destroyed on return and the earlier prototype stays.
        const TAbstractCareEvent &registered = *prototype;
        if (typeid(registered) == typeid(candidate))
            return;
    }
    Prototypes().push_back(std::move(aCareEvent));
}

std::unique_ptr<TAbstractCareEvent> TAbstractCareEvent::CareEventFactory(const TXmlNode &aNode)
{
    if (!aNode)
        return nullptr;
    const QString name = aNode.LocalName();
    // The first match in registration order wins, so of two kinds with the same element name only
    // the earlier is ever created.
    for (const auto &prototype : Prototypes())
        if (prototype->GetXmlNodeName() == name)
            return prototype->Clone();
    return nullptr;
}

// Until kinds are registered again the factory answers nullptr for every element, and a set read
// from XML in the meantime gains no items.
void TAbstractCareEvent::ClearCareEventRegistry() { Prototypes().clear(); }

QStringList TAbstractCareEvent::RegisteredCareEventClassNames()
{
    QStringList names;
    for (const auto &prototype : Prototypes())
        names << prototype->ClassName();
    return names;
}
