#pragma once

#include <QHash>
#include <QString>

// A read-only profile file ("[Section]" lines and "Key=Value" lines) as the original platform read
// them: sections and keys are found without regard to letter case, the first of two equal keys
// in a section wins, a value is the text after the first "=" with surrounding blanks trimmed and
// one pair of enclosing quotes ("…" or '…') removed; nothing is unescaped. The file is read once,
// as Windows-1252, when the object is made; lines may end with CR LF, LF or CR. A missing or
// unreadable file reads as empty.
class TIniFile
{
public:
    explicit TIniFile(const QString &FileName);

    const QString &FileName() const { return FFileName; }
    // The value of Key in Section, or Default when the file, section or key is missing.
    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Key) const;

private:
    void Parse(const QString &Text);

    QString FFileName;
    // Upper-cased section name -> upper-cased key -> value.
    QHash<QString, QHash<QString, QString>> FSections;
};
