#pragma once

#include <QString>

// Scanning of formula texts for the parser. Positions count from 0.

// Whether name occurs at position in the lower-cased text. Names are compared as they stand, so
// a name with an upper-case letter never matches.
bool NameAt(const QString &text, qsizetype position, const QString &name);
// Whether the "(" that text begins with closes at its last character.
bool OuterBracketsEnclose(const QString &text);
