/*
 * Puts 1-based string routines on top of QString by taking one off each index, after dealing with
 * positions out of range.
 */
#include "platform/base/string_helpers.h"

QString Copy(const QString &s, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    // An index below 1 has become 1 without shortening count: Copy("abc", -1, 2) gives "ab".
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

qsizetype Pos(const QString &sub, const QString &s, qsizetype offset)
{
    if (sub.isEmpty() || offset < 1)
        return 0;
    // The -1 of a failed search becomes 0.
    return s.indexOf(sub, offset - 1) + 1;
}

void Delete(QString &s, qsizetype index, qsizetype count)
{
    // Unlike in Copy and Insert, an index below 1 is not moved to 1: nothing is removed.
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, count);
}

void Insert(const QString &sub, QString &s, qsizetype index)
{
    if (index < 1)
        index = 1;
    if (index > s.size())
        s.append(sub);
    else
        s.insert(index - 1, sub);
}

QString Trim(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}
