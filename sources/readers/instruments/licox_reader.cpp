/*
 * Browses and reads recordings made of a ".NRX" column file and a ".NTS" notes file. DoBrowseFile
 * turns a file into one recording item, DoBrowse splits that into column and notes items, and
 * DoGetData turns such an item into a series. No file content is kept between these steps: a
 * column item carries its name, unit and method, and ReadDataSeries uses them to find the column
 * again through FindDataColumn. A request for a whole recording first browses it into a local list
 * and then reads son by son.
 */
#include "sources/readers/instruments/licox_reader.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/format/locale_date_time.h"
#include "core/format/sysutils_format.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "sources/readers/instruments/instrument_text_file.h"
#include "sources/readers/instruments/licox_items.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// The same text as DoFileTypeReaderIdentifier returns; the items made here carry it.
const QString kLicoxIdentifier = QStringLiteral("LicoxZem");
const QString kDataExtension = QStringLiteral(".NRX");
const QString kNotesExtension = QStringLiteral(".NTS");
// Name, unit and method lines begin with five fields that are no data column.
constexpr qsizetype kLeadingFields = 5;
// Failed lines a file may hold before reading gives up on it.
constexpr int kMaxFailedLines = 20;

// Date and time stand in separate fields, so each is parsed with its own option and the two
// results are added.
constexpr TLocaleDateTimeOptions kDateText{.TimeAlone = false};
constexpr TLocaleDateTimeOptions kTimeText{.TimeAlone = true};

bool HasExtension(const QString &FileName, const QString &Extension)
{
    return FileName.endsWith(Extension, Qt::CaseInsensitive);
}

// The file of Folder named Base + Extension in any letter case; empty when there is none.
QString PartnerFile(const QString &Folder, const QString &Base, const QString &Extension)
{
    return FindFileIgnoringCase(Folder, Base + Extension);
}

// Only the last dot counts: "a.b.NRX" gives "a.b", and a name without a dot stays whole.
QString BaseName(const QString &FileName)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? FileName : FileName.left(dot);
}

// Empty fields are kept, so a field's index means the same column in the header lines and in the
// data lines.
QStringList Fields(const QString &Line) { return Line.split(QLatin1Char('\t')); }

// For "3.10.2004" the dots are at 1 and 4, which gives day 3, month 10 and year 2004. With a dot
// missing, dot2 is -1 and the "&&" chain stops before any slice is taken.
bool TryParseNoteDate(QStringView Text, TDateTime &Value)
{
    Text = Text.trimmed();
    const qsizetype dot1 = Text.indexOf(QLatin1Char('.'));
    const qsizetype dot2 = dot1 < 0 ? -1 : Text.indexOf(QLatin1Char('.'), dot1 + 1);
    int day = 0, month = 0, year = 0;
    return dot2 >= 0 && TryParseDecimalDigits(Text.first(dot1), day) &&
           TryParseDecimalDigits(Text.sliced(dot1 + 1, dot2 - dot1 - 1), month) &&
           TryParseDecimalDigits(Text.sliced(dot2 + 1), year) && TryEncodeDate(year, month, day, Value);
}

// The first field at or after Bound that equals Text, which becomes the new bound; -1 when none.
qsizetype SearchFrom(const QStringList &Line, const QString &Text, qsizetype &Bound)
{
    // Bound moves only on a hit and stays on the hit itself, so that the next list can match at
    // the same index.
    for (qsizetype i = Bound; i < Line.size(); ++i)
        if (Line[i] == Text) {
            Bound = i;
            return i;
        }
    return -1;
}

} // namespace

// The system's format is taken once, at construction; SetFormatSettings replaces it for later
// reads.
TLicoxNRXReader::TLicoxNRXReader(QObject *Owner)
    : TFileTypeReader(Owner), strEvents(QStringLiteral("Events")), FFormatSettings(SystemFormatSettings())
{
}

