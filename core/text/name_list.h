#pragma once

#include <QString>
#include <QStringList>

// How many names a message lists before it counts the rest.
inline constexpr qsizetype ListedNamesLimit = 10;

// The names joined by Separator, at most ListedNamesLimit of them; when there are more, the
// rest is counted after the last one shown as "and N more", so that a message built from any
// number of names fits on the screen.
QString ListOfNames(const QStringList &Names, const QString &Separator);
