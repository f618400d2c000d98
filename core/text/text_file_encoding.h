#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a plain text file the program writes: Windows-1252 when every character has a
// byte there, else UTF-8 behind its byte-order mark; every line break becomes CR LF. Both read
// back unchanged through DecodeTextFileBytes.
QByteArray EncodeTextFileBytes(const QString &Text);
