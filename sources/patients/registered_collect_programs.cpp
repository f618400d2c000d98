/*
 * Lists collect programs by walking the subkeys of one machine-wide registry key, testing each
 * before reading it. A subkey that fails a test is passed over, so one bad entry does not hide the
 * others.
 */
#include "sources/patients/registered_collect_programs.h"

#include "platform/registry/registry.h"

#include <QFileInfo>

namespace {

const QString kExternalCollectKey =
    QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0");

} // namespace

std::vector<TRegisteredCollectProgram> RegisteredCollectPrograms()
{
    std::vector<TRegisteredCollectProgram> programs;
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(kExternalCollectKey))
        return programs;
    // The names are taken before the loop because the same registry object is then reopened on
    // each subkey.
    const QStringList subkeys = registry.GetKeyNames();
    for (const QString &subkey : subkeys) {
        if (!registry.OpenKeyReadOnly(kExternalCollectKey + QLatin1Char('\\') + subkey))
            continue;
        // A value of another kind names nothing (and reading it as text would raise).
        const auto isText = [&](const QString &name) {
            const TRegDataType type = registry.GetDataType(name);
            return type == rdString || type == rdExpandString;
        };
        if (!isText(QStringLiteral("Name")) || !isText(QString()))
            continue;
        const QString fileName = registry.ReadString(QString());
        // A directory or a file since removed fails here, so its entry is left out.
        if (QFileInfo(fileName).isFile())
            programs.push_back({registry.ReadString(QStringLiteral("Name")), fileName});
    }
    return programs;
}
