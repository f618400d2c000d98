#pragma once

#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/persist/persist_it.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TBrowseItem;

// Every browse-item kind answers its exact class name (templates store it and items are made
// again from it) and makes new empty items of its own kind.
#define BROWSE_ITEM_KIND(Kind)                                                                                         \
public:                                                                                                                \
    QString ClassName() const override { return QStringLiteral(#Kind); }                                               \
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<Kind>(); }                   \
                                                                                                                       \
private:

// A browse-item class as the registry keeps it: its name and how to make an item of it.
struct TBrowseItemClass
{
    QString ClassName;
    std::unique_ptr<TBrowseItem> (*Create)() = nullptr;

    template <typename T>
    static TBrowseItemClass Of()
    {
        return {T().ClassName(), []() -> std::unique_ptr<TBrowseItem> { return std::make_unique<T>(); }};
    }
};

// A node of the data-browser model: where data can be fetched (a folder or file, part of a file,
// a patient, a parameter, data held only in memory), with the patient and parameter identity that
// series made from it inherit. Items form a tree: an item owns its sons and its two identity
// records. Freeing an item frees its sons but never takes the item out of its father's Sons:
// whoever frees an item that has a father takes it out first (RemoveSon).
class TBrowseItem : public TPersistIt
{
    BROWSE_ITEM_KIND(TBrowseItem)

public:
    TBrowseItem();
    ~TBrowseItem() override;
    TBrowseItem(const TBrowseItem &) = delete;
    TBrowseItem &operator=(const TBrowseItem &) = delete;

    const QString &GetBrowserID() const { return FBrowserID; }
    void SetBrowserID(const QString &Value) { FBrowserID = Value; }
    const QString &GetBrowserType() const { return FBrowserType; }
    void SetBrowserType(const QString &Value) { FBrowserType = Value; }
    const QString &GetCaption() const { return FCaption; }
    void SetCaption(const QString &Value) { FCaption = Value; }
    // The item above; not owned; nullptr for a top item.
    TBrowseItem *GetFather() const { return FFather; }
    bool GetIsFolder() const { return FIsFolder; }
    void SetIsFolder(bool Value) { FIsFolder = Value; }
    bool GetIsArchive() const { return FIsArchive; }
    void SetIsArchive(bool Value) { FIsArchive = Value; }
    const QString &GetMachineID() const { return FMachineID; }
    void SetMachineID(const QString &Value) { FMachineID = Value; }
    TUniqueParameterInformation &GetUniqueParameterInformation() { return *FUniqueParameterInformation; }
    const TUniqueParameterInformation &GetUniqueParameterInformation() const { return *FUniqueParameterInformation; }
    TUniquePatientInformation &GetUniquePatientInformation() { return *FUniquePatientInformation; }
    const TUniquePatientInformation &GetUniquePatientInformation() const { return *FUniquePatientInformation; }

    // The sons in the order added.
    const std::vector<std::unique_ptr<TBrowseItem>> &GetSons() const { return FSons; }
    // Appends Son and becomes its father (what creating an item with a father does); answers Son.
    template <typename T>
    T *AddSon(std::unique_ptr<T> Son)
    {
        T *son = Son.get();
        AppendSon(std::move(Son));
        return son;
    }
    // Takes Son out of Sons and hands it over (without a father); nullptr when it is no son.
    std::unique_ptr<TBrowseItem> RemoveSon(const TBrowseItem *Son);
    // Frees the sons, first to last.
    void FreeSons();

    // Properties served by the virtual getters below.
    QString GetSuitableName() const { return GetASuitableName(); }
    int32_t GetImageNumber() const { return GetImageNo(); }

    // The name for default file names and series captions.
    virtual QString GetASuitableName() const { return {}; }
    virtual QString GetSuitableSeriesName() const { return {}; }
    virtual bool GetCanBeDeleted() const { return false; }
    virtual bool GetCanBeMoved() const { return false; }
    virtual bool GetCanBeRenamed() const { return false; }
    // Index in the data browser's image list, for the normal and the selected image.
    virtual int32_t GetImageNo() const { return 0; }
    // Sort rank among siblings: ascending Level, then Caption.
    virtual int32_t GetLevel() const { return 0; }
    virtual bool GetMayBeOverwritten() const { return false; }

    // The same source of data: BrowseItem is a browse item and DoEquals holds. The tree refresh
    // keeps a node whose old and new items are equal.
    bool Equals(const TObject *BrowseItem) const;

    // -18 for every kind that does not say otherwise.
    int32_t RecordType() const override { return -18; }
    // One fold of the record type holding what DoSaveToStream writes; sons are not written.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // A browse item becomes the last son; an identity record replaces the item's own; anything
    // else is dropped.
    void AttachObject(std::unique_ptr<TObject> aObject) override;

    // Creation by class name through the classes registered at start-up.
    // Appends a class; a class of a name already registered is ignored, so registering twice
    // changes nothing.
    static void RegisterBrowseItemClass(const TBrowseItemClass &BrowseItemClass);
    // A new top item of the registered class named ClassName (case-sensitive); nullptr when there
    // is none.
    static std::unique_ptr<TBrowseItem> CreateBrowseItem(const QString &ClassName);
    // The same, made a son of Father, which owns it.
    static TBrowseItem *CreateBrowseItem(const QString &ClassName, TBrowseItem &Father);
    static QStringList RegisteredBrowseItemClassNames();
    // Empties the registry (tests).
    static void ClearBrowseItemClasses();

protected:
    // Each level checks that the other item is of its own class, compares its own fields and
    // then applies its parent's comparison.
    virtual bool DoEquals(const TBrowseItem &BrowseItem) const;
    // The patient identity record, then the parameter identity record.
    virtual void DoSaveToStream(TVeltWriter &VeltWriter);
    // Each level copies its own fields when Dest is of its class, then applies its parent's copy.
    // Father, Sons and IsArchive are never copied; a Dest that is no browse item raises the
    // assignment error.
    void AssignTo(TPersistent &Dest) const override;

private:
    void AppendSon(std::unique_ptr<TBrowseItem> Son);

    QString FBrowserID;
    QString FBrowserType;
    QString FCaption;
    TBrowseItem *FFather = nullptr;
    bool FIsFolder = false;
    bool FIsArchive = false;
    QString FMachineID;
    std::unique_ptr<TUniqueParameterInformation> FUniqueParameterInformation;
    std::unique_ptr<TUniquePatientInformation> FUniquePatientInformation;
    std::vector<std::unique_ptr<TBrowseItem>> FSons;
};

// A new item of Item's own kind with Item's fields, as a data set keeps its source item.
std::unique_ptr<TBrowseItem> CopyOfBrowseItem(const TBrowseItem &Item);

// The process-wide de-identification flag (the General setting "Deidentify"): default names of
// variables and patients leave out the patient's identification while it is set.
bool GetDeidentify();
void SetDeidentify(bool Value);
