#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The most a saved file is read for: five times a saved series of 10^7 points (some 200 MB) and
// thirteen times a recording of 3 x 10^6 values (78 MB), the largest the program is made to show.
// A file that long would hold some 5 x 10^7 points, over 2.5 GB once read, so anything longer is
// no saved file of the program's, and is refused before memory is taken for it.
constexpr int64_t kLargestSavedFileBytes = int64_t{1} << 30;

// What a read of a saved file took from it.
struct TSavedFileBytes
{
    // The file up to the end of its outermost record; the whole file when its records run on to
    // its end.
    QByteArray Bytes;
    // The bytes behind the outermost record, which belong to no record and were not read.
    int64_t BytesBehind = 0;
    // AtMost ended the read before the end of the records.
    bool Cut = false;
    // The records stop before the end their outermost fold claims: one claims more than the file
    // holds, or what follows them is no record. The read stopped there, and BytesBehind counts
    // everything after it.
    bool Damaged = false;
};

// Reads the saved file FileName no further than its records reach, without waiting on a pipe or
// a device. A stream read with checksums is checked record by record as it is read, and the read
// stops at the first record that cannot be one (Damaged). Raises EInOutError when it is no regular file or cannot be opened, and when what it
// would read is longer than kLargestSavedFileBytes ("… is too large …"). With AtMost, no more
// than that is read, and the head of a file of any length is given.
TSavedFileBytes ReadSavedFileBytes(const QString &FileName, int64_t AtMost = -1);
