/*
 * Keeps a file stamp per pair of topic and name, replaced only when IsNew answers true, so repeats
 * stay quiet.
 */
#include "core/environment/once_per_file_change.h"

bool TOncePerFileChange::IsNew(const QString &Name, const QString &Topic)
{
    const QString key = Topic + QLatin1Char('\n') + Name;
    const TFileChangeStamp now = TFileChangeStamp::Of(Name);
    const auto said = FSaid.constFind(key);
    if (said != FSaid.cend() && said->LooksUnchangedAt(now))
        return false;
    FSaid.insert(key, now);
    return true;
}
