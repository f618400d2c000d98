#pragma once

// Sensor files spelled out field by field, the way the instrument lays them down, with a CRC-32
// computed bit by bit (not through a table) so that the reader's checksum is checked against an
// independent one.

#include "platform/base/byte_order.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <vector>

inline uint32_t BitwiseCrc32(const QByteArray &bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// 100-nanosecond ticks since 0001-01-01 00:00 of a wall-clock time.
inline int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const int64_t days = QDate(year, month, day).toJulianDay() - QDate(1, 1, 1).toJulianDay();
    return ((days * 24 + hour) * 60 + minute) * 600000000LL + second * 10000000LL;
}

constexpr int64_t kTicksPerHour = 36000000000LL;

class FileBytes
{
public:
    QByteArray Bytes;

    template <typename T>
    FileBytes &Le(T value)
    {
        AppendLittleEndian(Bytes, value);
        return *this;
    }
    FileBytes &U8(uint8_t v) { return Le(v); }
    FileBytes &I16(int16_t v) { return Le(v); }
    FileBytes &U16(uint16_t v) { return Le(v); }
    FileBytes &I32(int32_t v) { return Le(v); }
    FileBytes &U32(uint32_t v) { return Le(v); }
    FileBytes &I64(int64_t v) { return Le(v); }
    FileBytes &F64(double v) { return Le(v); }
    FileBytes &Raw(const QByteArray &bytes)
    {
        Bytes.append(bytes);
        return *this;
    }
    // Seven bits a byte, least significant first, the high bit set while more follow.
    FileBytes &Length7(uint32_t n)
    {
        while (n >= 0x80) {
            Bytes.append(char(0x80 | (n & 0x7F)));
            n >>= 7;
        }
        Bytes.append(char(n));
        return *this;
    }
    FileBytes &Counted(const QByteArray &text) { return Length7(static_cast<uint32_t>(text.size())).Raw(text); }
    FileBytes &Counted(const QString &text) { return Counted(text.toUtf8()); }
    // UTF-16LE padded with blanks to byteCount bytes.
    FileBytes &Fixed16(const QString &text, int byteCount)
    {
        QString padded = text.leftJustified(byteCount / 2, QLatin1Char(' '));
        for (const QChar ch : padded)
            U16(ch.unicode());
        return *this;
    }
    qsizetype Size() const { return Bytes.size(); }
};

struct ChannelSpec
{
    QString Name;
    double Slope, Offset, TempComp, T0;
};

inline std::vector<ChannelSpec> SixChannels()
{
    return {{QStringLiteral("Ref"), 1, 0, 0, 37},
            {QStringLiteral("Glucose"), 0.01, 0.5, 0.02, 37},
            {QStringLiteral("Lactate"), 0.02, 0.1, 0.03, 37},
            {QStringLiteral("Ref2"), 1, 0, 0, 37},
            {QStringLiteral("Glycerol"), 0.03, 0, 0.01, 36},
            {QStringLiteral("Urea"), 0.04, 0.2, 0, 35}};
}

inline void AppendChannel(FileBytes &f, const ChannelSpec &c)
{
    f.Counted(c.Name).F64(c.Slope).F64(c.Offset).F64(c.TempComp).F64(c.T0);
}

inline QByteArray HeaderString(const char *version, bool minute = false)
{
    FileBytes f;
    f.Counted(QByteArray(minute ? "Qyv Zivazazaravaz Minute File Header version "
                                : "Qyv Zivazazaravaz File Header version ") +
              version + "\r\n");
    return f.Bytes;
}

// The fields every header holds after the times, as the tests fill them.
inline void AppendSensorFields(FileBytes &f, bool withRunTime)
{
    f.I32(4711).I32(2).I32(-3);          // SensorId, SensorType, TransProcId
    f.I64(TicksOf(2020, 3, 1, 8, 0, 0)); // SensorStartTime
    f.U32(4000000000u);                  // SensorBatchNumber
    f.I64(TicksOf(2021, 6, 30));         // ExpireDate
    if (withRunTime)
        f.I64(90 * 60 * 10000000LL); // RunTime: 90 minutes
    f.U16(3);                        // NumberOfUsedTransducerSensors
}

// UtcTime 2020-03-01 10:00, LocalTime one hour later.
inline void AppendTimes(FileBytes &f) { f.I64(TicksOf(2020, 3, 1, 10, 0, 0)).I64(TicksOf(2020, 3, 1, 11, 0, 0)); }

inline void AppendChannels(FileBytes &f, const std::vector<ChannelSpec> &channels, bool withCount)
{
    if (withCount)
        f.I32(static_cast<int32_t>(channels.size()));
    for (const ChannelSpec &c : channels)
        AppendChannel(f, c);
    f.U32(0xDEADBEEF); // header trailer, never checked
}

// A raw record: State, Time, Temperature, the counts and the trailer (CRC-32 of the record's
// bytes when crc, else a value the reader must ignore).
inline QByteArray RawRecord(uint8_t state, int64_t ticks, int16_t temperature, const std::vector<int16_t> &counts,
                            bool crc)
{
    FileBytes f;
    f.U8(state).I64(ticks).I16(temperature);
    for (const int16_t c : counts)
        f.I16(c);
    f.U32(crc ? BitwiseCrc32(f.Bytes) : 0x12345678u);
    return f.Bytes;
}

inline QByteArray MinuteRecord(int64_t ticks, double glucose, double glucoseFactor, uint8_t glucoseState,
                               double lactate, double lactateFactor, uint8_t lactateState, bool states)
{
    FileBytes f;
    f.I64(ticks).F64(glucose).F64(glucoseFactor);
    if (states)
        f.U8(glucoseState);
    f.F64(lactate).F64(lactateFactor);
    if (states)
        f.U8(lactateState);
    f.U32(BitwiseCrc32(f.Bytes));
    return f.Bytes;
}
