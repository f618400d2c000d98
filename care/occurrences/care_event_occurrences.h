#pragma once

#include "care/occurrences/care_event_occurrence_point.h"
#include "core/persist/persist_it.h"

#include <memory>
#include <vector>

class TCategorization;

// The occurrences of one categorization: stored as fold -31 holding the first point's
// categorization (fold -6), then every point (group 2043). The categorization of the list is
// that of its first point; an empty list has none.
//
// Ownership: whether the list owns its points is chosen at creation (lists read from files
// own them). An owning list frees the points it removes or replaces; Extract hands one back.
// Categorizations read with the list are kept by it until the category pool takes them.
class TCareEventOccurrences : public TPersistIt
{
public:
    explicit TCareEventOccurrences(bool ownsObjects = true);
    ~TCareEventOccurrences() override;
    TCareEventOccurrences(const TCareEventOccurrences &) = delete;
    TCareEventOccurrences &operator=(const TCareEventOccurrences &) = delete;
    QString ClassName() const override { return QStringLiteral("TCareEventOccurrences"); }
    int32_t RecordType() const override { return -31; }

    bool GetOwnsObjects() const { return FOwnsObjects; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t Add(TCareEventOccurrencePoint *aCareEventOccurrence);
    TCareEventOccurrencePoint *Extract(TCareEventOccurrencePoint *aCareEventOccurrence);
    TCareEventOccurrencePoint *First() const { return GetItem(0); }
    TCareEventOccurrencePoint *GetItem(int32_t Index) const;
    int32_t IndexOf(const TCareEventOccurrencePoint *aCareEventOccurrence) const;
    void Insert(int32_t Index, TCareEventOccurrencePoint *aCareEventOccurrence);
    TCareEventOccurrencePoint *Last() const { return GetItem(Count() - 1); }
    // Takes the point out; an owning list frees it. Answers its former index, or -1.
    int32_t Remove(TCareEventOccurrencePoint *aCareEventOccurrence);
    void SetItem(int32_t Index, TCareEventOccurrencePoint *aCareEventOccurrence);
    // At least one point, and every point's selections valid.
    bool SelectionsAreValid() const;
    // The first point's categorization, or nullptr for an empty list.
    TCategorization *GetCategorization() const;

    // The categorizations read with the list, handed to whoever pools them.
    std::vector<std::unique_ptr<TCategorization>> ReleaseReadCategorizations();

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // A categorization read inside the fold becomes the reading categorization; a point is
    // added with it.
    void AttachObject(std::unique_ptr<TObject> aObject) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TCareEventOccurrences>(); }

private:
    void CheckIndex(int32_t Index, int32_t Limit) const;
    void Release(TCareEventOccurrencePoint *aCareEventOccurrence) const;
    void AddReadPoint(std::unique_ptr<TCareEventOccurrencePoint> aPoint);

    std::vector<TCareEventOccurrencePoint *> FItems;
    bool FOwnsObjects;
    TCategorization *FReadingCategorization = nullptr;
    std::vector<std::unique_ptr<TCategorization>> FReadCategorizations;
};
