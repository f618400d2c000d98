#pragma once

#include "support/core/stream_bytes.h"

#include <QByteArray>

// The record of a horizontal date-time axis, written out item by item. The axis is greyed: items
// 109 and 110 still hold its own colour (red) and tic colour (blue), not the grey it is drawn in.
// The axis: from (10, 100) to (210, 100), percent 120, interval 2, start 40000, colour red, tic
// colour blue, greyed, width 2, time unit hours, the rest as made.
inline constexpr const char *kAxisFold = "05 00 00 00 53 01 00 00 "
                                         "64 00 00 00 01 00 00 00 00 "
                                         "65 00 00 00 08 00 00 00 00 00 00 00 00 00 5E 40 "
                                         "66 00 00 00 04 00 00 00 0A 00 00 00 "
                                         "67 00 00 00 04 00 00 00 64 00 00 00 "
                                         "69 00 00 00 04 00 00 00 D2 00 00 00 "
                                         "68 00 00 00 04 00 00 00 64 00 00 00 "
                                         "6A 00 00 00 08 00 00 00 00 00 00 00 00 00 00 40 "
                                         "6B 00 00 00 08 00 00 00 00 00 00 00 00 88 E3 40 "
                                         "6C 00 00 00 08 00 00 00 00 00 00 00 00 00 10 40 "
                                         "6D 00 00 00 04 00 00 00 FF 00 00 00 "
                                         "6E 00 00 00 04 00 00 00 00 00 FF 00 "
                                         "6F 00 00 00 04 00 00 00 FF 00 00 00 "
                                         "70 00 00 00 08 00 00 00 00 00 00 00 00 88 E3 40 "
                                         "71 00 00 00 08 00 00 00 00 00 00 00 40 88 E3 40 "
                                         "72 00 00 00 04 00 00 00 02 00 00 00 "
                                         "73 00 00 00 01 00 00 00 01 "
                                         "74 00 00 00 01 00 00 00 01 "
                                         "75 00 00 00 01 00 00 00 00 "
                                         "76 00 00 00 01 00 00 00 01 "
                                         "77 00 00 00 01 00 00 00 01 "
                                         "78 00 00 00 04 00 00 00 06 00 00 00 "
                                         "79 00 00 00 04 00 00 00 04 00 00 00 "
                                         "7A 00 00 00 04 00 00 00 02 00 00 00 "
                                         "7B 00 00 00 04 00 00 00 02 00 00 00 "
                                         "7E 00 00 00 04 00 00 00 04 00 00 00 "
                                         "7C 00 00 00 04 00 00 00 00 00 00 00 "
                                         "89 00 00 00 04 00 00 00 02 00 00 00 "
                                         "8A 00 00 00 01 00 00 00 00";

// The same record written with checksums: the length counts the checksum byte, the sum of every
// byte before it.
inline QByteArray ChecksummedAxisFold()
{
    QByteArray fold = Hex(kAxisFold);
    fold[4] = char(0x54);
    fold.append(char(0x78));
    return fold;
}
