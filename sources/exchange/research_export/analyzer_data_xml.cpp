/*
 * Turns the columns and events of an already read patient file into nested XML, sent to the writer
 * in document order. WriteAnalyzerData walks the columns and hands the points of each filled one
 * to WriteValues, then gives both event series to WriteEvents, which merges them by time. Each
 * function closes the level it opened, so its caller goes on at the level it left.
 */
#include "sources/exchange/research_export/analyzer_data_xml.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie_object.h"
#include "core/text/simple_xml_writer.h"
#include "core/text/xml_convert.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Columns lie in consecutive blocks of four per catheter: columns 0 to 3 use place 0, and column 5
// uses place 5 / 4 = 1.
constexpr int kColumnsPerCatheter = 4;

// Empty text stands for a result without a remark; WriteValues then leaves the "Note" element out.
QString NoteOf(TAnalyseResult Result)
{
    switch (Result) {
    case arUnderDetectionLimit:
        return QStringLiteral("Under detection limit");
    case arOverLinearityInterval:
        return QStringLiteral("Above linearity interval");
    default:
        return {};
    }
}

// The fields of all points follow one another directly under "Values" without an element around
// each point, so every "Time" marks the start of the next one.
void WriteValues(TSimpleXmlWriterAbstract &Writer, const TPointList &Points)
{
    const QString values = QStringLiteral("Values");
    Writer.AppendChild(values);
    for (const auto &point : Points) {
        Writer.AppendChildAndText(QStringLiteral("Time"), TXmlConvert::DateTimeToXmlString(point->XValue));
        Writer.AppendChildAndText(QStringLiteral("Value"), TXmlConvert::FloatToXmlString(point->YValue));
        // A point of another type has only its time and value written; the sample details exist
        // only in this class.
        const auto *sample = dynamic_cast<const TQyv600DataPoint *>(point.get());
        if (!sample)
            continue;
        Writer.AppendChildAndText(QStringLiteral("ID"), sample->GetID());
        Writer.AppendChildAndText(QStringLiteral("OriginalTimeStamp"),
                                  TXmlConvert::DateTimeToXmlString(sample->OriginalTimeStamp));
        Writer.AppendChildAndText(QStringLiteral("UserVialNo"), sample->GetUserVialNo());
        const QString note = NoteOf(sample->AnalyseResult);
        if (!note.isEmpty())
            Writer.AppendChildAndText(QStringLiteral("Note"), note);
    }
    Writer.CloseLevel(values);
}

void WriteEvents(TSimpleXmlWriterAbstract &Writer, std::initializer_list<const TEventSerie *> Series)
{
    // Borrowed pointers: the data sets keep the points, and sorting here leaves the order within
    // each series as it was.
    std::vector<const TXYPoint *> points;
    for (const TEventSerie *serie : Series)
        if (serie)
            for (const auto &point : serie->GetDataSet()->GetPoints())
                points.push_back(point.get());
    // Those of the patient file first where two share a time.
    std::stable_sort(points.begin(), points.end(),
                     [](const TXYPoint *a, const TXYPoint *b) { return a->XValue < b->XValue; });
    const QString events = QStringLiteral("Events");
    Writer.AppendChild(events);
    for (const TXYPoint *point : points) {
        Writer.AppendChildAndText(QStringLiteral("Time"), TXmlConvert::DateTimeToXmlString(point->XValue));
        const auto *event = dynamic_cast<const TEventPoint *>(point);
        // A point that is no event point still gets an "Event" element, with empty text, so that
        // each "Time" keeps its partner.
        Writer.AppendChildAndText(QStringLiteral("Event"), event ? event->GetText() : QString());
    }
    Writer.CloseLevel(events);
}

} // namespace

void WriteAnalyzerData(TSimpleXmlWriterAbstract &Writer, const TReadQyv600QyxFiles &Reader,
                       const TEventSerie *StoredEvents)
{
    const QString mdData = QStringLiteral("MDData");
    Writer.AppendChild(mdData);
    for (int column = 0; column < Reader.ColumnNames.size(); ++column) {
        const TSerieObject *serie = Reader.GetSerieNo(column);
        // A skipped column still counts in the index, which keeps names, places and units matched
        // to the later columns.
        if (!serie || serie->GetDataSet()->GetPoints().empty())
            continue;
        const QString substance = QStringLiteral("Substance");
        Writer.AppendChild(substance);
        Writer.AppendChildAndText(QStringLiteral("SubstanceName"), Reader.ColumnNames.at(column));
        Writer.AppendChildAndText(QStringLiteral("Location"), Reader.PlaceNames.value(column / kColumnsPerCatheter));
        Writer.AppendChildAndText(QStringLiteral("Unit"), Reader.UnitNames.value(column));
        WriteValues(Writer, serie->GetDataSet()->GetPoints());
        Writer.CloseLevel(substance);
    }
    WriteEvents(Writer, {Reader.GetEvents(), StoredEvents});
    Writer.CloseLevel(mdData);
}
