/*
 * Reads the registered collect programs from the registry, matches them to a monitor and builds
 * the path of a program's recording. Nothing is cached: each lookup reads the registry again, so a
 * changed registration takes effect at the next call.
 */
#include "sources/patients/collect_program_registrations.h"

#include "core/model/connection.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CollectProgramsKey =
    QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0");
const QString DefaultSaveFileName = QStringLiteral("ExtD");

// A value of another kind names nothing (and reading it as text would raise).
bool IsTextValue(const TRegistry &Registry, const QString &Name)
{
    const TRegDataType type = Registry.GetDataType(Name);
    return type == rdString || type == rdExpandString;
}

} // namespace

std::vector<TCollectProgramRegistration> ReadCollectProgramRegistrations()
{
    std::vector<TCollectProgramRegistration> registrations;
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(CollectProgramsKey))
        return registrations;
    // The names are fetched before the loop because each pass reopens the same registry object on
    // a subkey.
    const QStringList programs = registry.GetKeyNames();
    for (const QString &program : programs) {
        if (!registry.OpenKeyReadOnly(CollectProgramsKey + QLatin1Char('\\') + program))
            continue;
        // The empty name stands for the key's default value.
        if (!IsTextValue(registry, QStringLiteral("Name")) || !IsTextValue(registry, QString()))
            continue;
        TCollectProgramRegistration registration;
        registration.Name = registry.ReadString(QStringLiteral("Name"));
        registration.ProgramFile = registry.ReadString(QString());
        // An empty path or a folder fails this test as well.
        if (!QFileInfo(registration.ProgramFile).isFile())
            continue;
        registration.SaveFileName = IsTextValue(registry, QStringLiteral("SaveFileName"))
                                        ? registry.ReadString(QStringLiteral("SaveFileName"))
                                        : DefaultSaveFileName;
        registrations.push_back(std::move(registration));
    }
    return registrations;
}

void FindExternalCollectProgram(const TConnection &Connection, QString &SaveFileName, QString &ProgramFile)
{
    SaveFileName.clear();
    ProgramFile.clear();
    // The loop runs on after a match, so later registrations override earlier ones: if the second
    // and fourth both carry the monitor ID, the fourth supplies both results.
    for (const TCollectProgramRegistration &registration : ReadCollectProgramRegistrations())
        if (registration.Name == Connection.GetMonitorID()) {
            ProgramFile = registration.ProgramFile;
            SaveFileName = registration.SaveFileName;
        }
}

QString CollectProgramRecordingFile(const QString &PatientFolder, const QString &SaveFileName)
{
    // Folder "/data/p7" and name "ExtD" give "/data/p7/ExtD.vrl"; whether the file exists is not
    // checked.
    return QDir(PatientFolder).filePath(SaveFileName + QStringLiteral(".vrl"));
}
