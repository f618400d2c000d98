#include "shell/app/instance_hand_over.h"

#include "core/environment/settings_paths.h"
#include "core/text/name_list.h"
#include "platform/ipc/single_instance.h"
#include "shell/main/data_road/file_name_parts.h"

#include <QCoreApplication>
#include <QFileInfo>

THandOver HandOverToRunningInstance(const QStringList &Arguments)
{
    THandOver result;
    if (Arguments.isEmpty())
        return result;
    // The running instance has a working folder of its own: it gets whole names, absolute here.
    // What names nothing still goes, so that the running instance says so.
    QStringList names;
    for (const QString &name : JoinNameParts(Arguments))
        names << QFileInfo(name).absoluteFilePath();
    // The laboratory edition wins when both run.
    for (const QString &edition : {QStringLiteral("MUBvorel"), QString::fromLatin1(IntensiveCareEditionName)}) {
        if (!IsInstanceRunning(edition))
            continue;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (!SendFileNameToInstance(edition, names[i])) {
                result.NotHandedOver = names.mid(i);
                return result;
            }
        result.HandedOver = true;
        return result;
    }
    return result;
}

QString NotHandedOverText(const QStringList &Files)
{
    return QCoreApplication::translate("ProgramMain",
                                       "%1 is already running but did not answer, so these files were not opened:\n%2")
        .arg(EditionName, ListOfNames(Files, QStringLiteral("\n")));
}
