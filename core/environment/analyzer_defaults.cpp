/*
 * Both defaults go through one helper that asks for the home folder at each call, so the empty
 * result is decided in one place.
 */
#include "core/environment/analyzer_defaults.h"

#include "platform/user_folders/user_folders.h"

namespace {

QString InHome(const QString &relative)
{
    const QString home = UserHomeFolder();
    return home.isEmpty() ? QString() : home + QLatin1Char('/') + relative;
}

} // namespace

QString DefaultGoxDataPath() { return InHome(QStringLiteral("GOX/DATA/")); }

QString DefaultGoxDataIniFullFileName() { return InHome(QStringLiteral("GOX/GOXDATA.INI")); }
