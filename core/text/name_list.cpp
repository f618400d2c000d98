/*
 * Joins names for a message and counts the surplus: 12 names give the first ten, then "and 2
 * more".
 */
#include "core/text/name_list.h"

#include <QCoreApplication>

QString ListOfNames(const QStringList &Names, const QString &Separator)
{
    if (Names.size() <= ListedNamesLimit)
        return Names.join(Separator);
    return Names.first(ListedNamesLimit).join(Separator) + Separator +
           QCoreApplication::translate("ListOfNames", "and %1 more").arg(Names.size() - ListedNamesLimit);
}
