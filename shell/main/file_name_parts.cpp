/*
 * Cleans names that arrive as arguments and rejoins those split at their blanks, testing each
 * candidate against the file system.
 */
#include "shell/main/file_name_parts.h"

#include "core/browse/file_system_facade.h"

#include <utility>

QString WithoutQuotesAndBlanks(QString Name)
{
    while (Name.startsWith(QLatin1Char('"')))
        Name.remove(0, 1);
    while (Name.endsWith(QLatin1Char('"')))
        Name.chop(1);
    return Name.trimmed();
}

bool NameExists(const QString &Name)
{
    return !Name.isEmpty() && (FileSystem().FileExists(Name) || FileSystem().DirectoryExists(Name));
}

TJoinedNames JoinNameParts(const QStringList &Arguments)
{
    TJoinedNames joined;
    for (const QString &argument : Arguments) {
        const QString name = WithoutQuotesAndBlanks(argument);
        if (NameExists(name)) {
            joined.Leftover.clear();
            joined.Names << name;
            continue;
        }
        // With "My" and "Plot.vrl", where only "My Plot.vrl" exists, the first pass carries "My"
        // and the second finds the joined name; trimming removes the blank before a first part.
        joined.Leftover = (joined.Leftover + QLatin1Char(' ') + name).trimmed();
        if (NameExists(joined.Leftover))
            joined.Names << std::exchange(joined.Leftover, QString());
    }
    return joined;
}
