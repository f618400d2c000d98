#pragma once

#include "care/options/abstract_option_item.h"

#include <functional>
#include <memory>

class TCategorization;

// A leaf of the option tree: offers one categorization for entry. Record -9, element
// "OptionItem". A categorization read with the option is owned by it until the category pool
// takes it over; from then on the option refers to the pooled one.
class TOptionItem : public TAbstractOptionItem
{
public:
    explicit TOptionItem(TAbstractOptionItem *father = nullptr);
    ~TOptionItem() override;
    QString ClassName() const override { return QStringLiteral("TOptionItem"); }
    int32_t RecordType() const override { return -9; }
    QString GetXmlNodeName() const override { return QStringLiteral("OptionItem"); }
    std::unique_ptr<TAbstractOptionItem> Create(TAbstractOptionItem *father) const override;

    TCategorization *GetCategory() const { return FCategory; }
    // Takes the categorization over.
    void SetCategory(std::unique_ptr<TCategorization> Value);
    // Refers to a categorization someone else owns (the pooled one); drops an owned one.
    void ReferToCategory(TCategorization *Value);
    // Gives an owned categorization to PoolCategory and refers to the one it answers instead.
    void HandOverToPool(const std::function<TCategorization *(std::unique_ptr<TCategorization>)> &PoolCategory);

    // The texts, then the required "Category" element.
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    // A categorization read from the nested fold becomes the category.
    void AttachObject(std::unique_ptr<TObject> aObject) override;

protected:
    // Empties the texts; an option without a categorization gets one with an empty set.
    void DoAddDefaultIfNeeded() override;
    // The texts, then the categorization's fold.
    void DoSaveToStream(TVeltWriter &VeltWriter) override;

private:
    TCategorization *FCategory = nullptr;
    std::unique_ptr<TCategorization> FOwnedCategory;
};
