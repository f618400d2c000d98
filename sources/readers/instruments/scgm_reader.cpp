/*
 * Browses and reads a sectioned text file in which bracketed marker lines open the sections.
 * DoBrowse walks the file for a file item or a reference group and adds the sons that belong to
 * it, with BrowseReferenceBlocks taking over inside the reference section. Both share one line
 * cursor and a pending marker, through which a marker met early gets back to the main loop.
 * DoGetData reads the file again, and a Read method builds a series from the item's section or
 * DisplaySection hands out its text. Browsing and reading must agree on the header lines of a
 * section.
 */
#include "sources/readers/instruments/scgm_reader.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "sources/readers/instruments/instrument_text_file.h"
#include "sources/readers/instruments/scgm_items.h"

#include <QFileInfo>
#include <utility>
#include <vector>

namespace {

const QString kScgmIdentifier = QStringLiteral("SCGM");
// DoBrowse looks for these markers anywhere in a line, whereas IsMarkerLine wants the bracket as
// the first character.
const QString kReferences = QStringLiteral("[REFERENCES]");
const QString kEvent = QStringLiteral("[EVENT]");
const QString kData = QStringLiteral("[DATA]");
const QString kHead = QStringLiteral("[HEAD]");
const QString kAnamnese = QStringLiteral("[ANAMNESE]");
const QString kType = QStringLiteral("TYPE=");
const QString kCapillaryGlucose = QStringLiteral("GlucDaruzodKomoCapil");
// The glucose readings and the reference values carry the same parameter ID.
const QString kGlucoseID = QStringLiteral("Qyv600Substance1");
const QString kMgPerDl = QStringLiteral("mg/dl");

// The monitor writes its numbers with "." whatever the machine's locale.
const FormatSettings &DotSettings()
{
    static const FormatSettings settings;
    return settings;
}

bool IsEmptyLine(const QString &Line) { return Line.trimmed().isEmpty(); }

// A line that opens a section (or some other bracketed part of the file).
bool IsMarkerLine(const QString &Line) { return Line.startsWith(QLatin1Char('[')) && Line.contains(QLatin1Char(']')); }

// The next line of the section being read. A marker line ends the section: it gives an empty line
// and is kept in NextMarker, so that the main loop acts on it instead of losing the section.
QString ReadSectionLine(TTextLineCursor &Lines, QString &NextMarker)
{
    // While a marker is pending nothing is read, so callers can ask for several lines in a row
    // without running into the next section.
    if (!NextMarker.isEmpty())
        return {};
    QString line = Lines.Read();
    if (IsMarkerLine(line)) {
        NextMarker = line;
        return {};
    }
    return line;
}

// The data lines of a section: up to an empty line, a marker line or the end.
template <typename F>
void ForEachDataLine(TTextLineCursor &Lines, F &&Handle)
{
    // The line that ends the section is used up, even a marker. That suits the Read methods, which
    // take one section from a cursor of their own.
    while (!Lines.Eof()) {
        const QString line = Lines.Read();
        if (IsEmptyLine(line) || IsMarkerLine(line))
            return;
        Handle(line);
    }
}

bool TryParseSCGMDateTime(QStringView Text, TDateTime &Value)
{
    // In "05.03.2004 14:07:30" the dots are at 2 and 5, the blank at 10 and the colons at 13 and
    // 16. Each search starts behind the previous hit and passes a -1 on, so testing colon1 covers
    // all four separators before it.
    Text = Text.trimmed();
    const qsizetype dot1 = Text.indexOf(QLatin1Char('.'));
    const qsizetype dot2 = dot1 < 0 ? -1 : Text.indexOf(QLatin1Char('.'), dot1 + 1);
    const qsizetype blank = dot2 < 0 ? -1 : Text.indexOf(QLatin1Char(' '), dot2 + 1);
    const qsizetype colon1 = blank < 0 ? -1 : Text.indexOf(QLatin1Char(':'), blank + 1);
    if (colon1 < 0)
        return false;
    const qsizetype colon2 = Text.indexOf(QLatin1Char(':'), colon1 + 1);
    // Seconds are optional: without a second colon the minutes run to the end of the text and
    // second stays 0.
    const qsizetype minuteEnd = colon2 < 0 ? Text.size() : colon2;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!TryParseDecimalDigits(Text.first(dot1), day) ||
        !TryParseDecimalDigits(Text.sliced(dot1 + 1, dot2 - dot1 - 1), month) ||
        !TryParseDecimalDigits(Text.sliced(dot2 + 1, blank - dot2 - 1), year) ||
        !TryParseDecimalDigits(Text.sliced(blank + 1, colon1 - blank - 1), hour) ||
        !TryParseDecimalDigits(Text.sliced(colon1 + 1, minuteEnd - colon1 - 1), minute) ||
        (colon2 >= 0 && !TryParseDecimalDigits(Text.sliced(colon2 + 1), second)))
        return false;
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time))
        return false;
    // Value is written only here, so a failed parse leaves the caller's variable as it was.
    Value = date + time;
    return true;
}

