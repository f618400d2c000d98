#include "sources/exchange/ftp/ftp_listing.h"

#include "platform/base/windows1252.h"

#include <QList>

namespace {

// Skips one field of non-blanks and the blanks after it; false when the line ends first.
bool SkipField(const QByteArray &Line, qsizetype &At)
{
    const qsizetype start = At;
    while (At < Line.size() && Line[At] != ' ' && Line[At] != '\t')
        ++At;
    if (At == start)
        return false;
    while (At < Line.size() && (Line[At] == ' ' || Line[At] == '\t'))
        ++At;
    return At < Line.size();
}

bool IsUnixMode(const QByteArray &Field) { return Field.size() >= 10 && QByteArray("-dlcbps").contains(Field[0]); }

std::optional<TFtpListEntry> Entry(QByteArray Name, bool IsDirectory)
{
    if (Name.isEmpty() || Name == "." || Name == "..")
        return std::nullopt;
    return TFtpListEntry{Utf8OrWindows1252ToString(Name), IsDirectory};
}

} // namespace

std::optional<TFtpListEntry> ParseFtpListLine(const QByteArray &RawLine)
{
    const QByteArray line = RawLine.endsWith('\r') ? RawLine.chopped(1) : RawLine;
    const qsizetype firstBlank = line.indexOf(' ');
    if (firstBlank <= 0)
        return std::nullopt;
    qsizetype at = 0;
    if (IsUnixMode(line.left(firstBlank))) {
        // Mode, links, owner, group, size, month, day, time or year, then the name.
        for (int field = 0; field < 8; ++field)
            if (!SkipField(line, at))
                return std::nullopt;
        QByteArray name = line.mid(at);
        if (line[0] == 'l') {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name.truncate(arrow);
        }
        return Entry(name, line[0] == 'd');
    }
    // DOS: date, time, "<DIR>" or the size, then the name.
    const QList<QByteArray> head = line.simplified().split(' ');
    if (head.size() < 4 || head[0].count('-') != 2 || !head[1].contains(':'))
        return std::nullopt;
    for (int field = 0; field < 3; ++field)
        if (!SkipField(line, at))
            return std::nullopt;
    const bool isDirectory = head[2] == "<DIR>";
    bool isSize = false;
    (void)head[2].toULongLong(&isSize);
    if (!isDirectory && !isSize)
        return std::nullopt;
    return Entry(line.mid(at), isDirectory);
}
