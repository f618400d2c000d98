/*
 * Answers a file's icon through one replaceable, process-wide source, and falls back to Qt's icon
 * provider while that source is empty.
 */
#include "platform/shell/file_icon.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <utility>

namespace {

QIcon DesktopFileIcon(const QString &FullFileName)
{
    static const QFileIconProvider provider;
    return provider.icon(QFileInfo(FullFileName));
}

TFileIconSource &CurrentSource()
{
    static TFileIconSource source;
    return source;
}

} // namespace

QIcon ExtractAssociatedIcon(const QString &FullFileName)
{
    const TFileIconSource &source = CurrentSource();
    return source ? source(FullFileName) : DesktopFileIcon(FullFileName);
}

// The previous source is kept for the destructor, so nested overrides must end in the reverse
// order of their making.
TFileIconSourceOverride::TFileIconSourceOverride(TFileIconSource Source)
    : FPrevious(std::exchange(CurrentSource(), std::move(Source)))
{
}

TFileIconSourceOverride::~TFileIconSourceOverride() { CurrentSource() = std::move(FPrevious); }
