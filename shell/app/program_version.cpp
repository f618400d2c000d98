#include "shell/app/program_version.h"

#include "core/environment/rp_version_info.h"
#include "core/environment/settings_paths.h"
#include "vorel_version.h"

void InstallProgramVersionTexts()
{
    TVersionTexts texts;
    texts[vtFileVersion] = QString::fromLatin1(VorelFileVersion);
    texts[vtProductVersion] = QString::fromLatin1(VorelFileVersion);
    texts[vtProductName] = QString::fromLatin1(IntensiveCareEditionName);
    texts[vtOriginalFileName] = QStringLiteral("juxvorel");
    SetProgramVersionTexts(texts);
}
