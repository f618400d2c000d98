#pragma once

#include <QString>
#include <vector>

// A collect program registered on the machine: its display name and its program file.
struct TRegisteredCollectProgram
{
    QString Name;
    QString FileName;
};

// The machine's registered collect programs in the registry's order: each subkey of the
// collect-program key that opens, holds a text "Name" and a text default value, and whose default
// value names an existing file. Reads only; a missing key gives none.
std::vector<TRegisteredCollectProgram> RegisteredCollectPrograms();
