#pragma once

#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The day number of 0001-01-01, where the instrument's ticks count from.
constexpr double kUlvarDateTimeOffset = -693593.0;

// A field of a sensor file that runs past the end of the file or cannot be what it claims.
class EUlvarReadError : public Exception
{
public:
    using Exception::Exception;
};

// 100-nanosecond ticks since 0001-01-01 as a day number; dateTimeOffset is the day number of
// 0001-01-01.
inline TDateTime TicksToDateTime(int64_t ticks, double dateTimeOffset)
{
    return static_cast<double>(ticks) / 10000000.0 / 86400.0 + dateTimeOffset;
}

// A duration in ticks as days.
inline TDateTime TicksToDuration(int64_t ticks) { return static_cast<double>(ticks) / 10000000.0 / 86400.0; }

// Fixed-size little-endian reads from a file held in memory (which must outlive the reader);
// every read checks the bytes left and raises EUlvarReadError instead of running past the end.
class TUlvarByteReader
{
public:
    explicit TUlvarByteReader(const QByteArray &bytes)
        : FData(bytes.constData()), FSize(static_cast<int64_t>(bytes.size()))
    {
    }
    explicit TUlvarByteReader(QByteArray &&) = delete;

    int64_t Position() const { return FPosition; }
    int64_t Size() const { return FSize; }
    int64_t BytesLeft() const { return FSize - FPosition; }
    bool AtEnd() const { return FPosition >= FSize; }
    // Moves to position, or to the end when the file is shorter.
    void Seek(int64_t position) { FPosition = position < FSize ? position : FSize; }

    // The next count bytes, raising when fewer are left.
    const char *Take(int64_t count)
    {
        if (count < 0 || count > BytesLeft())
            throw EUlvarReadError(QStringLiteral("Unexpected end of file"));
        const char *bytes = FData + FPosition;
        FPosition += count;
        return bytes;
    }

    template <typename T>
    T Read()
    {
        return ReadLittleEndian<T>(Take(sizeof(T)));
    }

    // A length of seven bits per byte, least significant group first; a set high bit announces
    // another byte.
    int32_t Read7BitLength();
    // A counted string of one character per byte.
    QString ReadCountedAscii();
    // A counted string of UTF-8 text.
    QString ReadCountedUtf8();
    // byteCount bytes of UTF-16LE text, blanks trimmed at both ends.
    QString ReadFixedUtf16(int32_t byteCount);

private:
    const char *FData;
    int64_t FSize;
    int64_t FPosition = 0;
};
