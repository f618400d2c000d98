#include "care/options/composite_option.h"

#include "platform/base/exception.h"

std::unique_ptr<TAbstractOptionItem> TCompositeOption::Create(TAbstractOptionItem *father) const
{
    return std::make_unique<TCompositeOption>(father);
}

TAbstractOptionItem *TCompositeOption::GetOption(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FOptions_ObjectList[static_cast<size_t>(index)].get();
}

void TCompositeOption::Add(std::unique_ptr<TAbstractOptionItem> OptionItem)
{
    OptionItem->Father = this;
    FOptions_ObjectList.push_back(std::move(OptionItem));
}

void TCompositeOption::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractOptionItem::ReadFromXml(aNode);
    for (const TXmlNode &child : aNode.ChildNode(QStringLiteral("SubOptions")).ChildElements()) {
        std::unique_ptr<TAbstractOptionItem> option = OptionItemFactory(child);
        if (!option)
            continue;
        option->ReadFromXml(child);
        Add(std::move(option));
    }
}

void TCompositeOption::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractOptionItem::SaveToXml(aNode);
    const TXmlNode subOptions = aNode.AddChild(QStringLiteral("SubOptions"));
    for (const std::unique_ptr<TAbstractOptionItem> &option : FOptions_ObjectList)
        option->SaveToXml_I(subOptions);
}

void TCompositeOption::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (dynamic_cast<TAbstractOptionItem *>(aObject.get()))
        Add(std::unique_ptr<TAbstractOptionItem>(static_cast<TAbstractOptionItem *>(aObject.release())));
}

void TCompositeOption::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractOptionItem::DoSaveToStream(VeltWriter);
    for (const std::unique_ptr<TAbstractOptionItem> &option : FOptions_ObjectList)
        option->SaveToStream(VeltWriter);
}
