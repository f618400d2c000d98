#pragma once

#include <QString>
#include <QStringList>

// A name from a command line, a drop or a second start: its surrounding double quotes, then
// its blanks, are gone.
QString WithoutQuotesAndBlanks(QString Name);

// Whether a file or folder of that name exists.
bool NameExists(const QString &Name);

// A name with blanks comes as several arguments when it was not quoted. Each argument that
// names nothing is carried and continues with the next one, blank-separated, until the joined
// text names a file or folder; the arguments come out as the names they made up, in order.
struct TJoinedNames
{
    QStringList Names;
    // What was still carried after the last argument: names nothing.
    QString Leftover;
};
TJoinedNames JoinNameParts(const QStringList &Arguments);
