#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files that instruments and users write: UTF-8 when they begin with the UTF-8 byte-order
// mark (which is dropped) or when all their bytes are valid UTF-8, else Windows-1252 throughout.
// The program's own 8-bit files are Windows-1252 and do not come here.
QString DecodeTextFileBytes(const QByteArray &Bytes);

// The lines of Text: a line ends at CR LF, LF or CR; a break at the very end opens no further line.
QStringList SplitTextLines(const QString &Text);
