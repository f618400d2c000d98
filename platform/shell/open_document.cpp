#include "platform/shell/open_document.h"

#include <QDesktopServices>
#include <utility>

namespace {

TDocumentOpener &CurrentOpener()
{
    static TDocumentOpener opener;
    return opener;
}

bool OpenThroughOpener(const QUrl &Url)
{
    const TDocumentOpener &opener = CurrentOpener();
    return opener ? opener(Url) : QDesktopServices::openUrl(Url);
}

} // namespace

bool ShellOpenDocument(const QString &FullFileName) { return OpenThroughOpener(QUrl::fromLocalFile(FullFileName)); }

bool ShellOpenHelp(const QUrl &Url) { return OpenThroughOpener(Url); }

QUrl HelpPageUrl(const QString &FullFileName, const QString &Fragment)
{
    QUrl url = QUrl::fromLocalFile(FullFileName);
    if (!Fragment.isEmpty())
        url.setFragment(Fragment);
    return url;
}

TDocumentOpenerOverride::TDocumentOpenerOverride(TDocumentOpener Opener)
    : FPrevious(std::exchange(CurrentOpener(), std::move(Opener)))
{
}

TDocumentOpenerOverride::~TDocumentOpenerOverride() { CurrentOpener() = std::move(FPrevious); }