int32_t TLicoxNRXReader::FindDataColumn(const QStringList &Names, const QStringList &Units, const QStringList &Methods,
                                        const QString &ParameterName, const QString &UnitName,
                                        const QString &CalculationMethod)
{
    // Each search starts where the last one stopped, so the three meet in one column or run out;
    // the name's column grows with every round that does not meet.
    qsizetype bound = 0;
    // With names A,B,A, units u,u,v and methods m,m,m, a search for A, v, m first gives 0, 2, 2.
    // The next round starts at 2 and gives 2, 2, 2, so the answer is 2. A column where all three
    // match is not jumped over, since no search can pass it.
    for (;;) {
        const qsizetype a = SearchFrom(Names, ParameterName, bound);
        const qsizetype b = a < 0 ? -1 : SearchFrom(Units, UnitName, bound);
        const qsizetype c = b < 0 ? -1 : SearchFrom(Methods, CalculationMethod, bound);
        if (a < 0 || b < 0 || c < 0)
            return -1;
        if (a == b && b == c)
            return static_cast<int32_t>(a);
    }
}

TDateTime TLicoxNRXReader::ParseNoteDate(const QString &Text)
{
    TDateTime value = 0;
    if (!TryParseNoteDate(Text, value))
        throw EConvertError(QStringLiteral("Exception: Could not convert to date"));
    return value;
}

bool TLicoxNRXReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // The name is expected in upper case, as the two constants are written, so a case-sensitive
    // comparison is enough.
    return UpperCaseFullFileName.endsWith(kDataExtension) || UpperCaseFullFileName.endsWith(kNotesExtension);
}

bool TLicoxNRXReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QFileInfo info(FullFileName);
    const QString folder = info.path() + QLatin1Char('/');
    const QString name = info.fileName();
    if (HasExtension(name, kNotesExtension)) {
        // The pair shows once, under the data file's name.
        if (!PartnerFile(folder, BaseName(name), kDataExtension).isEmpty())
            return true;
    } else if (!HasExtension(name, kDataExtension)) {
        return false;
    }
    // A notes file without a data file gets here as well and then names the recording itself.
    auto *file = ResultList.Create<TLicoxFile>(FatherItem);
    file->SetFileName(name);
    // The path ends in a slash because the read methods join it directly with the file name.
    file->SetPath(folder);
    file->SetCaption(name);
    file->SetFileTypeIdentifier(kLicoxIdentifier);
    return true;
}

bool TLicoxNRXReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    if (!dynamic_cast<TLicoxFile *>(BrowseItem))
        return false;
    // The base name leads to both files, whichever of them named the recording.
    const QString base = BaseName(BrowseItem->GetFileName());
    bool result = false;
    const QString dataFile = PartnerFile(BrowseItem->GetPath(), base, kDataExtension);
    if (!dataFile.isEmpty()) {
        // A data file whose header falls short ends the browse before the notes are looked for.
        if (!BrowseDataFile(BrowseItem, dataFile, ResultList))
            return false;
        result = true;
    }
    const QString notesFile = PartnerFile(BrowseItem->GetPath(), base, kNotesExtension);
    if (!notesFile.isEmpty()) {
        auto *notes = ResultList.Create<TLicoxEventSeries>(BrowseItem);
        // Assign comes first, so that the values set below replace what it copies from the
        // recording.
        notes->Assign(*BrowseItem);
        notes->SetIsFolder(false);
        notes->SetFileName(QFileInfo(notesFile).fileName());
        notes->SetFileTypeIdentifier(kLicoxIdentifier);
        notes->GetUniqueParameterInformation().SetParameterName(strEvents);
        notes->SetCaption(strEvents);
        result = true;
    }
    return result;
}

