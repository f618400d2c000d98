#include "platform/user_folders/user_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// path cleaned, or empty when it is relative or the file-system root.
QString Usable(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    const QString cleaned = QDir::cleanPath(path);
    return cleaned == QDir::rootPath() ? QString() : cleaned;
}

QString AccountHomeFolder()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return QString();
    return Usable(QFile::decodeName(found->pw_dir));
}

std::optional<QStandardPaths::StandardLocation> LocationOf(int csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL:
        return QStandardPaths::DocumentsLocation;
    case CSIDL_APPDATA:
        return QStandardPaths::GenericDataLocation;
    default:
        return std::nullopt;
    }
}

} // namespace

QString UserHomeFolder()
{
    const QString home = Usable(qEnvironmentVariable("HOME"));
    return home.isEmpty() ? AccountHomeFolder() : home;
}

QString SpecialFolderPath(int csidl)
{
    const auto location = LocationOf(csidl);
    if (!location)
        return QString();
    // Qt derives its defaults from $HOME; without a usable one they would lie under the
    // file-system root, so the account's home folder stands in for them.
    QString path;
    if (!Usable(qEnvironmentVariable("HOME")).isEmpty())
        path = Usable(QStandardPaths::writableLocation(*location));
    return path.isEmpty() ? UserHomeFolder() : path;
}
