/*
 * Builds a pick list from a text file, putting each usable line in at its binary-search position
 * so that the list stays sorted and free of duplicates throughout.
 */
#include "shell/dialogs/standard_events.h"

#include "core/text/text_file_decoding.h"
#include "platform/base/path_helpers.h"
#include "platform/base/string_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool LessIgnoringCase(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; }

} // namespace

QStringList ReadStandardEvents(const QString &TemplatePath)
{
    const QString path = FindFileIgnoringCase(TemplatePath, QStringLiteral("StdEvents.txt"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList events{QString()};
    for (const QString &line : SplitTextLines(DecodeTextFileBytes(file.readAll()))) {
        if (events.size() >= MaxStandardEvents)
            break;
        const QString event = Trim(line);
        if (event.isEmpty())
            continue;
        // The spelling met first wins: with "" and "Fall" held, "fall" is dropped, while "Apnoea"
        // goes in at index 1, behind the empty entry.
        const auto at = std::lower_bound(events.begin(), events.end(), event, LessIgnoringCase);
        if (at == events.end() || at->compare(event, Qt::CaseInsensitive) != 0)
            events.insert(at, event);
    }
    return events;
}
