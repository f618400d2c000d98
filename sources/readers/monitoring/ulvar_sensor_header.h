#pragma once

#include "sources/readers/monitoring/ulvar_byte_reader.h"

#include <cstdint>
#include <optional>

struct TUlvarSensorHeader;

// What a sensor file is, by its header string: 0 none, 1 raw (".log"), 2 minute (".min").
enum TUlvarFileKind : uint8_t { ufkNone, ufkRaw, ufkMinute };

// The layouts of the sensor header that follow the header string.
enum TUlvarHeaderLayout : uint8_t { hl110, hl130, hl131, hl132 };

struct TUlvarFileVersion
{
    TUlvarFileKind Kind = ufkNone;
    TUlvarHeaderLayout Layout = hl110;
    // Records end in a CRC-32 of their bytes (else the trailer is read and ignored).
    bool CrcTrailer = false;
    // Minute records hold the calibration states.
    bool CalibrationStates = false;
};

// Reads the header string and recognises it by its whole text, CR LF included; nothing when
// the file is no sensor file of a known version.
std::optional<TUlvarFileVersion> ReadUlvarHeaderString(TUlvarByteReader &Reader);

// Reads the sensor header of Layout into Sensor (1.1.0 files have six channels); raises
// EUlvarReadError when it runs past the end of the file or holds an impossible channel count.
void ReadUlvarSensorHeader(TUlvarByteReader &Reader, TUlvarHeaderLayout Layout, TUlvarSensorHeader &Sensor,
                           double DateTimeOffset);

// Where the records begin after a header that ended at HeaderEnd. Files of layout 1.3.1 keep
// their records at a fixed place unless the header filled exactly the room before it.
int64_t UlvarRecordStart(const TUlvarFileVersion &Version, int64_t HeaderEnd);
