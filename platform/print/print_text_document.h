#pragma once

#include "platform/base/trect.h"

#include <cstdint>

class IPrinter;
class QTextDocument;

// A place in a laid-out document: the line Line of the block Block, both from 0.
struct TTextDocumentPlace
{
    int Block = 0;
    int Line = 0;
    bool operator==(const TTextDocumentPlace &) const = default;
};

// Where printing a part of a document stopped: the first line not drawn (when not Finished) and
// the y below the last line drawn.
struct TTextDocumentStop
{
    TTextDocumentPlace Place;
    int32_t Y = 0;
    bool Finished = false;
};

// Prints rich text onto the page the printer is printing: the document is laid out at the width
// of Area in the printer's resolution and its lines from From on are drawn from Area's top down,
// each as runs of text in their own fonts and colours, while they fit above Area's bottom. On a
// page just begun (FreshPage) the first line is drawn even when it does not fit, so that no line
// can hold printing up for ever. The document itself is left as it is.
TTextDocumentStop PrintTextDocument(IPrinter &Printer, const QTextDocument &Document, const TRect &Area,
                                    TTextDocumentPlace From, bool FreshPage);
// The whole document over the whole page, going on to new pages as it needs.
void PrintTextDocument(IPrinter &Printer, const QTextDocument &Document);