// Ordinal number and time from the first two fields of a data line.
bool ParseOrdinalAndTime(const QStringList &Fields, int &Ordinal, TDateTime &Time)
{
    return Fields.size() >= 2 && TryParseDecimalDigits(QStringView(Fields[0]).trimmed(), Ordinal) &&
           TryParseSCGMDateTime(Fields[1], Time);
}

// An event has no measured value, so its point gets the value 1. The text is stored only if Serie
// creates TEventPoint objects, as the code expects of a TEventSerie.
void AddEvent(std::vector<std::unique_ptr<TXYPoint>> &Points, const TSerieObject &Serie, TDateTime Time, int Ordinal,
              const QString &Text)
{
    std::unique_ptr<TXYPoint> point = Serie.CreateNewPoint(Time, 1, Ordinal);
    if (auto *event = dynamic_cast<TEventPoint *>(point.get()))
        event->SetText(Text);
    Points.push_back(std::move(point));
}

void AddValue(std::vector<std::unique_ptr<TXYPoint>> &Points, const TSerieObject &Serie, TDateTime Time, int Ordinal,
              double Value)
{
    Points.push_back(Serie.CreateNewPoint(Time, Value, Ordinal));
}

// Sons are given no path or file name here, yet DoGetData opens the file through them, so they
// depend on Assign for both. It runs first, so that the identifier and caption set after it stand.
template <typename T>
T *AddSon(TDiscBrowseItem *Father, TBrowseItemList &ResultList, const QString &Caption)
{
    T *son = ResultList.Create<T>(Father);
    son->Assign(*Father);
    son->SetFileTypeIdentifier(kScgmIdentifier);
    son->SetCaption(Caption);
    return son;
}

// The caption is set last because a reference item takes its name from the parameter name, which
// must be in place by then.
template <typename T>
T *AddSeriesSon(TDiscBrowseItem *Father, TBrowseItemList &ResultList, const QString &ParameterName,
                const QString &ParameterID)
{
    T *son = AddSon<T>(Father, ResultList, QString());
    son->SetIsFolder(false);
    son->GetUniqueParameterInformation().SetParameterName(ParameterName);
    son->GetUniqueParameterInformation().SetParameterID(ParameterID);
    son->SetCaption(son->GetSuitableName());
    return son;
}

} // namespace

TSCGMReader::TSCGMReader(QObject *Owner) : TFileTypeReader(Owner), strEvents(QStringLiteral("Events")) {}

// The raising form of TryParseSCGMDateTime, for callers that cannot go on without a date.
TDateTime TSCGMReader::ParseSCGMDateTime(const QString &Text)
{
    TDateTime value = 0;
    if (!TryParseSCGMDateTime(Text, value))
        throw EConvertError(QStringLiteral("Exception:Could not convert to date"));
    return value;
}

bool TSCGMReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    return UpperCaseFullFileName.endsWith(QLatin1String(".ONL")) ||
           UpperCaseFullFileName.endsWith(QLatin1String(".KLI")) ||
           UpperCaseFullFileName.endsWith(QLatin1String(".DME"));
}

