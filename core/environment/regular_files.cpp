#include "core/environment/regular_files.h"

#include "platform/base/exception.h"

#include <QCoreApplication>
#include <QFileInfo>

bool IsSpecialFile(const QString &Name)
{
    const QFileInfo info(Name);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString NotAFileText(const QString &Name)
{
    return QCoreApplication::translate("RegularFiles", "Cannot open \"%1\": it is not a file.").arg(Name);
}

void RequireRegularFile(const QString &Name)
{
    if (!QFileInfo(Name).isFile())
        throw EInOutError(NotAFileText(Name));
}
