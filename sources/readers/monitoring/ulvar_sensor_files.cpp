// The sensor-file operations of the monitoring-system reader: probing, loading raw and minute
// samples, the plausibility filter and the conversion of counts to concentrations.
#include "core/browse/disc_browse_item.h"
#include "core/environment/regular_files.h"
#include "core/format/format_settings.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "platform/base/ui_services.h"
#include "sources/readers/monitoring/crc_check_sum_calculator.h"
#include "sources/readers/monitoring/transfer_function.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const QString kCorruptFile = QStringLiteral("Corrupt file");

// What a sensor file holds before its records.
struct TSensorFileStart
{
    TUlvarFileVersion Version;
    TUlvarSensorHeader Header;
    int64_t RecordStart = 0;
};

// The version and sensor header of an open file, read from its first bytes: a header takes a few
// hundred bytes, so a file of hundreds of megabytes is not read whole to know what it is. Only a
// header running past those bytes (a damaged count can) is read again from the whole file.
// Nothing when the file is no sensor file, or not of Kind unless that is ufkNone;
// EUlvarReadError when the header runs past its end.
std::optional<TSensorFileStart> ReadSensorFileStart(QFile &File, TUlvarFileKind Kind, double DateTimeOffset)
{
    constexpr qint64 kFirstBytes = 64 * 1024;
    QByteArray bytes = File.read(kFirstBytes);
    for (;;) {
        TUlvarByteReader reader(bytes);
        const std::optional<TUlvarFileVersion> version = ReadUlvarHeaderString(reader);
        if (!version || (Kind != ufkNone && version->Kind != Kind))
            return std::nullopt;
        TSensorFileStart start{*version, {}, 0};
        try {
            ReadUlvarSensorHeader(reader, version->Layout, start.Header, DateTimeOffset);
        } catch (const EUlvarReadError &) {
            if (File.atEnd())
                throw;
            bytes += File.readAll();
            continue;
        }
        start.RecordStart = UlvarRecordStart(*version, reader.Position());
        return start;
    }
}

