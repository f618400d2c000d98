#pragma once

#include "core/points/event_point.h"
#include "core/points/xy_point.h"

#include <bitset>

// Points of category series in files from before occurrences had selections. They are read and
// kept (a save writes them back in their own layout) but never made anew.

// One care event of the first set chosen, kept in YValue.
class TCareEventPointObsolete : public TTargetedPoint
{
public:
    using TTargetedPoint::TTargetedPoint;
    QString ClassName() const override { return QStringLiteral("TCareEventPointObsolete"); }
    int32_t RecordType() const override { return 2015; }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TCareEventPointObsolete>(); }

    int32_t GetSelection() const { return Round(YValue); }
    void SetSelection(int32_t Value) { YValue = Value; }

protected:
    // In a category series: the cut caption, the time and the chosen care event's name.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    // X, Y and OrdinalNo raw, then the selection raw.
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};

// Care events 0 to 255 of the first set; bit i of stored byte i div 8 stands for event i.
using TSelectionSet = std::bitset<256>;

// Several care events of the first set chosen.
class TCompositeCareEventPointObsolete : public TTargetedPoint
{
public:
    using TTargetedPoint::TTargetedPoint;
    QString ClassName() const override { return QStringLiteral("TCompositeCareEventPointObsolete"); }
    int32_t RecordType() const override { return 2016; }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    std::unique_ptr<TObject> CreateEmptyObject() const override
    {
        return std::make_unique<TCompositeCareEventPointObsolete>();
    }

    TSelectionSet Selection;

protected:
    void AssignTo(TPersistent &Dest) const override;
    // In a category series: the cut caption, the time and one line per chosen care event.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    // X, Y and OrdinalNo raw, then the 32 bytes of the set; a shorter group is a damaged file.
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};

// A free text, kept as the event's text.
class TCustomCategoryPointObsolete : public TEventPoint
{
public:
    using TEventPoint::TEventPoint;
    QString ClassName() const override { return QStringLiteral("TCustomCategoryPointObsolete"); }
    int32_t RecordType() const override { return 2017; }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    std::unique_ptr<TObject> CreateEmptyObject() const override
    {
        return std::make_unique<TCustomCategoryPointObsolete>();
    }

    // Reads the group whose length comes next (X and OrdinalNo raw, then text item 9) and moves
    // to its end; false when the group holds no text item, which makes no point.
    bool ReadGroupWithText(TVeltReader &VeltReader);

protected:
    // In a category series: the cut caption, the time and the text.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
};
