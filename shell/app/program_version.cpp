/*
 * Stores the build's version in the program-wide version texts and fills captions with the short
 * form of the version.
 */
#include "shell/app/program_version.h"

#include "core/environment/rp_version_info.h"
#include "core/environment/settings_paths.h"
#include "vorel_version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

void InstallProgramVersionTexts()
{
    TVersionTexts texts;
    texts[vtFileVersion] = QString::fromLatin1(VorelFileVersion);
    texts[vtProductVersion] = QString::fromLatin1(VorelFileVersion);
    texts[vtProductName] = QString::fromLatin1(IntensiveCareEditionName);
    texts[vtOriginalFileName] = QStringLiteral("juxvorel");
    SetProgramVersionTexts(texts);
}

QString ProgramVersionCaption(const QString &Text)
{
    const TrpVersionInfo version;
    // Without a %2 the date is left out, since Qt warns about an argument that has no place in the
    // text.
    if (!Text.contains(QStringLiteral("%2")))
        return Text.arg(version.GetVersionMajorMinor());
    // This is the file's modification time, so replacing the program file can change it.
    const QString date = QLocale().toString(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date(),
                                            QLocale::ShortFormat);
    return Text.arg(version.GetVersionMajorMinor(), date);
}
