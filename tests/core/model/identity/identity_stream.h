#pragma once

#include "support/core/stream_bytes.h"

#include <QByteArray>

// Patient record -23: not registered, number 0, empty identification.
constexpr const char *kEmptyPatientRecord = "E9 FF FF FF 22 00 00 00 "
                                            "E5 07 00 00 01 00 00 00 00 "
                                            "E6 07 00 00 04 00 00 00 00 00 00 00 "
                                            "E7 07 00 00 04 00 00 00 02 00 00 00 "
                                            "DA";

// Patient record -23: registered patient number 7, identification "AB".
constexpr const char *kPatientRecordAB = "E9 FF FF FF 26 00 00 00 "
                                         "E5 07 00 00 01 00 00 00 01 "
                                         "E6 07 00 00 04 00 00 00 07 00 00 00 "
                                         "E7 07 00 00 08 00 00 00 02 00 00 00 41 00 42 00 "
                                         "6D";

// Parameter record -24: identifier "G", name "Glu", no place, no extra name, shown as "Glucose".
constexpr const char *kParameterRecordGlu =
    "E8 FF FF FF 53 00 00 00 "
    "E8 07 00 00 06 00 00 00 02 00 00 00 47 00 "
    "E9 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 "
    "EA 07 00 00 04 00 00 00 02 00 00 00 "
    "EB 07 00 00 04 00 00 00 02 00 00 00 "
    "EC 07 00 00 12 00 00 00 02 00 00 00 47 00 6C 00 75 00 63 00 6F 00 73 00 65 00 "
    "62";
