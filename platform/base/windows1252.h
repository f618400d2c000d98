#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The 8-bit code page of the program's files. Both directions use our own table so the result
// never depends on the codecs of the machine; a character without a code becomes "?".
QString Windows1252ToString(const QByteArray &bytes);
QString Windows1252ToString(const char *bytes, qsizetype count);
QByteArray StringToWindows1252(const QString &text);
// The characters of text that the code page has no code for, each once, in the order met (a
// surrogate pair counts as one character).
QStringList CharactersWithoutWindows1252Code(const QString &text);
// UTF-8 text, or Windows-1252 when the bytes are no valid UTF-8 (texts of older peers).
QString Utf8OrWindows1252ToString(const QByteArray &bytes);
