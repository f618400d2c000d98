#include "sources/exchange/ftp/ftp_listing.h"
#include "harness/fuzz_target.h"

#include <QByteArray>
#include <QByteArrayList>

// A server's answer to LIST, read line by line as the FTP browse session reads it.
VOREL_FUZZ_TARGET(ftp_listing)
{
    const QByteArray listing(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    for (const QByteArray &line : listing.split('\n'))
        ParseFtpListLine(line);
}