// Fills Block from File as far as the file goes: the bytes read, or -1 on a read error.
int64_t FillBlock(QFile &File, std::vector<char> &Block)
{
    const auto size = static_cast<int64_t>(Block.size());
    int64_t filled = 0;
    while (filled < size) {
        const qint64 read = File.read(Block.data() + filled, size - filled);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

// The second-order Bessel low-pass with its corner at 1/120 of the sampling rate.
using TSampleFilter = TTransferFunction<3, 2>;

// One for each channel slot and one for the temperature.
std::array<TSampleFilter, kUlvarChannelSlots + 1> MakeSampleFilters()
{
    const TSampleFilter filter(954.3145468, {1, 2, 1}, {-0.8910223606, 1.8868308705});
    return {filter, filter, filter, filter, filter, filter, filter};
}

// Local time of a UTC day number by the time-zone rules at that instant. Zones change their
// offset on quarter hours, so one look-up serves every sample of a quarter hour.
class TUtcToLocal
{
public:
    TDateTime Convert(TDateTime Utc)
    {
        const double quarter = std::floor(Utc * 96.0);
        if (quarter != FQuarter) {
            FQuarter = quarter;
            FOffset = UTCToLocalTime(Utc) - Utc;
        }
        return Utc + FOffset;
    }

private:
    double FQuarter = NAN;
    double FOffset = 0;
};

// Reads raw records to the end of the file, filtering the kept ones. The file is read in blocks of
// whole records into one small buffer: a raw file is never held whole beside its samples.
class TRawRecordReader
{
public:
    TRawRecordReader(const TUlvarFileVersion &Version, int32_t ChannelCount, double DateTimeOffset)
        : FVersion(Version), FChannelCount(ChannelCount), FDateTimeOffset(DateTimeOffset),
          FFilteredChannels(std::min(ChannelCount, kUlvarChannelSlots)),
          FRecordSize(1 + 8 + 2 + 2 * static_cast<int64_t>(ChannelCount) + 4), FFilters(MakeSampleFilters())
    {
    }

    // Appends the samples from File's position on; false when the file ended inside a record, a
    // record was damaged or the file could not be read.
    bool ReadAll(QFile &File, TUlvarSampleList &Samples, double TimeOffset)
    {
        const int64_t left = File.size() - File.pos();
        if (left <= 0)
            return true;
        if (left < FRecordSize)
            return false;
        Samples.reserve(Samples.size() + static_cast<size_t>(left / FRecordSize));
        constexpr int64_t kBlockBytes = 256 * 1024;
        std::vector<char> block(static_cast<size_t>(std::max<int64_t>(1, kBlockBytes / FRecordSize) * FRecordSize));
        bool sound = true;
        for (;;) {
            const int64_t filled = FillBlock(File, block);
            if (filled < 0)
                return false;
            for (int64_t at = 0; at + FRecordSize <= filled; at += FRecordSize)
                if (!Append(block.data() + at, Samples, TimeOffset))
                    sound = false;
            if (filled < static_cast<int64_t>(block.size()))
                return sound && filled % FRecordSize == 0;
        }
    }

private:
    // One record of FRecordSize bytes, dated and filtered; false, and nothing appended, when its
    // trailer does not match its bytes.
    bool Append(const char *Record, TUlvarSampleList &Samples, double TimeOffset)
    {
        TUlvarSample sample;
        int64_t ticks = 0;
        if (!ReadRecord(Record, sample, ticks))
            return false;
        const TDateTime utc = TicksToDateTime(ticks, FDateTimeOffset);
        sample.Time = FVersion.Layout == hl110 ? FZone.Convert(utc) : utc + TimeOffset;
        Filter(sample, Samples.empty());
        Samples.push_back(sample);
        return true;
    }

    // The record's fields; false when its trailer does not match its bytes. The checksum is
    // computed where the record lies.
    bool ReadRecord(const char *record, TUlvarSample &Sample, int64_t &Ticks)
    {
        Sample.State = ReadLittleEndian<uint8_t>(record);
        Ticks = ReadLittleEndian<int64_t>(record + 1);
        Sample.Temperature = ReadLittleEndian<int16_t>(record + 9);
        const int32_t kept = std::min(FChannelCount, kUlvarChannelSlots);
        for (int32_t i = 0; i < kept; ++i)
            Sample.chData[static_cast<size_t>(i)] = ReadLittleEndian<int16_t>(record + 11 + 2 * i);
        if (!FVersion.CrcTrailer)
            return true;
        const int64_t checked = FRecordSize - 4;
        return ReadLittleEndian<uint32_t>(record + checked) ==
               TCrcCheckSumCalculator::ChecksumOf(reinterpret_cast<const uint8_t *>(record),
                                                  static_cast<size_t>(checked));
    }

    void Filter(TUlvarSample &Sample, bool First)
    {
        TSampleFilter &temperature = FFilters[kUlvarChannelSlots];
        if (First) {
            for (int i = 0; i < FFilteredChannels; ++i)
                FFilters[static_cast<size_t>(i)].Clear(Sample.chData[static_cast<size_t>(i)]);
            temperature.Clear(Sample.Temperature / 16.0);
        }
        for (int i = 0; i < FFilteredChannels; ++i)
            Sample.filteredData[static_cast<size_t>(i)] =
                FFilters[static_cast<size_t>(i)].Next(Sample.chData[static_cast<size_t>(i)]);
        Sample.TemperatureFiltered = temperature.Next(Sample.Temperature / 16.0);
    }

    const TUlvarFileVersion FVersion;
    const int32_t FChannelCount;
    const double FDateTimeOffset;
    const int FFilteredChannels;
    const int64_t FRecordSize;
    std::array<TSampleFilter, kUlvarChannelSlots + 1> FFilters; // channels 0 to 5, then the temperature
    TUtcToLocal FZone;
};

// The little-endian field at Field, which then moves past it.
template <typename T>
T TakeField(const char *&Field)
{
    const T value = ReadLittleEndian<T>(Field);
    Field += sizeof(T);
    return value;
}

// Reads minute records to the end of the file; false when one was cut short or damaged. Each
// record's checksum is computed where the record lies.
bool ReadMinuteRecords(TUlvarByteReader &Reader, const TUlvarFileVersion &Version, double DateTimeOffset,
                       double TimeOffset, TUlvarMinuteSampleList &Samples)
{
    const int64_t checked = Version.CalibrationStates ? 42 : 40;
    bool sound = true;
    while (!Reader.AtEnd()) {
        if (Reader.BytesLeft() < checked + 4)
            return false;
        const char *record = Reader.Take(checked + 4);
        TUlvarMinuteSample sample;
        const char *field = record;
        sample.Time = TicksToDateTime(TakeField<int64_t>(field), DateTimeOffset) + TimeOffset;
        sample.GlucoseMinuteValue = TakeField<double>(field);
        sample.GlucoseCalibrationFactor = TakeField<double>(field);
        if (Version.CalibrationStates)
            sample.GlucoseCalibrationState = TakeField<uint8_t>(field);
        sample.LactateMinuteValue = TakeField<double>(field);
        sample.LactateCalibrationFactor = TakeField<double>(field);
        if (Version.CalibrationStates)
            sample.LactateCalibrationState = TakeField<uint8_t>(field);
        if (ReadLittleEndian<uint32_t>(field) !=
            TCrcCheckSumCalculator::ChecksumOf(reinterpret_cast<const uint8_t *>(record), static_cast<size_t>(checked)))
        {
            sound = false;
            continue;
        }
        Samples.push_back(sample);
    }
    return sound;
}

template <typename List>
void RemoveImplausible(List &list)
{
    const TDateTime earliest = EncodeDate(2009, 1, 1);
    const TDateTime latest = Now() + 1825;
    const size_t total = list.size();
    size_t kept = 0;
    size_t removed = 0;
    size_t first = 0;
    size_t last = 0;
    for (size_t i = 0; i < total; ++i) {
        const TDateTime time = list[i].Time;
        if (time > latest || time < earliest) {
            if (removed == 0)
                first = i;
            last = i;
            ++removed;
        } else {
            if (kept != i)
                list[kept] = list[i];
            ++kept;
        }
    }
    list.resize(kept);
    if (removed > 0)
        UIServices().ShowMessage(Format(QStringLiteral("Corrupt file. %s bad points found. First : %s Last: %s out of "
                                                       "total %s"),
                                        {IntToStr(static_cast<int64_t>(removed)), IntToStr(static_cast<int64_t>(first)),
                                         IntToStr(static_cast<int64_t>(last)), IntToStr(static_cast<int64_t>(total))},
                                        SystemFormatSettings()),
                                 mtWarning);
}

} // namespace

TUlvarSensorProbe TUlvarReader::ProbeSensorFile(const QString &FullFileName) const
{
    QFile file(FullFileName);
    if (!OpenRegularFileForReading(file))
        return {};
    try {
        std::optional<TSensorFileStart> start = ReadSensorFileStart(file, ufkNone, DATE_TIME_OFFSET);
        if (!start)
            return {};
        auto sensor = std::make_unique<TUlvarSensor>();
        sensor->GetHeader() = std::move(start->Header);
        return {start->Version.Kind, std::move(sensor)};
    } catch (const EUlvarReadError &) {
        return {};
    }
}

std::optional<TUlvarSampleList> TUlvarReader::LoadRawSamples(const TDiscBrowseItem &item) const
{
    QFile file(item.GetPath() + item.GetFileName());
    if (!OpenRegularFileForReading(file))
        return std::nullopt;
    TUlvarSampleList samples;
    bool sound = false;
    try {
        const std::optional<TSensorFileStart> start = ReadSensorFileStart(file, ufkRaw, DATE_TIME_OFFSET);
        if (!start)
            return std::nullopt;
        sound = file.seek(start->RecordStart) &&
                TRawRecordReader(start->Version, start->Header.ChannelCount, DATE_TIME_OFFSET)
                    .ReadAll(file, samples, start->Header.GetBias());
    } catch (const EUlvarReadError &) {
        sound = false;
    }
    if (!sound)
        UIServices().ShowMessage(kCorruptFile, mtWarning);
    return samples;
}

std::optional<TUlvarMinuteSampleList> TUlvarReader::LoadMinuteSamples(const TDiscBrowseItem &item) const
{
    QFile file(item.GetPath() + item.GetFileName());
    if (!OpenRegularFileForReading(file))
        return std::nullopt;
    TUlvarMinuteSampleList samples;
    bool sound = false;
    try {
        const std::optional<TSensorFileStart> start = ReadSensorFileStart(file, ufkMinute, DATE_TIME_OFFSET);
        if (!start)
            return std::nullopt;
        // A minute file holds one record a minute: read whole.
        if (file.seek(start->RecordStart)) {
            const QByteArray records = file.readAll();
            TUlvarByteReader reader(records);
            sound = ReadMinuteRecords(reader, start->Version, DATE_TIME_OFFSET, start->Header.GetBias(), samples);
        }
    } catch (const EUlvarReadError &) {
        sound = false;
    }
    if (!sound)
        UIServices().ShowMessage(kCorruptFile, mtWarning);
    return samples;
}

void TUlvarReader::RemoveImplausibleSamples(TUlvarSampleList &list) { RemoveImplausible(list); }

void TUlvarReader::RemoveImplausibleSamples(TUlvarMinuteSampleList &list) { RemoveImplausible(list); }

double TUlvarReader::CountsToConcentration(const TUlvarSample &sample, int32_t channelIndex, bool filtered,
                                           const TChannelInfo &channel)
{
    if (channelIndex < 0 || channelIndex >= kUlvarChannelSlots)
        throw Exception(QStringLiteral("No channel %1 in a sensor sample").arg(channelIndex));
    const auto index = static_cast<size_t>(channelIndex);
    // Channels 1 and 2 are measured against channel 0, channels 4 and 5 against channel 3.
    const int reference = channelIndex == 1 || channelIndex == 2 ? 0 : channelIndex == 4 || channelIndex == 5 ? 3 : -1;
    double c;
    double r = 0;
    double T;
    if (filtered) {
        c = sample.filteredData[index];
        if (reference >= 0)
            r = sample.filteredData[static_cast<size_t>(reference)];
        T = sample.TemperatureFiltered;
    } else {
        c = sample.chData[index];
        if (reference >= 0)
            r = sample.chData[static_cast<size_t>(reference)];
        T = sample.Temperature / 16.0;
    }
    const double product = std::exp(-(T - channel.T0) * channel.TempComp) * (c - r);
    return product * channel.Slope + channel.Offset;
}
