#pragma once

#include "care/events/xml_persist_it.h"
#include "core/persist/persist_it.h"

#include <QString>
#include <QStringList>
#include <memory>

// One alternative of a care-event set: a fixed choice or a field the user fills in. ShortName is
// what the choice shows, Description its longer explanation; the localized texts fall back to
// them. Its position in its set is what stored picks refer to.
class TAbstractCareEvent : public TPersistIt, public IXmlPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TAbstractCareEvent"); }

    const QString &GetDescription() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }
    const QString &GetShortName() const { return FShortName; }
    void SetShortName(const QString &Value) { FShortName = Value; }
    // The field when set, else the plain text.
    const QString &GetLocalizedDescription() const;
    void SetLocalizedDescription(const QString &Value) { FLocalizedDescription = Value; }
    const QString &GetLocalizedShortName() const;
    void SetLocalizedShortName(const QString &Value) { FLocalizedShortName = Value; }

    void AddDefaultIfNeeded() { DoAddDefaultIfNeeded(); }
    // A new blank object of the same class; nothing is copied.
    virtual std::unique_ptr<TAbstractCareEvent> Clone() const = 0;
    // The same class with equal texts and kind data; localized texts and value limits do not
    // count. Any other object is equal only to itself.
    virtual bool Equals(const TObject &Compared) const;

    // The element name of the kind.
    virtual QString GetXmlNodeName() const = 0;
    virtual void ReadFromXml(const TXmlNode &aNode);
    virtual void SaveToXml(const TXmlNode &aNode) const;
    void ReadItemFromXML_I(const TXmlNode &aNode) override { ReadFromXml(aNode); }
    // Adds the kind's element below aNode and writes into it.
    void SaveToXml_I(const TXmlNode &aNode) const override;

    // The fold of the record type around DoSaveToStream.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return Clone(); }

    // Adds a prototype to the process-wide care-event registry, which owns it; a second
    // prototype of a registered class is ignored.
    static void RegisterCareEvent(std::unique_ptr<TAbstractCareEvent> aCareEvent);
    // A blank care event of the first registered kind whose element name is the node's local
    // name (exactly), or nullptr.
    static std::unique_ptr<TAbstractCareEvent> CareEventFactory(const TXmlNode &aNode);
    // Empties the registry (tests, program end).
    static void ClearCareEventRegistry();
    // The class names of the prototypes in the order the factory tries them.
    static QStringList RegisteredCareEventClassNames();

protected:
    // Empties the texts.
    virtual void DoAddDefaultIfNeeded();
    // The items inside the fold: the texts, then the kind's items.
    virtual void DoSaveToStream(TVeltWriter &VeltWriter);
    // Copies the texts (not the localized ones) into another care event.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FDescription;
    QString FLocalizedDescription;
    QString FLocalizedShortName;
    QString FShortName;
};
