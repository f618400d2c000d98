#pragma once

class IPrinter;
class QTextDocument;

// Prints rich text onto the job Printer is printing: the document is laid out at the page width
// in the printer's resolution and drawn page by page through the printer's canvas, each laid-out
// line as runs of text in their own fonts and colours. A line that does not fit below the lines
// before it goes on to a new page. The document itself is left as it is.
void PrintTextDocument(IPrinter &Printer, const QTextDocument &Document);
