#pragma once

#include <QString>
#include <QStringList>

// A name from a command line, a drop or a second start: its surrounding double quotes, then
// its blanks, are gone.
QString WithoutQuotesAndBlanks(QString Name);

// Whether a file or folder of that name exists.
bool NameExists(const QString &Name);

// Whether the name is longer than the system lets any path be, so that it can name nothing.
bool IsLongerThanAPath(const QString &Name);
// Says so, with the name shortened.
QString TooLongANameText(const QString &Name);

// Carried continues with Part, blank-separated (an empty part adds nothing).
void AppendNamePart(QString &Carried, const QString &Part);

// Whether an argument that names nothing by itself ends what was carried before it instead of
// continuing it: an absolute path begins a name of its own.
bool BeginsAName(const QString &Name);

// A name with blanks comes as several arguments when it was not quoted. Each argument that
// names nothing is carried and continues with the next one, blank-separated, until the joined
// text names a file or folder. What was carried names nothing once an argument names something
// by itself, once an absolute path begins a new name, and after the last argument: it is a name
// of its own then, so that whoever opens the names reports it. The names come out in order.
QStringList JoinNameParts(const QStringList &Arguments);
