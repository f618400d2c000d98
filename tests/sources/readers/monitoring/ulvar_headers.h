/*
 * Builds the header bytes that tests put in front of their records. Each function fills a
 * FileBytes buffer and returns its bytes, so the order of the calls is the file layout, and moving
 * one shifts every field after it.
 */
#pragma once

#include "ulvar_file_bytes.h"

// Sensor headers of each layout, field by field in file order.

inline QByteArray Header110()
{
    FileBytes f;
    f.Raw(HeaderString("1.1.0"));
    AppendSensorFields(f, true);
    AppendChannels(f, SixChannels(), false);
    return f.Bytes;
}

inline QByteArray Header130(const std::vector<ChannelSpec> &channels)
{
    FileBytes f;
    f.Raw(HeaderString("1.3.0"));
    f.Counted(QStringLiteral("1.3.0.1276")).Counted(QStringLiteral("not used"));
    AppendTimes(f);
    AppendSensorFields(f, false);
    AppendChannels(f, channels, true);
    return f.Bytes;
}

// unused pads the header to the length a test needs.
inline QByteArray Header131(bool minute, const QByteArray &unused)
{
    FileBytes f;
    f.Raw(HeaderString("1.3.1", minute));
    f.Counted(QStringLiteral(" UV-0042 ")).Counted(QStringLiteral("P-17 Åsa ")); // trimmed on reading
    f.Counted(QStringLiteral("1.3.1.1400")).Counted(unused);
    AppendTimes(f);
    AppendSensorFields(f, false);
    AppendChannels(f, SixChannels(), true);
    return f.Bytes;
}

// Tests use this layout for 1.3.2 and 1.3.3 alike. Both identifiers sit in fixed fields of 30 and
// 80 bytes, so their length never moves the fields behind them.
inline QByteArray Header132(const char *version, bool minute, const std::vector<ChannelSpec> &channels)
{
    FileBytes f;
    f.Raw(HeaderString(version, minute));
    f.Fixed16(QStringLiteral("  UV-0042"), 30).Fixed16(QStringLiteral("Patient 17"), 80);
    f.Counted(QStringLiteral("1.3.2.2001")).Counted(QByteArray());
    AppendTimes(f);
    AppendSensorFields(f, false);
    AppendChannels(f, channels, true);
    return f.Bytes;
}
