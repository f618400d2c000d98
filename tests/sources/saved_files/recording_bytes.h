#pragma once

#include "support/core/checksummed_streams.h"
#include "support/core/point_streams.h"

#include <QByteArray>

// Monitor recordings, video controllers and drug-dose files written out by hand, byte for byte.
// Fold and record lengths are spelled out; the strings inside are UTF-16 string items.

// Fold 1 of a recording, holding the header item and everything up to the end of the reserve
// (666 bytes of content, the same before and after the parameter folds took the reserve's front).
inline QByteArray RecordingFileFold() { return Hex("01 00 00 00 9A 02 00 00") + Hex(kPlainHeader20); }

// Header fold 3: kind, extra information 0.
inline QByteArray RecordingHeaderFold(int32_t Kind)
{
    return Hex("03 00 00 00 18 00 00 00") + IntegerItem(2, Kind) + IntegerItem(30, 0);
}

// Monitor header fold 200: "M1", "ID9", patient "P1" "Doe" (68 bytes of content).
inline QByteArray MonitorHeaderFold()
{
    return Hex("C8 00 00 00 44 00 00 00") + Utf16StringItem(201, "M1") + Utf16StringItem(202, "ID9") +
           Utf16StringItem(203, "P1") + Utf16StringItem(204, "Doe");
}

// Parameter fold of index 0: "HR", no place, no extra name, unit "bpm", ID "7" (84 bytes).
inline QByteArray ParameterFold0()
{
    return Hex("D2 00 00 00 54 00 00 00") + IntegerItem(211, 0) + Utf16StringItem(212, "HR") +
           Utf16StringItem(213, "") + Utf16StringItem(214, "") + Utf16StringItem(215, "bpm") +
           Utf16StringItem(216, "7");
}

// Parameter fold of index 1: "ABP" at place "A", extra name "sys", unit "mmHg", no ID (94 bytes).
inline QByteArray ParameterFold1()
{
    return Hex("D2 00 00 00 5E 00 00 00") + IntegerItem(211, 1) + Utf16StringItem(212, "ABP") +
           Utf16StringItem(213, "A") + Utf16StringItem(214, "sys") + Utf16StringItem(215, "mmHg") +
           Utf16StringItem(216, "");
}

// What is left of the 500-byte reserve after the two parameter folds (92 and 102 bytes): 306.
inline QByteArray RemainingReserve() { return Hex("CD 00 00 00 32 01 00 00") + QByteArray(306, '\0'); }

inline QByteArray RecordingHead()
{
    return RecordingFileFold() + RecordingHeaderFold(8) + MonitorHeaderFold() + ParameterFold0() + ParameterFold1() +
           RemainingReserve();
}

// Records 220 and 85: index, time, value or level.
inline QByteArray DataRecord(const char *IdAndLength, const char *Index, double Time, double Value)
{
    return Hex(IdAndLength) + Hex(Index) + Le64(Time) + Le64(Value);
}
inline QByteArray PointRecord(const char *Index, double Time, double Value)
{
    return DataRecord("DC 00 00 00 12 00 00 00", Index, Time, Value);
}
inline QByteArray DelimiterRecord(const char *Index, double Time, double Level)
{
    return DataRecord("55 00 00 00 12 00 00 00", Index, Time, Level);
}

// Record 221 with vial ID "V1" (element size 2) and attempt 2: 19 + 8 + 4 + 4 = 35 bytes.
inline QByteArray SampleRecord(const char *Index, double Time, double Value, const char *Result)
{
    return Hex("DD 00 00 00 23 00 00 00") + Hex(Index) + Le64(Time) + Le64(Value) + Hex(Result) +
           Hex("08 00 00 00 02 00 00 00 56 00 31 00") + Hex("02 00 00 00");
}

// The records a recorder writes: a point and a delimiter of both parameters and a point of
// index 3, which no parameter has.
inline QByteArray WrittenRecords()
{
    return PointRecord("00 00", 1.0, 60) + DelimiterRecord("00 00", 2.0, 1) + PointRecord("01 00", 1.5, 120) +
           DelimiterRecord("01 00", 2.5, 2) + PointRecord("03 00", 1.0, 99);
}

// With analyzer samples: index 0 under the detection limit (result 1), index 1 normal (result 0).
inline QByteArray RecordsWithSamples()
{
    return SampleRecord("01 00", 0.5, 7.5, "00") + WrittenRecords() + SampleRecord("00 00", 3.0, 4.5, "01");
}

inline QByteArray MonitorRecording() { return RecordingHead() + RecordsWithSamples(); }

// A video header fold 232 naming an AVI file, with or without the patient "Doe" "P1".
inline QByteArray VideoHeaderFold(const QString &AVIName, bool WithPatient)
{
    QByteArray items = Utf16StringItem(231, AVIName);
    if (WithPatient)
        items += Utf16StringItem(203, "P1") + Utf16StringItem(204, "Doe");
    return Envelope(232, items);
}

// Frame record 230: time and frame number.
inline QByteArray FrameRecord(double Time, const char *Frame)
{
    return Hex("E6 00 00 00 0C 00 00 00") + Le64(Time) + Hex(Frame);
}

// Fold 1 with the header item alone (50 bytes), then the controller's folds at the top level.
inline QByteArray VideoControllerStart()
{
    return Hex("01 00 00 00 32 00 00 00") + Hex(kPlainHeader20) + RecordingHeaderFold(10);
}

// Two AVI files, two frames in the first and one in the second.
inline QByteArray VideoController(bool WithPatient)
{
    return VideoControllerStart() + VideoHeaderFold("a.avi", WithPatient) + FrameRecord(1.0, "00 00 00 00") +
           FrameRecord(1.5, "01 00 00 00") + VideoHeaderFold("b.avi", WithPatient) + FrameRecord(2.0, "00 00 00 00");
}

// A drug-dose file: header, drug header group 300 of "Morphine" in "mg" for "P1" "Doe", then a
// single-series fold with a plain series "Dose".
inline QByteArray DrugDoseHead()
{
    return Hex("01 00 00 00 32 00 00 00") + Hex(kPlainHeader20) + RecordingHeaderFold(14) +
           Envelope(300, Utf16StringItem(301, "Morphine") + Utf16StringItem(302, "mg") + Utf16StringItem(203, "P1") +
                             Utf16StringItem(204, "Doe"));
}
inline QByteArray DrugDoseFile() { return DrugDoseHead() + Envelope(1000, Envelope(4, Utf16StringItem(11, "Dose"))); }

// Bytes that raise the reader's error when they are read: a fold longer than what is left.
inline QByteArray UnreadableTail() { return Hex("E8 03 00 00 F0 FF FF 7F"); }
