#include "shell/app/instance_hand_over.h"

#include "core/environment/settings_paths.h"
#include "platform/ipc/single_instance.h"

#include <QCoreApplication>

THandOver HandOverToRunningInstance(const QStringList &Arguments)
{
    THandOver result;
    if (Arguments.isEmpty())
        return result;
    // The laboratory edition wins when both run.
    for (const QString &edition : {QStringLiteral("MUBvorel"), QString::fromLatin1(IntensiveCareEditionName)}) {
        if (!IsInstanceRunning(edition))
            continue;
        for (qsizetype i = 0; i < Arguments.size(); ++i)
            if (!SendFileNameToInstance(edition, Arguments[i])) {
                result.NotHandedOver = Arguments.mid(i);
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
        .arg(EditionName, Files.join(QLatin1Char('\n')));
}
