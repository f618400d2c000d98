#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"

#include <memory>

class TCareEventSet;
class TCategorization;
class TVeltWriter;

// A care item that yields data; a plot template stores what finds its data again.
class TAbstractCareVariable : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TAbstractCareVariable)

public:
    // Nothing for the abstract kind.
    virtual void SaveTemplateData(TVeltWriter &) {}
};

// An episodic care data file; a folder holding its categorizations and groups.
class TCareEventFile : public TGroup
{
    BROWSE_ITEM_KIND(TCareEventFile)

public:
    int32_t RecordType() const override { return -20; }
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 41; }
    int32_t GetLevel() const override { return 10; }
};

// A group of categorizations sharing a group path up to GroupLevel (0 is the outermost entry).
class TCareEventGroup : public TGroup
{
    BROWSE_ITEM_KIND(TCareEventGroup)

public:
    int32_t RecordType() const override { return -34; }
    int32_t GetGroupLevel() const { return FGroupLevel; }
    void SetGroupLevel(int32_t Value) { FGroupLevel = Value; }

    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 41; }
    int32_t GetLevel() const override { return 10; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    int32_t FGroupLevel = 0;
};

// The care events of one orthogonal set, across every categorization of the file holding it.
class TCareEventGroupOrthogonal : public TCareEventGroup
{
    BROWSE_ITEM_KIND(TCareEventGroupOrthogonal)

public:
    int32_t RecordType() const override { return -35; }
    // Not owned: a pooled set.
    TCareEventSet *GetCareEventSet() const { return FCareEventSet; }
    void SetCareEventSet(TCareEventSet *Value) { FCareEventSet = Value; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TCareEventSet *FCareEventSet = nullptr;
};

// One categorization of a care data file.
//
// Ownership: the categorization is normally the pooled one, which the item only refers to. One
// the item adopted before it was pooled (read with the item) belongs to the item until the item
// goes, and is then handed to the category pool; a copy of such an item pools it first, so that
// both refer to the one pooled object.
class TCareEventCategory : public TAbstractCareVariable
{
    BROWSE_ITEM_KIND(TCareEventCategory)

public:
    TCareEventCategory() = default;
    ~TCareEventCategory() override;

    int32_t RecordType() const override { return -19; }
    TCategorization *GetCategory() const { return FCategory; }
    void SetCategory(TCategorization *Value);
    void AdoptCategory(std::unique_ptr<TCategorization> Value);

    // The categorization's fold.
    void SaveTemplateData(TVeltWriter &VeltWriter) override;
    // A categorization is adopted; anything else goes to the browse item.
    void AttachObject(std::unique_ptr<TObject> aObject) override;

    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 1; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    // Hands an adopted categorization to the pool and refers to the pooled one from then on.
    void PoolAdoptedCategory() const;

    mutable TCategorization *FCategory = nullptr;
    mutable std::unique_ptr<TCategorization> FAdoptedCategory;
};

// One care event (SelectedIndex) of an orthogonal set.
class TCareEventOrthogonalCategory : public TAbstractCareVariable
{
    BROWSE_ITEM_KIND(TCareEventOrthogonalCategory)

public:
    int32_t RecordType() const override { return -36; }
    // Not owned: a pooled set.
    TCareEventSet *GetCareEventSet() const { return FCareEventSet; }
    void SetCareEventSet(TCareEventSet *Value) { FCareEventSet = Value; }
    int32_t GetSelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int32_t Value) { FSelectedIndex = Value; }

    // The set's fold, then integer item 2069 SelectedIndex.
    void SaveTemplateData(TVeltWriter &VeltWriter) override;

    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 1; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TCareEventSet *FCareEventSet = nullptr;
    int32_t FSelectedIndex = 0;
};

// A once-only care data file; its data are a text summary.
class TOnceOnlySummary : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TOnceOnlySummary)

public:
    int32_t RecordType() const override { return -39; }
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 17; }
    int32_t GetLevel() const override { return 10; }
};

// Kept so that stored items of these kinds can be read; the reader never makes them.
class TManualEntries : public TGroup
{
    BROWSE_ITEM_KIND(TManualEntries)

public:
    int32_t RecordType() const override { return -22; }
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 41; }
    int32_t GetLevel() const override { return 10; }
};

class TManualEntry : public TAbstractCareVariable
{
    BROWSE_ITEM_KIND(TManualEntry)

public:
    int32_t RecordType() const override { return -21; }
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 1; }
};