// Makes an item for whatever file it is given; neither extension nor content is tested here.
bool TSCGMReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QFileInfo info(FullFileName);
    auto *file = ResultList.Create<TSCGMFile>(FatherItem);
    file->SetFileName(info.fileName());
    file->SetPath(info.path() + QLatin1Char('/'));
    file->SetCaption(info.fileName());
    file->SetFileTypeIdentifier(kScgmIdentifier);
    return true;
}

bool TSCGMReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // Both kinds of item take the same walk through the file. isFile and isGroup decide only which
    // sons are added, while the lines of a section are used up in either case.
    const bool isFile = dynamic_cast<TSCGMFile *>(BrowseItem) != nullptr;
    const bool isGroup = dynamic_cast<TSCGMReferenceGroup *>(BrowseItem) != nullptr;
    if (!isFile && !isGroup)
        return false;
    TTextLineCursor lines(ReadInstrumentTextLines(BrowseItem->GetPath() + BrowseItem->GetFileName()));
    const int32_t countBefore = ResultList.Count();
    bool referencesMet = false;
    QString nextMarker;
    // A pending marker keeps the loop going at the end of the file, or a marker on the last line
    // would be lost.
    while (!lines.Eof() || !nextMarker.isEmpty()) {
        // A pending marker is taken and cleared in one step, so it is handled once.
        QString line = nextMarker.isEmpty() ? lines.Read() : std::exchange(nextMarker, QString());
        // Lines without a bracket are passed over, which also skips the data lines a branch has
        // left unread.
        while (!line.contains(QLatin1Char('[')) && !lines.Eof())
            line = lines.Read();
        if (line.contains(kReferences)) {
            // Set for the group as well, so a reference section in which no block gives an item
            // still counts as browsed.
            referencesMet = true;
            if (isFile)
                AddSon<TSCGMReferenceGroup>(BrowseItem, ResultList, QStringLiteral("Reference data"));
            else
                BrowseReferenceBlocks(BrowseItem, lines, nextMarker, ResultList);
        } else if (line.contains(kEvent)) {
            // The two lines are the header that ReadEvents skips and a first event, so a section
            // without events gets no item.
            if (!IsEmptyLine(ReadSectionLine(lines, nextMarker)) && !IsEmptyLine(ReadSectionLine(lines, nextMarker))) {
                if (isFile)
                    AddSon<TSCGMEventSeries>(BrowseItem, ResultList, strEvents)->SetIsFolder(false);
                // The remaining events are used up here because their free text may contain "[",
                // which the search for the next marker would otherwise stop at.
                while (!IsEmptyLine(ReadSectionLine(lines, nextMarker))) {
                }
            }
        } else if (line.contains(kData)) {
            // These are the two lines that ReadGlucose skips. isFile is tested last, so they are
            // read for a group too.
            if (!IsEmptyLine(ReadSectionLine(lines, nextMarker)) && !IsEmptyLine(ReadSectionLine(lines, nextMarker)) &&
                isFile)
                AddSeriesSon<TSCGMDataSeries>(BrowseItem, ResultList, QStringLiteral("Glucose"), kGlucoseID);
        } else if (line.contains(kHead) || line.contains(kAnamnese)) {
            const QString marker = line.contains(kHead) ? kHead : kAnamnese;
            // One line of content is enough, and only the reference group shows these texts.
            if (!IsEmptyLine(ReadSectionLine(lines, nextMarker)) && isGroup) {
                auto *section = AddSon<TSCGMTextSection>(BrowseItem, ResultList, marker);
                section->SetIsFolder(false);
                section->SetSection(marker);
            }
        }
    }
    // A file without reference data still shows its glucose and event items.
    return referencesMet || ResultList.Count() > countBefore;
}

