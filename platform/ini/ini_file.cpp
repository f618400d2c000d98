/*
 * Loads a profile text once into a two-level hash and answers lookups from memory. The constructor
 * gives the decoded text to Parse, which fills FSections, and the const queries afterwards only
 * look there. Names are upper-cased both when stored and when looked up, so the two sides must
 * change together.
 */
#include "platform/ini/ini_file.h"

#include "platform/base/windows1252.h"

#include <QFile>

namespace {

// Blanks as the profile routines trimmed them: spaces and tabs.
QStringView TrimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

QStringView Unquoted(QStringView value)
{
    // Without the size test a lone quote mark would match itself as both ends and be lost.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TIniFile::TIniFile(const QString &FileName) : FFileName(FileName)
{
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly))
        Parse(Windows1252ToString(file.readAll()));
}

void TIniFile::Parse(const QString &Text)
{
    QHash<QString, QString> *section = nullptr;
    const QStringView all(Text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = TrimBlanks(all.mid(start, end - start));
        start = end;
        if (start < all.size() && all[start] == u'\r')
            ++start;
        if (start < all.size() && all[start] == u'\n')
            ++start;
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            // For "[Main]" close is 5, so 4 characters from position 1 are taken; without a "]"
            // the length -1 takes the rest of the line.
            const QStringView name = TrimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            // A header seen again continues its earlier section. The pointer stays good while keys
            // are added, since only another header inserts into FSections and then replaces it.
            section = &FSections[name.toString().toUpper()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines before the first header, lines without "=" and lines with nothing before it.
        if (section == nullptr || equals <= 0)
            continue;
        const QString key = TrimBlanks(line.left(equals)).toString().toUpper();
        if (!section->contains(key))
            section->insert(key, Unquoted(TrimBlanks(line.mid(equals + 1))).toString());
    }
}

QString TIniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const
{
    const auto section = FSections.constFind(Section.toUpper());
    if (section == FSections.constEnd())
        return Default;
    const auto value = section->constFind(Key.toUpper());
    // A key that is present with an empty value gives the empty string, not Default.
    return value == section->constEnd() ? Default : *value;
}

bool TIniFile::SectionExists(const QString &Section) const { return FSections.contains(Section.toUpper()); }

bool TIniFile::ValueExists(const QString &Section, const QString &Key) const
{
    const auto section = FSections.constFind(Section.toUpper());
    return section != FSections.constEnd() && section->contains(Key.toUpper());
}
