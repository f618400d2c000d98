#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

// Opens a document with the desktop's default handler for its type; false when the desktop has
// no handler or could not start it. Goes through the installed opener, so that tests never
// start another program.
bool ShellOpenDocument(const QString &FullFileName);

// Why the desktop could not open something: its opener (xdg-open) is missing, no program for
// that kind of document is installed, the thing to open does not exist, or the program failed.
enum TOpenFailure : uint8_t { ofNoOpener, ofNoHandler, ofNotFound, ofFailed };
using TOpenFailed = std::function<void(TOpenFailure Failure)>;

// Opens Url (a help page's URL keeps its fragment) through xdg-open and hears its answer: Failed, when given, is called with the reason
// when the opening fails, at once or, since the opener answers later, from the event loop (an
// answer after the first seconds is the opened program's own and counts as none). An installed
// opener decides instead, at once; its false counts as ofFailed.
void ShellOpenUrl(const QUrl &Url, TOpenFailed Failed);

// Why, in words for the user, with what to install: a sentence of its own, shown below the line
// that says what could not be opened. Handler names the kind of program that
// opens such things, for example "a web browser (such as firefox-esr or chromium)".
QString OpenFailureReason(TOpenFailure Failure, const QString &Handler);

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