void TSCGMReader::BrowseReferenceBlocks(TDiscBrowseItem *Group, TTextLineCursor &Lines, QString &NextMarker,
                                        TBrowseItemList &ResultList)
{
    // In a ".DME" file each block holds values; in the other files only the capillary type does,
    // and the rest are vials.
    const bool valuesOnly =
        QFileInfo(Group->GetFileName()).suffix().compare(QLatin1String("DME"), Qt::CaseInsensitive) == 0;
    while (!Lines.Eof() && NextMarker.isEmpty()) {
        const QString line = Lines.Read();
        if (IsMarkerLine(line)) {
            // The marker is handed back to DoBrowse, which handles the section it opens.
            NextMarker = line;
            break;
        }
        if (!line.startsWith(kType))
            continue;
        // The type is kept exactly as written, since ReadReference puts "TYPE=" before it again
        // and compares whole lines.
        const QString type = line.mid(kType.size());
        // A block needs its header line and a first data line to get an item. Further data lines
        // are passed over by the loop, as they do not start with "TYPE=".
        if (IsEmptyLine(ReadSectionLine(Lines, NextMarker)) || IsEmptyLine(ReadSectionLine(Lines, NextMarker)))
            continue;
        // The item kind chosen here later tells ReadReference whether to read numbers or texts.
        if (valuesOnly || type == kCapillaryGlucose)
            AddSeriesSon<TSCGMReferenceValueSeries>(Group, ResultList, type, kGlucoseID);
        else
            AddSeriesSon<TSCGMReferenceVialSeries>(Group, ResultList, type, QString());
    }
}

bool TSCGMReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList, TGetDataResultType &ResultType)
{
    // A file leads to its reference group and that to its blocks and texts, so the recursion goes
    // two levels deep. Each son is read, whether or not an earlier one gave data.
    if (dynamic_cast<TSCGMFile *>(BrowseItem) || dynamic_cast<TSCGMReferenceGroup *>(BrowseItem)) {
        TTemporaryBrowseItems sons;
        DoBrowse(BrowseItem, sons.List);
        bool fetched = false;
        for (TBrowseItem *son : sons.List.Items())
            if (auto *discSon = dynamic_cast<TDiscBrowseItem *>(son))
                fetched = DoGetData(discSon, ResultList, ResultType) || fetched;
        return fetched;
    }
    TTextLineCursor lines(ReadInstrumentTextLines(BrowseItem->GetPath() + BrowseItem->GetFileName()));
    std::unique_ptr<TSerieObject> serie;
    // A text section makes no series: it is shown at once, and ResultList stays unchanged.
    if (const auto *section = dynamic_cast<const TSCGMTextSection *>(BrowseItem))
        return DisplaySection(*section, lines);
    if (dynamic_cast<const TSCGMEventSeries *>(BrowseItem))
        serie = ReadEvents(lines);
    else if (dynamic_cast<const TSCGMDataSeries *>(BrowseItem))
        serie = ReadGlucose(lines);
    else if (const auto *reference = dynamic_cast<const TSCGMReferenceSeries *>(BrowseItem))
        serie = ReadReference(*reference, lines);
    // A missing section gives null and a section without a usable line gives an empty data set;
    // neither counts as data.
    if (!serie || serie->GetDataSet()->Count() == 0)
        return false;
    serie->GetDataSet()->SetVariable(CopyOfBrowseItem(*BrowseItem));
    serie->SetCaption(BrowseItem->GetSuitableSeriesName());
    ResultList.push_back(std::move(serie));
    return true;
}

std::unique_ptr<TSerieObject> TSCGMReader::ReadEvents(TTextLineCursor &Lines) const
{
    if (!Lines.SkipPast(kEvent))
        return nullptr;
    // Skips the header line between the marker and the first event.
    Lines.Read();
    auto serie = std::make_unique<TEventSerie>(nullptr);
    std::vector<std::unique_ptr<TXYPoint>> points;
    ForEachDataLine(Lines, [&](const QString &line) {
        const QStringList fields = line.split(QLatin1Char(';'));
        int ordinal = 0;
        TDateTime time = 0;
        // Leaves only the handler, so an unreadable line is skipped and the next one is still
        // read.
        if (!ParseOrdinalAndTime(fields, ordinal, time))
            return;
        // The text is the rest of the line, its semicolons included.
        const qsizetype second = line.indexOf(QLatin1Char(';'), fields[0].size() + 1);
        // In "3;05.03.2004 14:07;meal; 40 g" the search starts at 2 and finds the second semicolon
        // at 18, so the text is "meal; 40 g". Without a second semicolon it is empty.
        AddEvent(points, *serie, time, ordinal, second < 0 ? QString() : line.mid(second + 1));
    });
    serie->GetDataSet()->AddPoints(std::move(points));
    return serie;
}

