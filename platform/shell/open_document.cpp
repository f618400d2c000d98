#include "platform/shell/open_document.h"

#include <QDesktopServices>
#include <utility>

namespace {

TDocumentOpener &CurrentOpener()
{
    static TDocumentOpener opener;
    return opener;
}

} // namespace

bool ShellOpenDocument(const QString &FullFileName)
{
    const QUrl url = QUrl::fromLocalFile(FullFileName);
    const TDocumentOpener &opener = CurrentOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

TDocumentOpenerOverride::TDocumentOpenerOverride(TDocumentOpener Opener)
    : FPrevious(std::exchange(CurrentOpener(), std::move(Opener)))
{
}

TDocumentOpenerOverride::~TDocumentOpenerOverride() { CurrentOpener() = std::move(FPrevious); }
