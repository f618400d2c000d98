#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One entry of a server's directory listing.
struct TFtpListEntry
{
    QString Name;
    bool IsDirectory = false;
};

// Reads one line of a LIST answer in the Unix form ("drwxr-xr-x 2 owner group 4096 Dec 16 05:50
// name") or the DOS form ("12-16-26  05:50AM  <DIR>  name"); names are UTF-8, else
// Windows-1252. A line it cannot read, and the entries "." and "..", give nothing.
std::optional<TFtpListEntry> ParseFtpListLine(const QByteArray &Line);
