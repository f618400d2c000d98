/*
 * Reads the text export in one of two depths: a full read that builds event and analyte series,
 * and a scan that finds only names, units and which columns hold values. Both decode the whole
 * file and walk a single line cursor through header, events and catheter blocks. Each step leaves
 * the cursor where the next one starts, so their order is fixed. The header may change the list
 * separator, a member that the later steps split by and that is reset at the end.
 */
#include "core/environment/regular_files.h"
#include "sources/readers/analyzer/analyzer_text_routines.h"
#include "sources/readers/analyzer/catheter_columns.h"
#include "sources/readers/analyzer/patient_folder_names.h"
#include "sources/readers/analyzer/qyx_lines.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include "core/format/float_format.h"
#include "core/format/locale_date_time.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "core/series/tab_separated_text.h"
#include "core/text/text_file_decoding.h"
#include "core/text/text_routines.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// The analyzer's text export "PATIENT.QYX": an optional block of formats, the machine, the last
// name, the events and three catheter blocks of a header line and data lines whose fields end
// with the list separator.

namespace {

constexpr int EventTimeLength = 17;

// Without a "=" the index is -1 and the whole line is returned.
QString ValueAfterEquals(const QString &Line) { return Line.mid(Line.indexOf(u'=') + 1); }

QChar FirstChar(const QString &Text, QChar Default) { return Text.isEmpty() ? Default : Text[0]; }

// The fields of a header or data line: runs before each list separator; the last character of a
// line ends it and is never part of a field.
QStringList Fields(const QString &Line, QChar Separator)
{
    // With ";" as separator, "a;b;c;" gives a, b and c: dropping the last character keeps the
    // closing separator from adding an empty fourth field.
    return Line.isEmpty() ? QStringList() : Line.left(Line.size() - 1).split(Separator);
}

// The table line of a header or data line: its first field, then the fields of the catheter's
// columns, tab-separated; fields the line lacks stay empty. Taken straight from the line, since
// a block has tens of thousands of lines.
void AppendTableLine(QString &Table, QStringView Line, QChar Separator)
{
    int index = 0;
    if (!Line.isEmpty()) {
        const QStringView body = Line.first(Line.size() - 1);
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = body.indexOf(Separator, start);
            const QStringView field = end < 0 ? body.sliced(start) : body.sliced(start, end - start);
            // The second field (index 1) is left out. With ";" as separator, "10;x;1;2;3;4;"
            // becomes 10, 1, 2, 3 and 4 separated by tabs.
            if (index == 0) {
                Table += field;
            } else if (index >= 2) {
                Table += u'\t';
                Table += field;
            }
            ++index;
            if (end < 0 || index == 2 + ColumnsPerCatheter)
                break;
            start = end + 1;
        }
    }
    // Pads short lines so that each row has exactly four tabs. A line that ended after one column
    // field has index 3 and gets three more; an empty line gets all four.
    for (int f = std::max(index, 2); f < 2 + ColumnsPerCatheter; ++f)
        Table += u'\t';
    Table += u"\r\n";
}

// The header without its parenthesised parts (the units).
QString WithoutParentheses(QString Line)
{
    // Each pass cuts from the first "(" to the first ")", so "G (a);L (b);" ends as "G ;L ;". The
    // line gets shorter each time, which ends the loop; a missing or reversed pair ends it too.
    for (;;) {
        const qsizetype open = Line.indexOf(u'(');
        const qsizetype close = Line.indexOf(u')');
        if (open < 0 || close < 0 || close < open)
            return Line;
        Line.remove(open, close - open + 1);
    }
}

} // namespace

QString TReadQyv600QyxFiles::TextExportOf(const QString &FileName, bool FullRead)
{
    const QFileInfo info(FileName);
    // A name without a folder is refused, as both callers take the patient ID from the folder.
    if (!FileName.contains(u'/'))
        return QString();
    const QString name = info.fileName();
    if (info.suffix().toUpper() == QLatin1String("QYX") && name.contains(u'.'))
        return FileName;
    // Only a full read goes from the binary file's name to the export beside it, "Patient" to
    // "Patient.QYX" in any case; a scan accepts just the export's own name.
    if (FullRead && !name.contains(u'.'))
        return FindFileIgnoringCase(info.path(), name + QStringLiteral(".QYX"));
    return QString();
}

