#pragma once

#include <QString>
#include <QStringList>

class TfrmMain;

// The import of an analyzer's diskette: its patient folders copied into the data folder. The
// diskette is whatever folder the user names (a mounted medium, or a copy of one).

// The folder the files go into: the analyzer database's folder while that branch is on and the
// folder exists; else the folder of the first added branch that exists; else the home data
// folder, which then becomes a branch of the data browser.
QString Qyv600ImportTarget(TfrmMain &Main);

struct TQyv600ImportSources
{
    QStringList Sources;
    // Where they go: the target, or a folder below it named by the diskette's COPY.INI.
    QString Target;
};

// Every folder below Root whose name holds "$", each whole; when there is none, what
// "Data/Copy/" holds, as "DATA/COPY.INI" says (letter case aside). Nothing when neither.
TQyv600ImportSources CollectQyv600Sources(const QString &Root, const QString &Target);

// The last folder name of a path that an analyzer wrote ("C:\QYV\P1"; "\" and "/" both
// separate); empty for a name that would leave the folder it is put in ("", ".", "..").
QString LastFolderNameOfAnalyzerPath(const QString &Path);

// "Import QYV600 Data": asks for the diskette's folder and for the go-ahead, copies and tells.
void ImportQyv600Data(TfrmMain &Main);
