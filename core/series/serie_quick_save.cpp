/*
 * Saves one series as a compact record and rebuilds it on reading. For saving, the caller passes
 * the series to SetSeries, and SaveToStreamI writes its record type as item 2020 ahead of the
 * series' own items. For reading, item 2020 has to come first: it creates the series to which
 * later items, attached objects and the completion call are passed on. The series read stays owned
 * by the wrapper until TakeSeries hands it over.
 */
#include "core/series/serie_quick_save.h"

#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/persist/velt_stream_parser.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"

namespace {

// Item identifiers of the quick save.
enum : int32_t {
    idCaption = 11,
    idUnitInUseX = 39,
    idUnitInUseY = 40,
    idFirstFormatX = 71,
    idFirstFormatY = 75,
    idOrdinalValuesHasBeenSet = 79,
};

// The position in this array fixes the item id: sacOrdinal at index 2 is saved as item 73 for X
// and 77 for Y. Reordering the entries would change the meaning of saved records.
constexpr TSerieAxisCapabilities kFormats[4] = {sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime};

} // namespace

void QuickSaveSerieItems(const TSerieObject &Series, TVeltWriter &VeltWriter)
{
    const TQyvDataSet &dataSet = *Series.GetDataSet();
    VeltWriter.WriteString(idCaption, dataSet.GetCaption());
    for (int32_t i = 0; i < 4; ++i)
        VeltWriter.WriteBoolean(idFirstFormatX + i, dataSet.GetSupportedAxisFormats_X().Contains(kFormats[i]));
    for (int32_t i = 0; i < 4; ++i)
        VeltWriter.WriteBoolean(idFirstFormatY + i, dataSet.GetSupportedAxisFormats_Y().Contains(kFormats[i]));
    VeltWriter.WriteBoolean(idOrdinalValuesHasBeenSet, dataSet.GetOrdinalValuesHasBeenSet());
    // A series read back from a quick save holds its identity without a browse item; it is
    // written again so that saving a loaded series does not lose it.
    TUniqueParameterInformation *identity = dataSet.GetVariable() != nullptr
                                                ? &dataSet.GetVariable()->GetUniqueParameterInformation()
                                                : dataSet.GetCustomUniqueParameterInformation();
    // Units depend on the identity: with neither a variable nor a custom identity, items 39 and 40
    // are not written either.
    if (identity != nullptr) {
        identity->SaveToStreamI(VeltWriter);
        VeltWriter.WriteString(idUnitInUseX, dataSet.GetUnitInUseX());
        VeltWriter.WriteString(idUnitInUseY, dataSet.GetUnitInUseY());
    }
    for (const std::unique_ptr<TXYPoint> &point : dataSet.GetPoints())
        point->SaveToStream(VeltWriter);
    for (const std::unique_ptr<TControlPoint> &point : dataSet.GetControlPoints())
        point->SaveToStream(VeltWriter);
}

void TSerieObjectQuickSave::SetSeries(TSerieObject *Value)
{
    // A series read earlier and not yet taken is destroyed here, so pointers to it from GetSeries
    // must not outlive this call.
    FReadSeries.reset();
    FUncreatedRecordType.reset();
    FSeries = Value;
}

std::unique_ptr<TSerieObject> TSerieObjectQuickSave::TakeSeries()
{
    // After a read FSeries points to the object being given away, so it is cleared; a series set
    // for saving stays in place.
    if (FReadSeries)
        FSeries = nullptr;
    return std::move(FReadSeries);
}

void TSerieObjectQuickSave::AttachObjectI(std::unique_ptr<TObject> aObject)
{
    // Without a series the object is destroyed on return.
    if (FSeries == nullptr)
        return;
    if (auto *identity = dynamic_cast<TUniqueParameterInformation *>(aObject.get())) {
        // Ownership moves to the cast pointer, so aObject must let go first or the identity would
        // be deleted twice.
        aObject.release();
        FSeries->GetDataSet()->SetCustomUniqueParameterInformation(
            std::unique_ptr<TUniqueParameterInformation>(identity));
        return;
    }
    FSeries->AttachObject(std::move(aObject));
}

void TSerieObjectQuickSave::CompleteObjectLoadingI()
{
    if (FSeries != nullptr)
        FSeries->CompleteObjectLoading();
}

std::unique_ptr<TObject> TSerieObjectQuickSave::CreateEmptyObjectI() const
{
    return std::make_unique<TSerieObjectQuickSave>();
}

void TSerieObjectQuickSave::ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader)
{
    if (id != 2020) {
        if (FSeries != nullptr)
            FSeries->ReadItemFromStream(id, VeltReader);
        else
            VeltReader.SkipItem();
        return;
    }
    const int32_t recordType = VeltReader.ReadInteger();
    std::unique_ptr<TObject> created = TVeltStreamParser::CreateObjectFromID(recordType);
    // A repeated item 2020 starts afresh, dropping the series or the failed type of the earlier
    // one.
    SetSeries(nullptr);
    if (auto *series = dynamic_cast<TSerieObject *>(created.get())) {
        created.release();
        FReadSeries.reset(series);
        FSeries = series;
    } else {
        // Reached both when nothing was created and when the object is not a series; such an
        // object is destroyed on return.
        FUncreatedRecordType = recordType;
    }
}

void TSerieObjectQuickSave::SaveToStreamI(TVeltWriter &VeltWriter)
{
    // Checked before the fold opens, so a failure leaves no half-written record.
    if (FSeries == nullptr)
        throw Exception(QStringLiteral("Exception:,mvdsa8974 Glömde att ange en serie!"));
    VeltWriter.FoldBegin(-17);
    VeltWriter.WriteInteger(2020, FSeries->RecordType());
    FSeries->QuickSaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void RegisterSerieQuickSave()
{
    TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TSerieObjectQuickSave>());
}
