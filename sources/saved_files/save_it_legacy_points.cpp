/*
 * Turns one flat point record of an older saved file into a point appended to the data set of a
 * series. The identifier selects the point class and the fields that follow the leading x. A small
 * reader class opens the record by its length, hands out little-endian fields in file order and
 * finally moves to the record's end. Since fields carry no names, the order of the read calls is
 * the format.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/persist/velt_reader.h"
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/std_dev_point.h"
#include "core/points/yy_point.h"
#include "core/series/serie_object.h"
#include "platform/base/byte_order.h"
#include "sources/saved_files/save_it.h"

namespace {

// The fields of one flat point record, read in order within its length.
class TFlatRecord
{
public:
    explicit TFlatRecord(TVeltReader &VeltReader) : FReader(VeltReader)
    {
        // The length must be the next thing in the stream, so the identifier has to be consumed
        // before this object is made.
        FReader.SimpleGroupBegin(FReader.ReadRecordLength());
    }
    TFlatRecord(const TFlatRecord &) = delete;
    TFlatRecord &operator=(const TFlatRecord &) = delete;
    // Moves to the record's end, past fields of later versions.
    void End() { FReader.SimpleGroupEnd(); }

    double Double()
    {
        char bytes[8];
        FReader.ReadRawBuffer(bytes, 8);
        return ReadLittleEndian<double>(bytes);
    }
    int32_t Integer()
    {
        char bytes[4];
        FReader.ReadRawBuffer(bytes, 4);
        return ReadLittleEndian<int32_t>(bytes);
    }
    // An identifier followed, when it is 9, by a string; the empty text otherwise.
    QString TaggedString(bool &Present)
    {
        // The integer is consumed either way; the string is read only after a 9, so without one
        // the next field follows directly.
        Present = Integer() == 9;
        return Present ? FReader.ReadString() : QString();
    }

private:
    TVeltReader &FReader;
};

} // namespace

bool TSaveIt::ReadLegacyPoint(int32_t id, TVeltReader &VeltReader, TSerieObject &Serie)
{
    // Refused before anything is read, so the reader still stands at the item's length. 21, 22 and
    // 24 to 28 pass; 23 does not.
    if (id < 21 || id > 28 || id == 23)
        return false;
    // From version 1.5 on every record carries its ordinal; before, points count from 1.
    const bool withOrdinal = VeltReader.VersionMajor > 1 || VeltReader.VersionMinor >= 5;
    TQyvDataSet &dataSet = *Serie.GetDataSet();
    std::unique_ptr<TXYPoint> point;
    TFlatRecord record(VeltReader);
    const double x = record.Double();
    switch (id) {
    case 21: {
        auto deviation = std::make_unique<TStdDevPoint>(x, record.Double());
        deviation->StandardDev = record.Double();
        deviation->StandardErrorOfTheMean = record.Double();
        deviation->n = record.Integer();
        deviation->OfWhichInterploated = record.Integer();
        point = std::move(deviation);
        break;
    }
    case 22:
        point = std::make_unique<TXYPoint>(x, record.Double());
        break;
    case 24: {
        auto yy = std::make_unique<TYYPoint>(x, record.Double());
        yy->DateTime = record.Double();
        point = std::move(yy);
        break;
    }
    case 25:
        point = std::make_unique<TInfinitePoint>(x, 0);
        break;
    case 26: {
        // Without a text no point is made, yet the record is still consumed and true returned.
        bool present = false;
        const QString text = record.TaggedString(present);
        if (present) {
            auto event = std::make_unique<TEventPoint>(x, 0);
            event->SetText(text);
            point = std::move(event);
        }
        break;
    }
    case 27: {
        auto sample = std::make_unique<TQyv600DataPoint>(x, record.Double());
        sample->OriginalTimeStamp = record.Double();
        // Here the ordinal comes before the texts and the result, so it is read in this case and
        // not below. Older records end after the time stamp.
        if (withOrdinal) {
            sample->OrdinalNo = record.Integer();
            bool present = false;
            sample->SetUserVialNo(record.TaggedString(present));
            sample->SetID(record.TaggedString(present));
            sample->AnalyseResult = AnalyseResultFromOrdinal(record.Integer());
        }
        point = std::move(sample);
        break;
    }
    case 28:
        point = std::make_unique<TUnderDetectionLimitPoint>(x, record.Double());
        break;
    default:
        break;
    }
    // The ordinal is the last field read of these records, so this must follow the switch. Without
    // one, a set holding 3 points gives the new point 4.
    if (point && id != 27)
        point->OrdinalNo = withOrdinal ? record.Integer() : dataSet.Count() + 1;
    else if (point && !withOrdinal)
        point->OrdinalNo = dataSet.Count() + 1;
    record.End();
    if (point)
        dataSet.AppendPoint(std::move(point));
    return true;
}
