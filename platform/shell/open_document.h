#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a document with the desktop's default handler for its type (QDesktopServices); false
// when the desktop has no handler or could not start it. Goes through the installed opener, so
// that tests never start another program.
bool ShellOpenDocument(const QString &FullFileName);

// Opens a page of the help: Url is a file's URL, its fragment naming the place on the page.
// Goes through the same installed opener as documents do.
bool ShellOpenHelp(const QUrl &Url);

// The URL of a file at the place Fragment names (none when empty); a "#" in the file name stays
// part of the name.
QUrl HelpPageUrl(const QString &FullFileName, const QString &Fragment);

using TDocumentOpener = std::function<bool(const QUrl &Url)>;

// Installs an opener for as long as the object lives (tests), then restores the previous one.
class TDocumentOpenerOverride
{
public:
    explicit TDocumentOpenerOverride(TDocumentOpener Opener);
    ~TDocumentOpenerOverride();
    TDocumentOpenerOverride(const TDocumentOpenerOverride &) = delete;
    TDocumentOpenerOverride &operator=(const TDocumentOpenerOverride &) = delete;

private:
    TDocumentOpener FPrevious;
};
