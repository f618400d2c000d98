/*
 * Keeps one categorization for an option, either owned or merely referred to. FCategory is the
 * pointer used for reading and writing, while FOwnedCategory is set only as long as the option
 * must free the object; when both are set they name the same one. SetCategory takes ownership, and
 * HandOverToPool later swaps the owned object for the pooled one.
 */
#include "care/options/option_item.h"

#include "care/events/categorization.h"

TOptionItem::TOptionItem(TAbstractOptionItem *father) : TAbstractOptionItem(father) {}

TOptionItem::~TOptionItem() = default;

std::unique_ptr<TAbstractOptionItem> TOptionItem::Create(TAbstractOptionItem *father) const
{
    return std::make_unique<TOptionItem>(father);
}

void TOptionItem::SetCategory(std::unique_ptr<TCategorization> Value)
{
    FOwnedCategory = std::move(Value);
    FCategory = FOwnedCategory.get();
}

void TOptionItem::ReferToCategory(TCategorization *Value)
{
    // Given the pointer it already holds, the option must keep any ownership; the reset below
    // would otherwise free the very object FCategory points at.
    if (Value == FCategory)
        return;
    FCategory = Value;
    FOwnedCategory.reset();
}

void TOptionItem::HandOverToPool(const std::function<TCategorization *(std::unique_ptr<TCategorization>)> &PoolCategory)
{
    if (!FOwnedCategory)
        return;
    // Should the pool raise, the option must not point at the categorization it was handed.
    FCategory = nullptr;
    // The move leaves FOwnedCategory empty, so a second call returns at the test above and keeps
    // the pooled reference.
    FCategory = PoolCategory(std::move(FOwnedCategory));
}

void TOptionItem::ReadFromXml(const TXmlNode &aNode)
{
    TAbstractOptionItem::ReadFromXml(aNode);
    const TXmlNode categoryNode = aNode.ChildNode(QStringLiteral("Category"));
    auto category = std::make_unique<TCategorization>();
    category->ReadItemFromXML_I(categoryNode);
    SetCategory(std::move(category));
}

void TOptionItem::SaveToXml(const TXmlNode &aNode) const
{
    TAbstractOptionItem::SaveToXml(aNode);
    if (FCategory)
        FCategory->SaveToXml_I(aNode);
}

void TOptionItem::AttachObject(std::unique_ptr<TObject> aObject)
{
    // Ownership passes only after the type test; an object of another class is freed with the
    // parameter.
    if (dynamic_cast<TCategorization *>(aObject.get()))
        SetCategory(std::unique_ptr<TCategorization>(static_cast<TCategorization *>(aObject.release())));
}

void TOptionItem::DoAddDefaultIfNeeded()
{
    TAbstractOptionItem::DoAddDefaultIfNeeded();
    if (FCategory)
        return;
    auto category = std::make_unique<TCategorization>();
    category->AddDefaultIfNeeded();
    SetCategory(std::move(category));
}

void TOptionItem::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TAbstractOptionItem::DoSaveToStream(VeltWriter);
    if (FCategory)
        FCategory->SaveToStream(VeltWriter);
}