bool TLicoxNRXReader::BrowseDataFile(TDiscBrowseItem *File, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QStringList lines = ReadInstrumentTextLines(FullFileName);
    // Past the end of the file value() gives an empty string, which splits into a single field, so
    // a file that is too short fails the size test instead of an index.
    const QStringList names = Fields(lines.value(1));
    if (names.size() <= kLeadingFields)
        return false;
    std::vector<TLicoxDataSeries *> columns;
    for (qsizetype i = kLeadingFields; i < names.size(); ++i) {
        auto *column = ResultList.Create<TLicoxDataSeries>(File);
        column->Assign(*File);
        column->SetIsFolder(false);
        column->SetFileName(QFileInfo(FullFileName).fileName());
        column->SetFileTypeIdentifier(kLicoxIdentifier);
        column->GetUniqueParameterInformation().SetParameterName(names[i]);
        column->SetCaption(names[i]);
        columns.push_back(column);
    }
    const QStringList units = Fields(lines.value(2));
    if (units.size() <= kLeadingFields)
        return false;
    // columns[i] belongs to field 5 + i. An empty unit field leaves the item's unit empty, and
    // FindDataColumn later matches that with the same empty field.
    for (size_t i = 0; i < columns.size() && kLeadingFields + static_cast<qsizetype>(i) < units.size(); ++i)
        if (const QString &unit = units[kLeadingFields + static_cast<qsizetype>(i)]; !unit.isEmpty())
            columns[i]->SetUnitName(unit);
    const QStringList methods = Fields(lines.value(3));
    if (methods.size() <= kLeadingFields)
        return false;
    for (size_t i = 0; i < columns.size() && kLeadingFields + static_cast<qsizetype>(i) < methods.size(); ++i)
        if (const QString &method = methods[kLeadingFields + static_cast<qsizetype>(i)]; !method.isEmpty()) {
            // The method also goes into the extra name and the caption, so columns that share a
            // name can be told apart: name "A" with method "B" shows as "A B".
            columns[i]->SetCalculationMethod(method);
            columns[i]->GetUniqueParameterInformation().SetParamExtraName(method);
            columns[i]->SetCaption(columns[i]->GetCaption() + QLatin1Char(' ') + method);
        }
    return true;
}

bool TLicoxNRXReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                TGetDataResultType &ResultType)
{
    if (const auto *column = dynamic_cast<const TLicoxDataSeries *>(BrowseItem))
        return ReadDataSeries(*column, ResultList);
    if (const auto *notes = dynamic_cast<const TLicoxEventSeries *>(BrowseItem))
        return ReadNotes(*notes, ResultList);
    if (!dynamic_cast<const TLicoxFile *>(BrowseItem))
        return false;
    // A recording's sons are column and notes items, so the recursion goes one level deep.
    TTemporaryBrowseItems sons;
    DoBrowse(BrowseItem, sons.List);
    bool fetched = false;
    // The call stands before the "||", so each son is read even after another has succeeded.
    for (TBrowseItem *son : sons.List.Items())
        if (auto *discSon = dynamic_cast<TDiscBrowseItem *>(son))
            fetched = DoGetData(discSon, ResultList, ResultType) || fetched;
    return fetched;
}

