#pragma once

#include "core/persist/persist_it.h"

#include <memory>
#include <optional>

class TSerieObject;

// A compact record (fold -17) of one series of any kind: its record type, caption, formats,
// parameter identity, units and points, without its drawing settings. It lets the stream parser
// write a series into a file of persisted objects and create it again.
class TSerieObjectQuickSave : public TPersistent, public IPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TSerieObjectQuickSave"); }

    // The series to save; not owned.
    TSerieObject *GetSeries() const { return FSeries; }
    void SetSeries(TSerieObject *Value);
    // The series created while reading, handed to the caller; nullptr for a wrapper that read no
    // series or was given one to save.
    std::unique_ptr<TSerieObject> TakeSeries();
    // The record type named by item 2020 when no series could be created for it, so that readers
    // can tell the user instead of losing the series unnoticed.
    std::optional<int32_t> GetUncreatedRecordType() const { return FUncreatedRecordType; }

    // A parameter identity read from the nested fold becomes the data set's custom identity, so
    // the series keeps it; other objects go to the series.
    void AttachObjectI(std::unique_ptr<TObject> aObject) override;
    void CompleteObjectLoadingI() override;
    std::unique_ptr<TObject> CreateEmptyObjectI() const override;
    // Item 2020 creates the series through the parser's prototypes; every other item goes to the
    // series, or is skipped without one.
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) override;
    int32_t RecordTypeI() const override { return -17; }
    // Without a series raises "Exception:,mvdsa8974 Glömde att ange en serie!".
    void SaveToStreamI(TVeltWriter &VeltWriter) override;

private:
    TSerieObject *FSeries = nullptr;
    std::unique_ptr<TSerieObject> FReadSeries;
    std::optional<int32_t> FUncreatedRecordType;
};

// The quick-save items of a series: caption (11), X and Y formats (71 to 78), the ordinal flag
// (79), the parameter identity (fold -24) with the units in use (39, 40) when the data set has
// one, every point and every control point.
void QuickSaveSerieItems(const TSerieObject &Series, TVeltWriter &VeltWriter);

// Registers the quick-save wrapper as the stream parser's prototype for record -17; later calls
// change nothing.
void RegisterSerieQuickSave();
