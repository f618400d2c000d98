/*
 * Holds one program-wide set of version texts; each TrpVersionInfo copies it when created, so
 * later changes don't reach it.
 */
#include "core/environment/rp_version_info.h"

#include <QStringList>

namespace {

TVersionTexts &Texts()
{
    static TVersionTexts texts;
    return texts;
}

} // namespace

void SetProgramVersionTexts(const TVersionTexts &texts) { Texts() = texts; }

const TVersionTexts &ProgramVersionTexts() { return Texts(); }

TrpVersionInfo::TrpVersionInfo(QObject *parent) : QObject(parent), FTexts(ProgramVersionTexts()) {}

QString TrpVersionInfo::GetVersionMajorMinor() const
{
    const QStringList parts = GetFileVersion().split(u'.');
    if (parts.size() != 4)
        return {};
    return parts[0] + u'.' + parts[1];
}
