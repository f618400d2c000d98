#pragma once

#include "platform/registry/registry_key.h"

#include <QByteArray>
#include <QString>

// One root of the registry as the text of a registry export file:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\SOFTWARE\Maker]
//   @="default value"
//   "Count"=dword:0000002a
//   "Path"="C:\\Data\\"
//   "Bytes"=hex:01,02,ff
//
// written as UTF-8 with CR LF line ends. Reading also takes LF or CR line ends, a UTF-8 or
// UTF-16LE byte-order mark, the older "REGEDIT4" header, hex(N): values of other types, long hex
// values continued with a trailing backslash, ";" comments, and the deletions [-KEY] and
// "name"=-.

struct TRegFileReadResult
{
    bool IsRegFile = true; // false: the text does not start with an export-file header
    int SkippedLines = 0;  // lines that were not understood, or that belong to another root
};

// Applies the file's sections for the root named rootName ("HKEY_CURRENT_USER") onto root. An
// empty text is an empty registry.
TRegFileReadResult ReadRegFile(const QByteArray &bytes, const QString &rootName, TRegistryKey &root);

// Every key below the root gets a section, empty keys too; the root gets one when it has values.
QByteArray WriteRegFile(const TRegistryKey &root, const QString &rootName);
