#pragma once

#include "care/options/abstract_option_item.h"

#include <memory>
#include <vector>

// A heading of the option tree holding its sub-options in order, which it owns. Record -14,
// element "CompositeOptionItem" with the sub-options inside "SubOptions".
class TCompositeOption : public TAbstractOptionItem
{
public:
    using TAbstractOptionItem::TAbstractOptionItem;
    QString ClassName() const override { return QStringLiteral("TCompositeOption"); }
    int32_t RecordType() const override { return -14; }
    QString GetXmlNodeName() const override { return QStringLiteral("CompositeOptionItem"); }
    std::unique_ptr<TAbstractOptionItem> Create(TAbstractOptionItem *father) const override;

    int32_t Count() const { return static_cast<int32_t>(FOptions_ObjectList.size()); }
    TAbstractOptionItem *GetOption(int32_t index) const;
    // Appends the option, which gets this composite as its father.
    void Add(std::unique_ptr<TAbstractOptionItem> OptionItem);

    // The texts, then "SubOptions": an element no option kind knows is skipped. Composites nested
    // more than 64 deep raise "The options of the template are nested more than 64 levels deep".
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    // An option read from a nested fold is added.
    void AttachObject(std::unique_ptr<TObject> aObject) override;

protected:
    // The texts, then every sub-option's fold.
    void DoSaveToStream(TVeltWriter &VeltWriter) override;

private:
    std::vector<std::unique_ptr<TAbstractOptionItem>> FOptions_ObjectList;
};
