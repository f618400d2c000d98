#pragma once

#include <QByteArray>

class QTextDocument;

// What the reader made of the bytes.
enum class TRtfReading {
    NotRtf,  // no "{\rtf" head: the document is left empty for the caller to read the bytes as text
    Damaged, // RTF cut short or malformed: the document holds what could be read
    Whole,   // RTF read to its end
};

// Replaces the document's content by the RTF in Bytes: text, fonts, sizes, bold, italic,
// underline, colours, paragraphs with their alignment and indents, and bulleted and numbered
// lists (a Windows rich edit's and other word processors' lists alike). Of an object only its
// result shows; pictures, style sheets and whatever else the subset lacks are skipped. Never
// throws; any input ends in bounded time and memory.
TRtfReading RtfToDocument(const QByteArray &Bytes, QTextDocument &Document);