bool TReadQyv600QyxFiles::ReadTextExport(const QString &FileName, int Language)
{
    const QString file = TextExportOf(FileName, true);
    if (file.isEmpty())
        return false;
    FPatientID = FolderNameToPatientID(QFileInfo(file).path());
    QFile text(file);
    if (!OpenRegularFileForReading(text))
        return false;
    // The cursor holds its own copy of the user's formats, so what the file's header sets does not
    // reach UserFormatSettings.
    TQyxLines lines(SplitTextLines(DecodeTextFileBytes(text.readAll())), UserFormatSettings);
    ReadQyxData(lines, Language);
    return true;
}

bool TReadQyv600QyxFiles::ScanTextExport(const QString &FileName)
{
    const QString file = TextExportOf(FileName, false);
    if (file.isEmpty())
        return false;
    FPatientID = FolderNameToPatientID(QFileInfo(file).path());
    QFile text(file);
    if (!OpenRegularFileForReading(text))
        return false;
    TQyxLines lines(SplitTextLines(DecodeTextFileBytes(text.readAll())), UserFormatSettings);
    ScanQyxData(lines);
    return true;
}

void TReadQyv600QyxFiles::ReadQyxData(TQyxLines &Lines, int Language)
{
    ReadQyxHeader(Lines);
    ReadQyxEvents(Lines, true);
    // The count is fixed: past the end of the file the cursor returns empty lines, so a short
    // export still yields three places and twelve columns.
    for (int k = 0; k < CatheterCount; ++k) {
        Lines.SkipEmpty();
        ReadQyxCatheter(Lines, Language);
    }
    if (FEvents->GetDataSet()->Count() > 0)
        FEvents->SetCaption(QCoreApplication::translate("Read600", "Events %1 %2").arg(FLastName, FPatientID));
    // Unlike the formats in Lines, the separator is a member and would otherwise carry over to the
    // next file.
    ResetListSeparator();
}

void TReadQyv600QyxFiles::ReadQyxHeader(TQyxLines &Lines)
{
    QString line = Lines.Read();
    // The block is recognised by its first line alone; the other values are taken by position,
    // whatever stands before their "=". An empty separator value keeps the current one.
    if (line.contains(QStringLiteral("DateFormat"))) {
        FormatSettings &s = Lines.Settings;
        s.ShortDateFormat = ValueAfterEquals(line);
        s.DateSeparator = FirstChar(ValueAfterEquals(Lines.Read()), s.DateSeparator);
        s.ShortTimeFormat = ValueAfterEquals(Lines.Read());
        s.LongTimeFormat = ValueAfterEquals(Lines.Read());
        FListSeparator = FirstChar(ValueAfterEquals(Lines.Read()), FListSeparator);
        s.DecimalSeparator = FirstChar(ValueAfterEquals(Lines.Read()), s.DecimalSeparator);
        line = Lines.Read();
    }
    // The line in hand has already been taken from the cursor, so blank lines are passed by
    // reading on until the machine line is held.
    while (line.isEmpty() && !Lines.AtEnd())
        line = Lines.Read();
    FMachineID = TextAfterColon(line);
    FLastName = TrimBlanks(Lines.Read());
}

void TReadQyv600QyxFiles::ReadQyxEvents(TQyxLines &Lines, bool ShowMessages)
{
    FEvents = std::make_unique<TEventSerie>(nullptr);
    // One line stands between the last name and the first event and is passed over unread.
    Lines.Read();
    bool unreadable = false;
    for (;;) {
        const QString line = Lines.Read();
        // A line read at the end of the file is not taken.
        if (line.isEmpty() || Lines.AtEnd())
            break;
        if (!ReadQyxEvent(line, Lines.Settings))
            unreadable = true;
    }
    // An unreadable line does not stop the loop, and the message comes once after it, however many
    // lines failed.
    if (unreadable && ShowMessages)
        UIServices().ShowMessage(QStringLiteral("Fel vid inläsning av Händelse"), mtError);
}

