#pragma once

class TCareEventOccurrences;
class TSimpleXmlWriterAbstract;
class TXmlDocument;

// Writes the occurrences of one categorization as one care block: an element named by the
// categorization's export name holding "Categorization" and one "Entry" per occurrence, "Time"
// first when WithTime, then each set's selection under the set's export name. With
// DefinitionDocument, "Categorization" holds the categorization's XML definition (built in that
// document) instead of its name. An empty list writes nothing.
void WriteCareBlock(TSimpleXmlWriterAbstract &Writer, const TCareEventOccurrences &Occurrences, bool WithTime,
                    TXmlDocument *DefinitionDocument);
