#pragma once

#include "care/occurrences/care_event_selections.h"
#include "core/points/xy_point.h"

#include <memory>
#include <vector>

class TCategorization;

// What a point's hint and cell texts ask of a category series that shows occurrences.
class ICareEventSeriesOwner
{
public:
    virtual ~ICareEventSeriesOwner() = default;
    // The orthogonal kind shows points of several categorizations.
    virtual bool IsOrthogonalSeries() const = 0;
};

// One entry of care events: X is the time of the entry, and the point holds one selection per
// set of its categorization, in set order. It owns its selections and refers to its
// categorization (the pooled one once pooled).
class TCareEventOccurrencePoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TCareEventOccurrencePoint"); }
    int32_t RecordType() const override { return 2043; }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;

    TCategorization *Categorization = nullptr;

    int32_t SelectionCount() const { return static_cast<int32_t>(FCareEventSelections_ObjectList.size()); }
    TAbstractCareEventSelection *GetCareEventSelections(int32_t Index) const;
    void AddSelection(std::unique_ptr<TAbstractCareEventSelection> aSelection);
    // At least one selection, and every selection valid.
    bool GetSelectionIsValid() const;
    // The cell text of one set: empty without an owner or for a point whose selections are not
    // valid; the picks' texts joined by " ¤ ", without surrounding blanks.
    QString Value(int32_t careEventSetNo, const TObject *pointOwner, const FormatSettings &Settings) const;

protected:
    void AssignTo(TPersistent &Dest) const override;
    // In a category series: caption, time, and the selection text; otherwise a point's hint.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    // The point fields raw, then group 2042 with the selections.
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
    // An entry of the point's group other than 2042, which ends by GroupEnd; skipped here.
    virtual void ReadPointEntry(int32_t id, TVeltReader &VeltReader, int64_t GroupEnd);
    // Steps over the item whose length comes next, inside GroupEnd.
    static void SkipCareItem(TVeltReader &VeltReader, int64_t GroupEnd);

private:
    void ReadSelections(TVeltReader &VeltReader, int64_t EnclosingEnd);
    QString SelectionText(const TObject *PointOwner, bool Orthogonal, const FormatSettings &Settings) const;

    std::vector<std::unique_ptr<TAbstractCareEventSelection>> FCareEventSelections_ObjectList;
};

// An occurrence shown in an orthogonal series, which also names the position of its
// categorization among those of the series' data set.
class TCareEventOccurrencePoint_WithCategorizationIndex : public TCareEventOccurrencePoint
{
public:
    using TCareEventOccurrencePoint::TCareEventOccurrencePoint;
    QString ClassName() const override { return QStringLiteral("TCareEventOccurrencePoint_WithCategorizationIndex"); }
    int32_t RecordType() const override { return 2056; }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;

    int32_t CategorizationIndexWithinSeries = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;
    // The ordinary occurrence, then integer item 2057.
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void ReadPointEntry(int32_t id, TVeltReader &VeltReader, int64_t GroupEnd) override;
};