bool TLicoxNRXReader::ReadDataSeries(const TLicoxDataSeries &Item, TGetDataResultList &ResultList) const
{
    QStringList lines;
    // A file that raises EInOutError gives no series instead of passing the exception on.
    try {
        lines = ReadInstrumentTextLines(Item.GetPath() + Item.GetFileName());
    } catch (const EInOutError &) {
        return false;
    }
    if (lines.size() < 4)
        return false;
    const int32_t column = FindDataColumn(Fields(lines[1]), Fields(lines[2]), Fields(lines[3]),
                                          Item.GetUniqueParameterInformation().GetParameterName(), Item.GetUnitName(),
                                          Item.GetCalculationMethod());
    if (column < 0)
        return false;
    // The value is not taken from below field 5: column 7 stays 7, while a match at 3 becomes 5.
    const qsizetype field = std::max<qsizetype>(column, kLeadingFields);
    auto serie = std::make_unique<TSerie>(nullptr);
    std::vector<std::unique_ptr<TXYPoint>> points;
    int failures = 0;
    for (qsizetype i = 4; i < lines.size(); ++i) {
        const QStringList fields = Fields(lines[i]);
        TDateTime date = 0;
        TDateTime time = 0;
        int32_t ordinal = 0;
        double value = 0;
        // As field is at least 5, this size test also covers the fixed fields 1, 2 and 4 read
        // below.
        if (fields.size() > field && TryLocaleStrToDateTime(fields[1], date, FFormatSettings, kDateText) &&
            TryLocaleStrToDateTime(fields[2], time, FFormatSettings, kTimeText) && TryStrToInt(fields[4], ordinal) &&
            TryStrToFloat(fields[field], value, FFormatSettings))
        {
            // A TDateTime counts days, with the time of day as the fraction, so the sum is the
            // moment of the measurement.
            points.push_back(serie->CreateNewPoint(date + time, value, ordinal));
        } else if (++failures > kMaxFailedLines) {
            // The twenty-first failed line ends the reading; the points gathered until then are
            // kept.
            break;
        }
    }
    if (points.empty())
        return false;
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.AddPoints(std::move(points));
    // The data set gets a copy, since Item may be one of the sons that DoGetData holds only in a
    // local list.
    dataSet.SetVariable(CopyOfBrowseItem(Item));
    dataSet.SetUnitInDataSourceY(Item.GetUnitName());
    serie->SetCaption(Item.GetFileName() + Item.GetSuitableName());
    ResultList.push_back(std::move(serie));
    return true;
}

bool TLicoxNRXReader::ReadNotes(const TLicoxEventSeries &Item, TGetDataResultList &ResultList) const
{
    const QStringList lines = ReadInstrumentTextLines(Item.GetPath() + Item.GetFileName());
    auto serie = std::make_unique<TEventSerie>(nullptr);
    std::vector<std::unique_ptr<TXYPoint>> points;
    QString text;
    // Gives the gathered text to the latest note. It must run before the next point is added, and
    // does nothing while there is no point.
    auto closeNote = [&] {
        if (auto *note = points.empty() ? nullptr : dynamic_cast<TEventPoint *>(points.back().get()))
            note->SetText(text);
    };
    // Counts only lines before the first dated one; after that, an undated line belongs to a note.
    int failures = 0;
    for (const QString &line : lines) {
        // The first tab ends the date and the second ends the time. Without a second tab, mid()
        // gets -1 and takes the rest of the line as the time.
        const qsizetype tab1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab1 + 1);
        TDateTime date = 0;
        TDateTime time = 0;
        if (tab1 >= 0 && TryParseNoteDate(QStringView(line).first(tab1), date) &&
            TryLocaleStrToDateTime(line.mid(tab1 + 1, tab2 < 0 ? -1 : tab2 - tab1 - 1), time, FFormatSettings,
                                   kTimeText))
        {
            closeNote();
            // A note has no measured value or number, so each point gets the value 1 and the
            // ordinal 0.
            points.push_back(serie->CreateNewPoint(date + time, 1, 0));
            // What follows the time on a dated line begins the note.
            text = tab2 < 0 ? QString() : line.mid(tab2 + 1);
        } else if (!points.empty()) {
            // The line is joined on as it stands: "abc" followed by "def" becomes "abcdef".
            text += line;
        } else if (++failures > kMaxFailedLines) {
            break;
        }
    }
    // No dated line follows the last note, so its text is still to be stored.
    closeNote();
    if (points.empty())
        return false;
    serie->GetDataSet()->AddPoints(std::move(points));
    serie->GetDataSet()->SetVariable(CopyOfBrowseItem(Item));
    serie->SetCaption(Item.GetSuitableName());
    ResultList.push_back(std::move(serie));
    return true;
}
