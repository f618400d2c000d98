#pragma once

#include <QByteArray>

class QTextDocument;

// The document as the bytes of an RTF file, in the subset the program's comments use: fonts,
// sizes, bold, italic, underline, text colours, paragraphs and their alignment. Characters of
// Windows-1252 are written as such (escaped above 127), others as Unicode escapes. Paragraphs
// are separated by "\par", so the last one carries none.
QByteArray DocumentToRtf(const QTextDocument &Document);
