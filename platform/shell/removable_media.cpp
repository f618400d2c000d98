#include "platform/shell/removable_media.h"

#include "platform/base/path_helpers.h"

#include <QStorageInfo>
#include <algorithm>

QString FirstRemovableMediumFolder()
{
    QStringList mounted;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() &&
            (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"))))
            mounted << root;
    }
    // The order of the mount table is the order of mounting; by name it is the same every time.
    std::sort(mounted.begin(), mounted.end());
    return IncludeTrailingPathDelimiter(mounted.isEmpty() ? QStringLiteral("/media") : mounted.front());
}
