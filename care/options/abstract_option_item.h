#pragma once

#include "care/events/xml_persist_it.h"
#include "core/persist/persist_it.h"

#include <QString>
#include <QStringList>
#include <memory>

// One node of an input template's option tree: a heading that holds further options, or a
// leaf that offers one categorization for entry. Stored as an XML element named by its kind,
// and in the record stream as a fold of its record type. Father is not owned.
class TAbstractOptionItem : public TPersistIt, public IXmlPersistIT
{
public:
    explicit TAbstractOptionItem(TAbstractOptionItem *father = nullptr) : Father(father) {}
    QString ClassName() const override { return QStringLiteral("TAbstractOptionItem"); }

    TAbstractOptionItem *Father = nullptr;
    QString HintText;
    QString ShortName;

    // The fields when set, else the plain texts.
    const QString &GetLocalizedHintText() const { return FLocalizedHintText.isEmpty() ? HintText : FLocalizedHintText; }
    void SetLocalizedHintText(const QString &Value) { FLocalizedHintText = Value; }
    const QString &GetLocalizedShortName() const
    {
        return FLocalizedShortName.isEmpty() ? ShortName : FLocalizedShortName;
    }
    void SetLocalizedShortName(const QString &Value) { FLocalizedShortName = Value; }

    void AddDefaultIfNeeded() { DoAddDefaultIfNeeded(); }
    // A new blank option of the same kind without a father; nothing is copied.
    std::unique_ptr<TAbstractOptionItem> Clone() const { return Create(nullptr); }
    // The virtual constructor.
    virtual std::unique_ptr<TAbstractOptionItem> Create(TAbstractOptionItem *father) const = 0;
    bool IsMatch(const TXmlNode &aNode) const;
    // The topmost ancestor; the option itself without a father.
    TAbstractOptionItem *UltimateFather();

    virtual QString GetXmlNodeName() const = 0;
    // The texts; the kinds add their own children.
    virtual void ReadFromXml(const TXmlNode &aNode);
    virtual void SaveToXml(const TXmlNode &aNode) const;
    void ReadItemFromXML_I(const TXmlNode &aNode) override { ReadFromXml(aNode); }
    // Adds the kind's element below aNode and writes into it.
    void SaveToXml_I(const TXmlNode &aNode) const override;

    // The fold of the record type around DoSaveToStream.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return Clone(); }

    // A blank option of the first registered kind whose element the node is, or nullptr.
    static std::unique_ptr<TAbstractOptionItem> OptionItemFactory(const TXmlNode &aNode);
    // Appends a prototype to the process-wide registry, which owns it; a second prototype of a
    // registered kind is ignored.
    static void RegisterOptionItem(std::unique_ptr<TAbstractOptionItem> anOptionItem);
    // Empties the registry (tests, program end).
    static void ClearOptionItemRegistry();
    // The class names of the prototypes in the order the factory tries them.
    static QStringList RegisteredOptionItemClassNames();

protected:
    // Empties the texts.
    virtual void DoAddDefaultIfNeeded();
    // Items 2001 ShortName and 2002 HintText; the kinds add their own.
    virtual void DoSaveToStream(TVeltWriter &VeltWriter);

private:
    QString FLocalizedHintText;
    QString FLocalizedShortName;
};
