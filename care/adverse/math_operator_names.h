#pragma once

#include <QString>

// The name of a word operator ("xor", "sqrt", …) in the user's language: the names are
// user-interface strings, so a translation may rename them. The parser looks names up in the
// lower-cased formula, so a translated name has to be lower case to be found.
QString TranslatedOperatorName(const char *defaultName);
