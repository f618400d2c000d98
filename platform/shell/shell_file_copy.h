#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The desktop's copy of files and folders into a folder, as the user meets it: a progress window
// owned by Owner with a Cancel button, and a question before a file is replaced (Yes, Yes to
// all, No, Cancel) through the UI services. Each file is written through a temporary file that
// is renamed into place, so a failure never leaves half a file where a good one was; a file
// keeps its permissions. A folder is copied with everything under it (links are not followed).

enum class TShellCopyOutcome : uint8_t { Done, Aborted, Failed };

struct TShellCopyResult
{
    TShellCopyOutcome Outcome = TShellCopyOutcome::Done;
    // What went wrong, for Failed.
    QString Error;
};

// Copies every source (a file or a folder) into DestinationFolder under its own name; it stops
// at the first failure or at Cancel.
TShellCopyResult ShellCopyInto(const QStringList &Sources, const QString &DestinationFolder,
                               const QString &ProgressTitle, QWidget *Owner);
