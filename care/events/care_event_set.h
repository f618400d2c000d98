#pragma once

#include "care/events/abstract_care_event.h"
#include "care/events/xml_persist_it.h"
#include "core/persist/persist_it.h"

#include <QString>

class TAbstractPick;
#include <memory>
#include <vector>

// One row of alternatives of a categorization: the user picks one of its care events, or
// several when it is composite. The set owns its care events.
class TCareEventSet : public TPersistIt, public IXmlPersistIT
{
public:
    TCareEventSet();
    ~TCareEventSet() override;
    QString ClassName() const override { return QStringLiteral("TCareEventSet"); }
    int32_t RecordType() const override { return -7; }

    bool GetComposite() const { return FComposite; }
    void SetComposite(bool Value) { FComposite = Value; }
    // "Item" while the field is empty.
    QString GetExportNodeName() const;
    void SetExportNodeName(const QString &Value) { FExportNodeName = Value; }
    // The field when set, else Name.
    const QString &GetLocalizedName() const;
    void SetLocalizedName(const QString &Value) { FLocalizedName = Value; }
    const QString &GetName() const { return FName; }
    void SetName(const QString &Value) { FName = Value; }
    bool GetOrthogonal_DisplayInTreeAsGroup() const { return FOrthogonal_DisplayInTreeAsGroup; }
    void SetOrthogonal_DisplayInTreeAsGroup(bool Value) { FOrthogonal_DisplayInTreeAsGroup = Value; }
    const QString &GetStoredUnit() const { return FStoredUnit; }
    void SetStoredUnit(const QString &Value) { FStoredUnit = Value; }
    bool GetOwnedByPool() const { return FOwnedByPool; }
    // The category pool marks the sets it has taken over.
    void SetOwnedByPool(bool Value) { FOwnedByPool = Value; }

    int32_t Count() const { return static_cast<int32_t>(FItems_ObjectList.size()); }
    TAbstractCareEvent *GetItem(int32_t index) const;
    void AddItem(std::unique_ptr<TAbstractCareEvent> CareEvent);

    // The research export's text of a pick of this set: ExportAs, the typed text, the value as
    // an XML number or the time as an XML date-time, by the kind of the picked care event. A
    // pick of another kind, or one whose index lies outside the set, raises "Error code:
    // kacuy981a ...". aNode is not used.
    QString GetXmlNodeValue(const TXmlNode &aNode, const TAbstractPick &aPick) const;

    // The same set; never two sets of the pool; else the same flags, unit and care events in
    // order. Names do not count.
    bool Equals(const TCareEventSet &Compared) const;

    // Reads the children into this set, appending its care events.
    void ReadFromXml(const TXmlNode &aNode);
    void SaveToXml(const TXmlNode &aNode) const;
    // Empties the care events first.
    void ReadItemFromXML_I(const TXmlNode &aNode) override;
    // Adds a "CareEventSet" element below aNode.
    void SaveToXml_I(const TXmlNode &aNode) const override;

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // A care event read from a nested fold of an older file joins the items.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TCareEventSet>(); }

protected:
    // Copies flags, names and unit, and appends a copy of every care event to the destination.
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FComposite = false;
    QString FExportNodeName;
    std::vector<std::unique_ptr<TAbstractCareEvent>> FItems_ObjectList;
    QString FLocalizedName;
    QString FName;
    bool FOrthogonal_DisplayInTreeAsGroup = false;
    bool FOwnedByPool = false;
    QString FStoredUnit;
};
