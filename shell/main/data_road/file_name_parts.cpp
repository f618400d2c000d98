/*
 * Turns raw arguments into file names, rejoining names that were split at their blanks.
 * JoinNameParts cleans each argument, tests it against the file system and carries what names
 * nothing into the next; the smaller functions are its steps and can also be used one at a time.
 */
#include "shell/main/data_road/file_name_parts.h"

#include "core/browse/file_system_facade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <climits>
#include <utility>

QString WithoutQuotesAndBlanks(QString Name)
{
    // Cut once: a name of a million quotes costs no more than one of a few.
    qsizetype first = 0;
    qsizetype end = Name.size();
    while (first < end && Name[first] == QLatin1Char('"'))
        ++first;
    // Stops at first, so a name of nothing but quotes comes out empty.
    while (end > first && Name[end - 1] == QLatin1Char('"'))
        --end;
    return QStringView(Name).sliced(first, end - first).trimmed().toString();
}

bool NameExists(const QString &Name)
{
    // The length test spares the file system names it could not hold.
    return !Name.isEmpty() && !IsLongerThanAPath(Name) &&
           (FileSystem().FileExists(Name) || FileSystem().DirectoryExists(Name));
}

bool IsLongerThanAPath(const QString &Name)
{
    // A UTF-16 element is at least one byte of the name on disk: the cheap test first.
    return Name.size() >= PATH_MAX || QFile::encodeName(Name).size() >= PATH_MAX;
}

QString TooLongANameText(const QString &Name)
{
    constexpr qsizetype shown = 60;
    return QCoreApplication::translate("TfrmMain",
                                       "Cannot open \"%1\": a name of %2 characters is longer than any file name.")
        .arg(Name.size() > shown ? Name.left(shown) + QChar(0x2026) : Name)
        .arg(Name.size());
}

void AppendNamePart(QString &Carried, const QString &Part)
{
    if (Part.isEmpty())
        return;
    if (!Carried.isEmpty())
        Carried += QLatin1Char(' ');
    Carried += Part;
}

bool BeginsAName(const QString &Name) { return QDir::isAbsolutePath(Name); }

QStringList JoinNameParts(const QStringList &Arguments)
{
    QStringList names;
    QString carried;
    const auto endCarried = [&] {
        if (!carried.isEmpty())
            names << std::exchange(carried, QString());
    };
    for (const QString &argument : Arguments) {
        const QString name = WithoutQuotesAndBlanks(argument);
        // An argument that exists by itself is never joined, even if the carried text plus this
        // one would exist too.
        if (NameExists(name)) {
            endCarried();
            names << name;
            continue;
        }
        if (BeginsAName(name))
            endCarried();
        AppendNamePart(carried, name);
        // The shortest match wins: from "/a", "b", "c" comes "/a b" if that exists, even when "/a
        // b c" does as well.
        if (NameExists(carried))
            endCarried();
    }
    endCarried();
    return names;
}
