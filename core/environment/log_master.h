#pragma once

#include <QString>

// The debug log: lines appended to a file as UTF-16 (little-endian) with CR LF. It starts
// disabled and the program never enables it; a disabled log writes no file. Every line also goes
// to the "vorel.core" logging category as a warning, file or no file.
class TLogMaster
{
public:
    // "Debug.txt" beside the program.
    TLogMaster();
    explicit TLogMaster(QString fileName);

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const QString &GetFileName() const { return FFileName; }

    // Appends one line; a failing write is ignored, a debug log never stops the program.
    void Log(const QString &line) const;

private:
    QString FFileName;
    bool FEnabled = false;
};

// A file as log lines name it: its own name, without the folders, which are patients' names
// where patient data lies.
QString LoggedFileName(const QString &FullFileName);

// The program's own debug log, made on first use ("Debug.txt" beside the program, disabled);
// failures that must not stop the program, but must not vanish either, are reported here.
TLogMaster &ProgramLog();
