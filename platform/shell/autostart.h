#pragma once

#include <QString>

// The desktop's autostart entries ($XDG_CONFIG_HOME/autostart/*.desktop), the counterpart of the
// Run and RunOnce keys: a program is registered for autostart when some entry starts it; a
// one-shot entry starts it once at the next login and is deleted by the program it started.

// The folder of the user's autostart entries, with a trailing "/".
QString AutostartFolder();
// The one-shot entry of a program, named after it ("<Name>-RunOnce.desktop").
QString RunOnceEntryFileName(const QString &Name);

// The file name of the first entry of the autostart folder, other than the one-shot entry
// OneShotFileName, that starts ProgramFile (a full path): its "Exec" names that path as the
// command. Empty when there is none.
QString AutostartEntryStarting(const QString &ProgramFile, const QString &OneShotFileName);
bool IsRegisteredForAutostart(const QString &ProgramFile, const QString &OneShotFileName);
// Writes the entry FileName of the autostart folder that starts ProgramFile, whose full name is
// quoted. A folder that cannot be written gives one log line and false.
bool WriteAutostartEntry(const QString &FileName, const QString &Name, const QString &ProgramFile);
// Deletes the entry when it is there; one that cannot be deleted gives one log line and false.
bool RemoveAutostartEntry(const QString &FileName);

// The command of a desktop entry's "Exec" value: its first word, quotes and escapes resolved.
QString ExecCommandOf(const QString &Exec);
// ProgramFile quoted as a desktop entry's "Exec" command.
QString QuotedExecCommand(const QString &ProgramFile);
