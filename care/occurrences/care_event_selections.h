#pragma once

#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_file_bounds.h"
#include "core/persist/persist_it.h"

#include <memory>
#include <vector>

// What was picked in one care-event set of an occurrence: one pick, or several for a
// composite set. Owns its picks.
class TAbstractCareEventSelection : public TPersistIt
{
public:
    QString ClassName() const override { return QStringLiteral("TAbstractCareEventSelection"); }

    // A group of the selection's identifier holding the picks' groups.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // The group whose length comes next, which must end by EnclosingEnd.
    virtual void ReadSelection(TVeltReader &VeltReader, int64_t EnclosingEnd) = 0;
    virtual void WriteSelection(TVeltWriter &VeltWriter) const = 0;
    // aPick receives the pick concerned (see the kinds).
    bool IsSelected(int32_t index, const TAbstractPick *&aPick) const { return DoIsSelected(index, aPick); }
    virtual bool DoIsSelected(int32_t index, const TAbstractPick *&aPick) const = 0;
    // A selection of the same kind holding copies of the picks.
    virtual std::unique_ptr<TAbstractCareEventSelection> Clone() const = 0;
    virtual bool SelectionIsValid() const = 0;
    // The picks in order (none, one, or several).
    virtual std::vector<const TAbstractPick *> Picks() const = 0;
};

// The pick of a non-composite set; may be empty.
class TCareEventSelection : public TAbstractCareEventSelection
{
public:
    QString ClassName() const override { return QStringLiteral("TCareEventSelection"); }
    int32_t RecordType() const override { return 2044; }

    TAbstractPick *GetSelection() const { return FSelection.get(); }
    // Frees the pick held before.
    void SetSelection(std::unique_ptr<TAbstractPick> Value) { FSelection = std::move(Value); }

    void ReadSelection(TVeltReader &VeltReader, int64_t EnclosingEnd) override;
    void WriteSelection(TVeltWriter &VeltWriter) const override;
    // True when the pick exists and has that index; aPick receives the pick either way.
    bool DoIsSelected(int32_t index, const TAbstractPick *&aPick) const override;
    std::unique_ptr<TAbstractCareEventSelection> Clone() const override;
    bool SelectionIsValid() const override { return FSelection && FSelection->IsValid(); }
    std::vector<const TAbstractPick *> Picks() const override;

private:
    std::unique_ptr<TAbstractPick> FSelection;
};

// The picks of a composite set, in the order picked.
class TCareEventMultiSelection : public TAbstractCareEventSelection
{
public:
    QString ClassName() const override { return QStringLiteral("TCareEventMultiSelection"); }
    int32_t RecordType() const override { return 2045; }

    int32_t Count() const { return static_cast<int32_t>(FSelections_ObjectList.size()); }
    TAbstractPick *GetSelection(int32_t index) const;
    void Add(std::unique_ptr<TAbstractPick> aPick) { FSelections_ObjectList.push_back(std::move(aPick)); }
    // Frees the pick at index.
    void Delete(int32_t index);

    void ReadSelection(TVeltReader &VeltReader, int64_t EnclosingEnd) override;
    void WriteSelection(TVeltWriter &VeltWriter) const override;
    // True when some pick has that index; aPick receives the first such pick, else nullptr.
    bool DoIsSelected(int32_t index, const TAbstractPick *&aPick) const override;
    std::unique_ptr<TAbstractCareEventSelection> Clone() const override;
    // At least one pick, and every pick valid.
    bool SelectionIsValid() const override;
    std::vector<const TAbstractPick *> Picks() const override;

private:
    std::vector<std::unique_ptr<TAbstractPick>> FSelections_ObjectList;
};