std::unique_ptr<TSerieObject> TSCGMReader::ReadGlucose(TTextLineCursor &Lines) const
{
    if (!Lines.SkipPast(kData))
        return nullptr;
    // Two header lines precede the readings, one more than in the event section.
    Lines.Read();
    Lines.Read();
    auto serie = std::make_unique<TSerie>(nullptr);
    serie->GetDataSet()->SetUnitInDataSourceY(kMgPerDl);
    std::vector<std::unique_ptr<TXYPoint>> points;
    ForEachDataLine(Lines, [&](const QString &line) {
        // A line that stops right after the value splits into seven fields and is skipped; a
        // closing ";" makes the eighth.
        const QStringList fields = line.split(QLatin1Char(';'));
        int ordinal = 0;
        TDateTime time = 0;
        double value = 0;
        // The value in the seventh field counts only when a ";" follows it.
        if (fields.size() >= 8 && ParseOrdinalAndTime(fields, ordinal, time) &&
            TryStrToFloat(fields[6], value, DotSettings()))
            AddValue(points, *serie, time, ordinal, value);
    });
    serie->GetDataSet()->AddPoints(std::move(points));
    return serie;
}

std::unique_ptr<TSerieObject> TSCGMReader::ReadReference(const TSCGMReferenceSeries &Item, TTextLineCursor &Lines) const
{
    if (!Lines.SkipPast(kReferences))
        return nullptr;
    // The block whose type is the item's, within the reference section.
    const QString typeLine = kType + Item.GetUniqueParameterInformation().GetParameterName();
    for (;;) {
        if (Lines.Eof())
            return nullptr;
        const QString line = Lines.Read();
        // The next marker ends the search, so a matching line in a later section is not taken.
        if (IsMarkerLine(line))
            return nullptr;
        if (line == typeLine)
            break;
    }
    // Skips the block's header line.
    Lines.Read();
    // The item's kind settles the series type and the meaning of the third field: a text for
    // vials, a number in mg/dl otherwise.
    const bool vials = dynamic_cast<const TSCGMReferenceVialSeries *>(&Item) != nullptr;
    std::unique_ptr<TSerieObject> serie;
    if (vials) {
        serie = std::make_unique<TEventSerie>(nullptr);
    } else {
        serie = std::make_unique<TSerie>(nullptr);
        serie->GetDataSet()->SetUnitInDataSourceY(kMgPerDl);
    }
    std::vector<std::unique_ptr<TXYPoint>> points;
    ForEachDataLine(Lines, [&](const QString &line) {
        const QStringList fields = line.split(QLatin1Char(';'));
        int ordinal = 0;
        TDateTime time = 0;
        double value = 0;
        if (fields.size() < 3 || !ParseOrdinalAndTime(fields, ordinal, time))
            return;
        // Only the third field becomes the vial's text, unlike an event's, which runs to the end
        // of the line.
        if (vials)
            AddEvent(points, *serie, time, ordinal, fields[2]);
        else if (TryStrToFloat(fields[2], value, DotSettings()))
            AddValue(points, *serie, time, ordinal, value);
    });
    serie->GetDataSet()->AddPoints(std::move(points));
    return serie;
}

bool TSCGMReader::DisplaySection(const TSCGMTextSection &Item, TTextLineCursor &Lines) const
{
    // Without a handler, a marker or the section itself there is nothing to show, and the fetch
    // counts as failed.
    if (!OnDisplaySection || Item.GetSection().isEmpty() || !Lines.SkipPast(Item.GetSection()))
        return false;
    QString text;
    while (!Lines.Eof()) {
        const QString line = Lines.Read();
        text += line + QStringLiteral("\r\n");
        // The text ends with the first empty line, which is included. A line of blanks does not
        // end it, as the test is made without trimming.
        if (line.isEmpty())
            break;
    }
    OnDisplaySection(Item.GetFileName(), Item.GetSection(), text);
    return true;
}
