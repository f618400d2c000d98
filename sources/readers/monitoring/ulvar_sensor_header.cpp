/*
 * Turns the start of a sensor file into a version, a filled sensor header and the offset of the
 * first record. The steps build on each other: ReadUlvarHeaderString picks the version, its Layout
 * tells ReadUlvarSensorHeader which fields the file holds, and UlvarRecordStart turns the place
 * where that header ended into the place of the records. The two reading steps work from the
 * reader's position, so fields must be read in file order, even one whose value is dropped.
 */
#include "sources/readers/monitoring/ulvar_sensor_header.h"

#include "platform/base/string_helpers.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

#include <array>

namespace {

struct THeaderText
{
    const char *Text;
    TUlvarFileVersion Version;
};

// Rows may share a layout: raw 1.3.2 and 1.3.3 both use hl132. The flags do not follow from the
// layout either, as 1.3.1 has a CRC trailer in minute files but not in raw ones.
const std::array<THeaderText, 8> kHeaderTexts = {{
    {"Qyv Zivazazaravaz File Header version 1.1.0\r\n", {ufkRaw, hl110, false, false}},
    {"Qyv Zivazazaravaz File Header version 1.3.0\r\n", {ufkRaw, hl130, false, false}},
    {"Qyv Zivazazaravaz File Header version 1.3.1\r\n", {ufkRaw, hl131, false, false}},
    {"Qyv Zivazazaravaz File Header version 1.3.2\r\n", {ufkRaw, hl132, true, false}},
    {"Qyv Zivazazaravaz File Header version 1.3.3\r\n", {ufkRaw, hl132, true, false}},
    {"Qyv Zivazazaravaz Minute File Header version 1.3.1\r\n", {ufkMinute, hl131, true, false}},
    {"Qyv Zivazazaravaz Minute File Header version 1.3.2\r\n", {ufkMinute, hl132, true, false}},
    {"Qyv Zivazazaravaz Minute File Header version 1.3.3\r\n", {ufkMinute, hl132, true, true}},
}};

TChannelInfo ReadChannelInfo(TUlvarByteReader &Reader)
{
    TChannelInfo info;
    info.ParmName = Reader.ReadCountedUtf8();
    info.Slope = Reader.Read<double>();
    info.Offset = Reader.Read<double>();
    info.TempComp = Reader.Read<double>();
    info.T0 = Reader.Read<double>();
    return info;
}

} // namespace

std::optional<TUlvarFileVersion> ReadUlvarHeaderString(TUlvarByteReader &Reader)
{
    QString text;
    try {
        text = Reader.ReadCountedAscii();
    } catch (const EUlvarReadError &) {
        // A string that cannot be read is treated like an unknown header, so callers see one kind
        // of refusal.
        return std::nullopt;
    }
    for (const THeaderText &header : kHeaderTexts)
        if (text == QLatin1String(header.Text))
            return header.Version;
    return std::nullopt;
}

void ReadUlvarSensorHeader(TUlvarByteReader &Reader, TUlvarHeaderLayout Layout, TUlvarSensorHeader &Sensor,
                           double DateTimeOffset)
{
    // hl110 and hl130 match neither branch: they hold no ids, and Sensor keeps what it had.
    if (Layout == hl131) {
        Sensor.UlvarInstrumentId = Trim(Reader.ReadCountedUtf8());
        Sensor.PatientId = Trim(Reader.ReadCountedUtf8());
    } else if (Layout == hl132) {
        Sensor.UlvarInstrumentId = Reader.ReadFixedUtf16(30);
        Sensor.PatientId = Reader.ReadFixedUtf16(80);
    }
    if (Layout != hl110) {
        Sensor.ProgramVersion = Reader.ReadCountedUtf8();
        Reader.ReadCountedUtf8(); // not used
        Sensor.UtcTime = TicksToDateTime(Reader.Read<int64_t>(), DateTimeOffset);
        Sensor.LocalTime = TicksToDateTime(Reader.Read<int64_t>(), DateTimeOffset);
    }
    Sensor.SensorId = Reader.Read<int32_t>();
    Sensor.SensorType = Reader.Read<int32_t>();
    Sensor.TransProcId = Reader.Read<int32_t>();
    Sensor.SensorStartTime = TicksToDateTime(Reader.Read<int64_t>(), DateTimeOffset);
    Sensor.SensorBatchNumber = Reader.Read<uint32_t>();
    Sensor.ExpireDate = TicksToDateTime(Reader.Read<int64_t>(), DateTimeOffset);
    if (Layout == hl110)
        Sensor.RunTime = TicksToDuration(Reader.Read<int64_t>());
    Sensor.NumberOfUsedTransducerSensors = Reader.Read<uint16_t>();
    // hl110 stores no count and takes the fixed number of slots; reading one there would shift
    // every channel after it.
    const int32_t channelCount = Layout == hl110 ? kUlvarChannelSlots : Reader.Read<int32_t>();
    if (channelCount < 0)
        throw EUlvarReadError(QStringLiteral("Bad channel count"));
    Sensor.ChannelCount = channelCount;
    std::vector<TChannelInfo> &channels = Sensor.channelInfos;
    channels.clear();
    // Each description takes at least 33 bytes, so a damaged count ends at the end of the file.
    for (int32_t i = 0; i < channelCount; ++i)
        channels.push_back(ReadChannelInfo(Reader));
    Reader.Read<uint32_t>(); // trailer, not checked
}

int64_t UlvarRecordStart(const TUlvarFileVersion &Version, int64_t HeaderEnd)
{
    if (Version.Layout != hl131)
        return HeaderEnd;
    // A raw header ending at 425 has its records at 425, while one ending at 400 has them at 452.
    // The minute numbers are 7 higher, just as the header string is 7 characters longer with
    // "Minute ".
    const int64_t filled = Version.Kind == ufkMinute ? 432 : 425;
    const int64_t fixedStart = Version.Kind == ufkMinute ? 459 : 452;
    return HeaderEnd == filled ? HeaderEnd : fixedStart;
}
