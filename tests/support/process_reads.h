#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <sys/resource.h>

// What this process has taken from the system: for tests that a huge file is read only in part.

// The bytes read through the system's read calls so far (rchar of /proc/self/io).
inline int64_t BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The highest memory this process has used so far, in bytes.
inline int64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}