bool TReadQyv600QyxFiles::ReadQyxEvent(const QString &Line, const FormatSettings &Settings)
{
    // The text before the separator is ignored; then come a value, a time of EventTimeLength
    // characters and the event text. In "1;5 01-02-03 04:05:06 Meal" these are 5, the 17
    // characters up to the last digit, and "Meal". Nothing is added unless value and time both
    // parse.
    const qsizetype separator = Line.indexOf(FListSeparator);
    if (separator < 0)
        return false;
    const QString rest = TrimBlanks(Line.mid(separator + 1));
    qsizetype wordEnd = 0;
    while (wordEnd < rest.size() && rest[wordEnd] != u' ' && rest[wordEnd] != u'\t')
        ++wordEnd;
    double value = 0;
    if (!TryStrToFloat(rest.left(wordEnd), value, Settings))
        return false;
    const QString after = TrimBlanks(rest.mid(wordEnd));
    double time = 0;
    if (after.size() < EventTimeLength || !TryLocaleStrToDateTime(after.left(EventTimeLength), time, Settings))
        return false;
    AddEvent(value, TrimBlanks(after.mid(EventTimeLength)), time);
    return true;
}

void TReadQyv600QyxFiles::ReadQyxCatheter(TQyxLines &Lines, int Language)
{
    PlaceNames.append(TextAfterColon(Lines.Read()));
    QString table;
    // The header becomes the first row of the table, without units, and the data lines follow it
    // up to an empty line or the end of the file.
    AppendTableLine(table, WithoutParentheses(Lines.Read()), FListSeparator);
    for (QString line = Lines.Read(); !line.isEmpty(); line = Lines.Read())
        AppendTableLine(table, line, FListSeparator);

    std::vector<std::unique_ptr<TSerieObject>> series;
    for (int j = 0; j < ColumnsPerCatheter; ++j)
        series.push_back(NewAnalyzerSerie());
    ConvertTabSeparatedTextToSeries(table, series, UndetectableValues,
                                    QCoreApplication::translate("Read600", "(Pasted Series)"),
                                    static_cast<uint32_t>(Language), Lines.Settings);
    for (auto &serie : series) {
        // The bare caption is saved first, because the caption is then extended with catheter,
        // place and patient; TQyv600Reader looks columns up by the bare name.
        ColumnNames.append(serie->GetCaption());
        // Taken before the series is added: sizes 0 to 3 give catheter 0 and 4 to 7 give catheter
        // 1. This holds only if FSuperList was empty when the first block was read.
        const qsizetype catheter = static_cast<qsizetype>(FSuperList.size()) / ColumnsPerCatheter;
        serie->SetCaption(serie->GetCaption() + u' ' + CatheterLetter(catheter) + u':' + PlaceNames.value(catheter) +
                          u' ' + FLastName + u' ' + FPatientID);
        FSuperList.push_back(std::move(serie));
        // Keeps UnitNames in step with ColumnNames, index for index.
        UnitNames.append(QString());
    }
}

void TReadQyv600QyxFiles::ScanQyxData(TQyxLines &Lines)
{
    UnitNames.clear();
    ColumnNames.clear();
    ReadQyxHeader(Lines);
    ReadQyxEvents(Lines, false);
    for (int k = 0; k < CatheterCount; ++k) {
        Lines.SkipEmpty();
        ScanQyxCatheter(Lines);
    }
    ResetListSeparator();
}

void TReadQyv600QyxFiles::ScanQyxCatheter(TQyxLines &Lines)
{
    PlaceNames.append(TextAfterColon(Lines.Read()));
    const QStringList header = Fields(Lines.Read(), FListSeparator);
    QStringList names;
    QStringList units;
    // The first two fields are not catheter columns; value() gives an empty text for a field the
    // header lacks.
    for (int f = 2; f < 2 + ColumnsPerCatheter; ++f) {
        QString name;
        QString unit;
        SplitParenthesis(header.value(f), name, unit);
        names.append(TrimBlanks(name));
        units.append(TrimBlanks(unit));
    }
    bool filled[ColumnsPerCatheter] = {false, false, false, false};
    int marked = 0;
    for (QString line = Lines.Read(); !line.isEmpty() && marked < ColumnsPerCatheter; line = Lines.Read()) {
        const QStringList fields = Fields(line, FListSeparator);
        for (int j = 0; j < ColumnsPerCatheter; ++j)
            if (!filled[j] && !fields.value(2 + j).isEmpty()) {
                filled[j] = true;
                ++marked;
            }
    }
    // Stopped early, once all four were marked: the rest of the block is passed over.
    if (marked == ColumnsPerCatheter)
        Lines.SkipBlock();
    // A column without a single value gets an empty name, which the browser skips. It still takes
    // its place in the list, so that dividing an index by four keeps giving the right catheter.
    for (int j = 0; j < ColumnsPerCatheter; ++j) {
        ColumnNames.append(filled[j] ? names[j] : QString());
        UnitNames.append(filled[j] ? units[j] : QString());
    }
}
