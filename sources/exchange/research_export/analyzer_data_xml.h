#pragma once

class TEventSerie;
class TReadQyv600QyxFiles;
class TSimpleXmlWriterAbstract;

// Writes "MDData": a "Substance" for every column of the read patient file that has points
// (name, catheter place, unit and the values with the sample details), then "Events", also
// when there are none: the events of the patient file and the patient's stored events (may be
// nullptr), in time order. The values are written as the reader delivers them, without unit
// conversion.
void WriteAnalyzerData(TSimpleXmlWriterAbstract &Writer, const TReadQyv600QyxFiles &Reader,
                       const TEventSerie *StoredEvents);
