/*
 * Moves an option's texts to and from XML and the record stream, and keeps the registry of
 * prototypes from which options are made. OptionItemFactory asks the prototypes in turn whether a
 * node is theirs and returns a blank option of the first that matches, which the caller then fills
 * through ReadFromXml. The kinds must therefore be registered before a template is read. The
 * localized texts travel only through XML; the record stream carries the plain ones.
 */
#include "care/options/abstract_option_item.h"
#include "care/events/xml_node_texts.h"

#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t idShortName = 2001;
constexpr int32_t idHintText = 2002;

std::vector<std::unique_ptr<TAbstractOptionItem>> &Prototypes()
{
    // Being local to the function, the list is built on first use, so a kind can register during
    // static initialization whatever the order of the source files.
    static std::vector<std::unique_ptr<TAbstractOptionItem>> prototypes;
    return prototypes;
}

// Present: its text; absent: the plain text.
QString LocalizedOrPlain(const TXmlNode &aNode, const QString &nodeName, const QString &plain)
{
    const TXmlNode child = aNode.FindNode(nodeName);
    return child ? child.Text() : plain;
}

} // namespace

bool TAbstractOptionItem::IsMatch(const TXmlNode &aNode) const
{
    return aNode && aNode.LocalName() == GetXmlNodeName();
}

TAbstractOptionItem *TAbstractOptionItem::UltimateFather()
{
    TAbstractOptionItem *item = this;
    while (item->Father)
        item = item->Father;
    return item;
}

void TAbstractOptionItem::ReadFromXml(const TXmlNode &aNode)
{
    ShortName = aNode.ChildNode(QStringLiteral("ShortName")).Text();
    // ShortName must be read first, as it is the fallback. Without a localized element the field
    // becomes a copy of it, which does not follow later changes to ShortName.
    FLocalizedShortName = LocalizedOrPlain(aNode, QStringLiteral("LocalizedShortName"), ShortName);
    HintText = aNode.ChildNode(QStringLiteral("HintText")).Text();
    FLocalizedHintText = LocalizedOrPlain(aNode, QStringLiteral("LocalizedHintText"), HintText);
}

void TAbstractOptionItem::SaveToXml(const TXmlNode &aNode) const
{
    aNode.AddChildWithText(QStringLiteral("ShortName"), ShortName);
    AddLocalized(aNode, QStringLiteral("LocalizedShortName"), FLocalizedShortName, ShortName);
    aNode.AddChildWithText(QStringLiteral("HintText"), HintText);
    AddLocalized(aNode, QStringLiteral("LocalizedHintText"), FLocalizedHintText, HintText);
}

void TAbstractOptionItem::SaveToXml_I(const TXmlNode &aNode) const { SaveToXml(aNode.AddChild(GetXmlNodeName())); }

void TAbstractOptionItem::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    DoSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TAbstractOptionItem::DoSaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.WriteString(idShortName, ShortName);
    VeltWriter.WriteString(idHintText, HintText);
}

void TAbstractOptionItem::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // The localized fields are not touched here. In a fresh option they are empty, so their
    // getters answer the plain texts just read.
    if (id == idShortName)
        ShortName = VeltReader.ReadString();
    else if (id == idHintText)
        HintText = VeltReader.ReadString();
    else
        TPersistIt::ReadItemFromStream(id, VeltReader);
}

void TAbstractOptionItem::DoAddDefaultIfNeeded()
{
    HintText.clear();
    ShortName.clear();
}

std::unique_ptr<TAbstractOptionItem> TAbstractOptionItem::OptionItemFactory(const TXmlNode &aNode)
{
    for (const std::unique_ptr<TAbstractOptionItem> &prototype : Prototypes())
        if (prototype->IsMatch(aNode))
            return prototype->Clone();
    return nullptr;
}

void TAbstractOptionItem::RegisterOptionItem(std::unique_ptr<TAbstractOptionItem> anOptionItem)
{
    const TAbstractOptionItem &candidate = *anOptionItem;
    for (const std::unique_ptr<TAbstractOptionItem> &prototype : Prototypes()) {
        const TAbstractOptionItem &registered = *prototype;
        // Applied to references, typeid compares the actual classes, so a class derived from a
        // registered kind counts as a kind of its own. A rejected duplicate is freed on return.
        if (typeid(registered) == typeid(candidate))
            return;
    }
    Prototypes().push_back(std::move(anOptionItem));
}

// Afterwards OptionItemFactory answers nullptr for every node until kinds are registered again.
void TAbstractOptionItem::ClearOptionItemRegistry() { Prototypes().clear(); }

QStringList TAbstractOptionItem::RegisteredOptionItemClassNames()
{
    QStringList names;
    for (const auto &prototype : Prototypes())
        names << prototype->ClassName();
    return names;
}
