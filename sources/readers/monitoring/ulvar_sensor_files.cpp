// The sensor-file operations of the monitoring-system reader: probing, loading raw and minute
// samples, the plausibility filter and the conversion of counts to concentrations.
#include "core/browse/disc_browse_item.h"
#include "core/util/format_settings.h"
#include "core/util/sysutils_format.h"
#include "core/util/time_routines.h"
#include "platform/base/ui_services.h"
#include "sources/readers/monitoring/crc_check_sum_calculator.h"
#include "sources/readers/monitoring/transfer_function.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

#include <QFile>
#include <array>
#include <cmath>

namespace {

const QString kCorruptFile = QStringLiteral("Corrupt file");

std::optional<QByteArray> ReadWholeFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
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

// Reads raw records to the end of the file, filtering the kept ones.
class TRawRecordReader
{
public:
    TRawRecordReader(TUlvarByteReader &Reader, const TUlvarFileVersion &Version, int32_t ChannelCount,
                     double DateTimeOffset)
        : FReader(Reader), FVersion(Version), FChannelCount(ChannelCount), FDateTimeOffset(DateTimeOffset),
          FFilteredChannels(std::min(ChannelCount, kUlvarChannelSlots)),
          FRecordSize(1 + 8 + 2 + 2 * static_cast<int64_t>(ChannelCount) + 4), FFilters(MakeSampleFilters())
    {
    }

    // Appends the samples; false when the file ended inside a record or a record was damaged.
    bool ReadAll(TUlvarSampleList &Samples, double TimeOffset)
    {
        if (FReader.BytesLeft() > 0)
            Samples.reserve(Samples.size() + static_cast<size_t>(FReader.BytesLeft() / FRecordSize));
        bool sound = true;
        while (!FReader.AtEnd()) {
            if (FReader.BytesLeft() < FRecordSize)
                return false;
            TUlvarSample sample;
            int64_t ticks = 0;
            if (!ReadRecord(sample, ticks)) {
                sound = false;
                continue;
            }
            const TDateTime utc = TicksToDateTime(ticks, FDateTimeOffset);
            sample.Time = FVersion.Layout == hl110 ? FZone.Convert(utc) : utc + TimeOffset;
            Filter(sample, Samples.empty());
            Samples.push_back(sample);
        }
        return sound;
    }

private:
    // One record; false when its trailer does not match its bytes. The record is taken whole and
    // its checksum computed where it lies.
    bool ReadRecord(TUlvarSample &Sample, int64_t &Ticks)
    {
        const char *record = FReader.Take(FRecordSize);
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

    TUlvarByteReader &FReader;
    const TUlvarFileVersion FVersion;
    const int32_t FChannelCount;
    const double FDateTimeOffset;
    const int FFilteredChannels;
    const int64_t FRecordSize;
    std::array<TSampleFilter, kUlvarChannelSlots + 1> FFilters; // channels 0 to 5, then the temperature
    TUtcToLocal FZone;
};

// Reads minute records to the end of the file; false when one was cut short or damaged.
bool ReadMinuteRecords(TUlvarByteReader &Reader, const TUlvarFileVersion &Version, double DateTimeOffset,
                       double TimeOffset, TUlvarMinuteSampleList &Samples)
{
    const int64_t recordSize = Version.CalibrationStates ? 46 : 44;
    TCrcCheckSumCalculator crc;
    bool sound = true;
    while (!Reader.AtEnd()) {
        if (Reader.BytesLeft() < recordSize)
            return false;
        crc.Clear();
        TUlvarMinuteSample sample;
        sample.Time = TicksToDateTime(crc.AppendInt64(Reader.Read<int64_t>()), DateTimeOffset) + TimeOffset;
        sample.GlucoseMinuteValue = crc.AppendDouble(Reader.Read<double>());
        sample.GlucoseCalibrationFactor = crc.AppendDouble(Reader.Read<double>());
        if (Version.CalibrationStates)
            sample.GlucoseCalibrationState = crc.AppendByte(Reader.Read<uint8_t>());
        sample.LactateMinuteValue = crc.AppendDouble(Reader.Read<double>());
        sample.LactateCalibrationFactor = crc.AppendDouble(Reader.Read<double>());
        if (Version.CalibrationStates)
            sample.LactateCalibrationState = crc.AppendByte(Reader.Read<uint8_t>());
        if (Reader.Read<uint32_t>() != crc.Checksum()) {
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
    const std::optional<QByteArray> bytes = ReadWholeFile(FullFileName);
    if (!bytes)
        return {};
    TUlvarByteReader reader(*bytes);
    const std::optional<TUlvarFileVersion> version = ReadUlvarHeaderString(reader);
    if (!version)
        return {};
    auto sensor = std::make_unique<TUlvarSensor>();
    try {
        ReadUlvarSensorHeader(reader, version->Layout, sensor->GetHeader(), DATE_TIME_OFFSET);
    } catch (const EUlvarReadError &) {
        return {};
    }
    return {version->Kind, std::move(sensor)};
}

std::optional<TUlvarSampleList> TUlvarReader::LoadRawSamples(const TDiscBrowseItem &item) const
{
    const std::optional<QByteArray> bytes = ReadWholeFile(item.GetPath() + item.GetFileName());
    if (!bytes)
        return std::nullopt;
    TUlvarByteReader reader(*bytes);
    const std::optional<TUlvarFileVersion> version = ReadUlvarHeaderString(reader);
    if (!version || version->Kind != ufkRaw)
        return std::nullopt;
    TUlvarSampleList samples;
    bool sound = false;
    try {
        TUlvarSensorHeader header;
        ReadUlvarSensorHeader(reader, version->Layout, header, DATE_TIME_OFFSET);
        reader.Seek(UlvarRecordStart(*version, reader.Position()));
        TRawRecordReader records(reader, *version, header.ChannelCount, DATE_TIME_OFFSET);
        sound = records.ReadAll(samples, header.GetBias());
    } catch (const EUlvarReadError &) {
        sound = false;
    }
    if (!sound)
        UIServices().ShowMessage(kCorruptFile, mtWarning);
    return samples;
}

std::optional<TUlvarMinuteSampleList> TUlvarReader::LoadMinuteSamples(const TDiscBrowseItem &item) const
{
    const std::optional<QByteArray> bytes = ReadWholeFile(item.GetPath() + item.GetFileName());
    if (!bytes)
        return std::nullopt;
    TUlvarByteReader reader(*bytes);
    const std::optional<TUlvarFileVersion> version = ReadUlvarHeaderString(reader);
    if (!version || version->Kind != ufkMinute)
        return std::nullopt;
    TUlvarMinuteSampleList samples;
    bool sound = false;
    try {
        TUlvarSensorHeader header;
        ReadUlvarSensorHeader(reader, version->Layout, header, DATE_TIME_OFFSET);
        reader.Seek(UlvarRecordStart(*version, reader.Position()));
        sound = ReadMinuteRecords(reader, *version, DATE_TIME_OFFSET, header.GetBias(), samples);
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
