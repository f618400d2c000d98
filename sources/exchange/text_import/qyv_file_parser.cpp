/*
 * Reads delimited or fixed-width text record by record and either previews it through events or
 * imports it as series. Both passes open a fresh reader, skip the records before the first
 * imported row and then loop over ReadLine, which joins physical lines while a qualifier is open.
 * The preview creates the columns it finds, so that their formats can be set and SettingsProblem
 * can judge them. The import fills the Clips of those columns, lets FColumns interpret each row
 * and finally moves the finished series to FResultingSeries.
 */
#include "sources/exchange/text_import/qyv_file_parser.h"

#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "sources/exchange/text_import/table_line_readers.h"

#include <QMimeData>
#include <algorithm>

namespace {

// Progress 100 at the end of a pass over the input, also when an error ends it.
class TProgressEnd
{
public:
    explicit TProgressEnd(std::function<void()> Finish) : FFinish(std::move(Finish)) {}
    // FFinish must not throw, since a destructor is noexcept by default and an escaping exception
    // would end the program.
    ~TProgressEnd() { FFinish(); }
    TProgressEnd(const TProgressEnd &) = delete;
    TProgressEnd &operator=(const TProgressEnd &) = delete;

private:
    std::function<void()> FFinish;
};

} // namespace

TQyvFileParser::TQyvFileParser(QObject *AOwner, const FormatSettings &Settings)
    : TComponent(AOwner), FSettings(Settings)
{
}

TQyvFileParser::~TQyvFileParser() = default;

void TQyvFileParser::SetFileLayout(TFileLayout Value)
{
    // Setting the same layout again keeps the formats already chosen. A real change drops them,
    // because the default formats of columns and rows depend on the layout.
    if (Value == FFileLayout)
        return;
    FFileLayout = Value;
    ClearAllSettings();
}

// While the restriction is on, the first row cannot pass the last one. To move the range from
// 1-100 to 150-200, set the last row first: otherwise 150 is cut to 100 and the range ends up as
// 100-200.
void TQyvFileParser::SetFirstImportedRow(int32_t Value)
{
    FFirstImportedRow = Value;
    if (!FSkipLastImportedRowRestriction && FFirstImportedRow > FLastImportedRow)
        FFirstImportedRow = FLastImportedRow;
    if (FFirstImportedRow <= 0)
        FFirstImportedRow = 1;
}

void TQyvFileParser::SetLastImportedRow(int32_t Value)
{
    FLastImportedRow = Value;
    if (!FSkipLastImportedRowRestriction && FLastImportedRow < FFirstImportedRow)
        FLastImportedRow = FFirstImportedRow;
}

// The two rows may cross while the restriction is off. Setting the last row again puts them in
// order, and the first row wins: 150 and 100 become 150 and 150 when the restriction returns.
void TQyvFileParser::SetSkipLastImportedRowRestriction(bool Value)
{
    FSkipLastImportedRowRestriction = Value;
    SetLastImportedRow(FLastImportedRow);
}

void TQyvFileParser::SetReadClipboard(bool Value)
{
    FReadClipboard = Value;
    // Cleared first, so a clipboard without text leaves an empty snapshot and not the previous
    // one.
    FClipboardSnapshot.clear();
    if (Value) {
        const QMimeData *data = Clipboard().GetMimeData();
        if (data && data->hasText())
            FClipboardSnapshot = data->text();
    }
}

void TQyvFileParser::UpdateTable(int32_t &LastColumn, int32_t &LastRow)
{
    THourglass hourglass;
    // Set up before the input is opened, so a failure to open it also ends at 100.
    TProgressEnd progressEnd([this] { SetProgress(100); });
    if (OnClearTable)
        OnClearTable(this);
    SetProgress(0);
    LastColumn = 0;
    const std::unique_ptr<TTableLineReader> input = OpenInput();
    StartReading(*input);
    SkipLeadingLines(*input);
    QString line;
    QStringList fields;
    int32_t row = 1;
    // The limits are tested before ReadLine, so no record beyond them is consumed.
    while (row < FPreviewRowLimit && RowIsWithinLimit(row) && ReadLine(*input, line)) {
        if (!FUseDelimiters && OnTableLineEvent)
            OnTableLineEvent(this, line);
        SplitLine(line, fields);
        if (OnSetCellValue) {
            for (qsizetype k = 0; k < fields.size(); ++k)
                OnSetCellValue(this, row, static_cast<int32_t>(k + 1), fields[k]);
        }
        // With a first imported row of 5, table row 1 is shown as row 5 of the input.
        if (OnSetRowText)
            OnSetRowText(this, row, row + FFirstImportedRow - 1, GetTextForFormat(GetCurrentFormatForRow(row)));
        LastColumn = std::max(LastColumn, static_cast<int32_t>(fields.size()));
        ++row;
    }
    for (int32_t k = 1; k <= LastColumn; ++k) {
        // Asking for the format also appends a missing column, so this call is needed even when no
        // OnSetColumnText is set.
        const QString text = GetTextForFormat(GetCurrentFormatForColumn(k));
        if (OnSetColumnText)
            OnSetColumnText(this, k, text);
    }
    FColumns.SetColumnsInInput(LastColumn);
    if (OnTableUpdated)
        OnTableUpdated(this);
    LastRow = row - 1;
}

bool TQyvFileParser::ParseFile()
{
    TProgressEnd progressEnd([this] { SetProgress(100); });
    size_t specialRow = 0;
    const std::unique_ptr<TTableLineReader> input = OpenInput();
    StartReading(*input);
    SetProgress(0);
    FColumns.Initialize(FFileLayout);
    SkipLeadingLines(*input);

    QString line;
    QStringList fields;
    int32_t ordinalNo = 1;
    int32_t widestRow = 0;
    FUnclosedQualifierRow = 0;
    for (int32_t row = 1; RowIsWithinLimit(row) && ReadLine(*input, line); ++row) {
        // Noted inside the loop because the next ReadLine, which finds the end of the input,
        // resets the flag.
        if (FRecordLeftOpen)
            FUnclosedQualifierRow = row;
        // Relies on FSpecialRows being sorted by number, so one forward walk serves the whole
        // import. With special rows 3 and 7, row 4 moves the position on to 7, which does not
        // match, and row 4 gets its default format.
        while (specialRow < static_cast<size_t>(FSpecialRows.Count()) &&
               FSpecialRows.Items(static_cast<int32_t>(specialRow))->GetNumber() < row)
            ++specialRow;
        const TParseRow *special = specialRow < static_cast<size_t>(FSpecialRows.Count())
                                       ? FSpecialRows.Items(static_cast<int32_t>(specialRow))
                                       : nullptr;
        const TCellDataFormat rowFormat =
            special && special->GetNumber() == row ? special->GetDataFormat() : DefaultRowFormat(FFileLayout, row);
        // Rows of other formats still count in the row number, but they neither widen the table
        // nor use up an ordinal number.
        if (rowFormat != cdfCaption && rowFormat != cdfImportRow)
            continue;
        bool failed = false;
        try {
            widestRow = std::max(widestRow, SplitIntoColumns(line, fields));
            failed = !FColumns.InterpretLine(FFileLayout, rowFormat, ordinalNo);
            if (failed && OnFailedLine)
                OnFailedLine(this, line, row, FColumns.LineFailure());
            if (rowFormat == cdfImportRow)
                ++ordinalNo;
        } catch (const Exception &failure) {
            // One bad line must not end the import. The reason found by the columns is preferred;
            // the exception's own message serves when they have none.
            failed = true;
            if (OnFailedLine)
                OnFailedLine(this, line, row,
                             FColumns.LineFailure().isEmpty() ? failure.Message() : FColumns.LineFailure());
        }
        if (rowFormat == cdfImportRow)
            FColumns.NoteUnreadTimes(row, failed);
    }

    // Drops columns that no interpreted row reached, for instance those left from a wider input,
    // so that HandOverSeries takes nothing from them. If no row was interpreted, all columns go.
    while (FColumns.Count() > widestRow)
        FColumns.Delete(FColumns.Count() - 1);
    // Must come before HandOverSeries, which moves the series out of the columns that still hold
    // their pending points.
    FColumns.FlushPendingPoints();
    HandOverSeries();
    return true;
}

bool TQyvFileParser::ValidateSettings() const { return SettingsProblem().isEmpty(); }

QString TQyvFileParser::SettingsProblem() const
{
    if (FColumns.InputHasNoField())
        return QStringLiteral("No line of the input holds a field, so there is nothing to import.");
    TTheSerieAxisCapabilities capabilities;
    QString problem;
    if (!FColumns.CheckXValueDefinition(capabilities, &problem))
        return problem;
    // Only columns the last preview found count: a Y-Value format on column 6 does not help an
    // input with four columns.
    const auto inInput = FColumns.begin() + FColumns.ColumnsInInput();
    if (std::none_of(FColumns.begin(), inInput, [](const auto &column) {
            return column->GetDataFormat() == cdfYValue || column->GetDataFormat() == cdfTextValue;
        }))
        return QStringLiteral("No column is set to Y-Value or Text (Value), so there is nothing to import.");
    return {};
}

// Fills every gap up to ColumnNo: with two columns present, asking for 5 appends 3, 4 and 5. This
// keeps column n at position n - 1, on which the lookup at the end relies. The list keeps
// ownership of the result.
TParseColumn *TQyvFileParser::GetParseColumn(int32_t ColumnNo)
{
    if (ColumnNo < 1)
        throw Exception(QStringLiteral("There is no column %1.").arg(ColumnNo));
    while (FColumns.Count() < ColumnNo) {
        auto column = std::make_unique<TParseColumn>(FSettings);
        const int32_t number = FColumns.Count() + 1;
        column->SetNumber(number);
        column->SetDataFormat(DefaultColumnFormat(FFileLayout, number));
        FColumns.Add(std::move(column));
    }
    return FColumns.Items(ColumnNo - 1);
}

TParseRow *TQyvFileParser::GetParseRow(int32_t RowNo) const
{
    for (const auto &row : FSpecialRows) {
        if (row->GetNumber() == RowNo)
            return row.get();
    }
    return nullptr;
}

// Not const, since asking for a column beyond the last one appends it.
TCellDataFormat TQyvFileParser::GetCurrentFormatForColumn(int32_t ColumnNo)
{
    return GetParseColumn(ColumnNo)->GetDataFormat();
}

TCellDataFormat TQyvFileParser::SetCurrentFormatForColumn(int32_t ColumnNo, TCellDataFormat NewCellDataFormat)
{
    TParseColumn *column = GetParseColumn(ColumnNo);
    column->SetDataFormat(NewCellDataFormat);
    return column->GetDataFormat();
}

TCellDataFormat TQyvFileParser::GetCurrentFormatForRow(int32_t RowNo) const
{
    const TParseRow *row = GetParseRow(RowNo);
    return row ? row->GetDataFormat() : DefaultRowFormat(FFileLayout, RowNo);
}

// Keeps FSpecialRows to rows that differ from their default, with one entry per row number. Going
// back to the default therefore deletes the entry instead of storing it.
TCellDataFormat TQyvFileParser::SetCurrentFormatForRow(int32_t RowNo, TCellDataFormat NewCellDataFormat)
{
    if (NewCellDataFormat == GetCurrentFormatForRow(RowNo))
        return NewCellDataFormat;
    if (NewCellDataFormat == DefaultRowFormat(FFileLayout, RowNo)) {
        for (int32_t i = 0; i < FSpecialRows.Count(); ++i) {
            if (FSpecialRows.Items(i)->GetNumber() == RowNo) {
                FSpecialRows.Delete(i);
                break;
            }
        }
        return NewCellDataFormat;
    }
    TParseRow *row = GetParseRow(RowNo);
    if (!row) {
        auto created = std::make_unique<TParseRow>(FSettings.DecimalSeparator);
        created->SetNumber(RowNo);
        row = &FSpecialRows.Add(std::move(created));
    }
    row->SetDataFormat(NewCellDataFormat);
    // ParseFile walks the list once in ascending order, so a row added out of turn would otherwise
    // be missed.
    FSpecialRows.Sort();
    return NewCellDataFormat;
}

void TQyvFileParser::ClearAllSettings()
{
    FColumns.Clear();
    FSpecialRows.Clear();
}

std::unique_ptr<TTableLineReader> TQyvFileParser::OpenInput() const
{
    if (FReadClipboard)
        return std::make_unique<TTableTextLineReader>(FClipboardSnapshot);
    return std::make_unique<TTableFileLineReader>(FFullFileName);
}

void TQyvFileParser::StartReading(const TTableLineReader &Input)
{
    FCharsRead = 0;
    FTotal = Input.GetTotal();
}

bool TQyvFileParser::ReadLine(TTableLineReader &Input, QString &Line)
{
    FRecordLeftOpen = false;
    if (!ReadPhysicalLine(Input, Line))
        return false;
    if (!FUseDelimiters || !FSplitting.UseTextQualifier)
        return true;
    // Each qualifier opens or closes a stretch, so an odd count leaves one open.
    const QChar qualifier = FSplitting.TextQualifier;
    // A doubled qualifier adds two and leaves the parity alone. The line a,"x has one and stays
    // open; a following y",b has one as well and closes the record, while a line with none or two
    // would keep it open.
    bool open = Line.count(qualifier) % 2 != 0;
    QString next;
    while (open) {
        // Taken before the next read, which replaces it. An empty break means that the line ended
        // with the input, so nothing can follow.
        const QString lineBreak = Input.GetLastBreak();
        if (lineBreak.isEmpty() || !ReadPhysicalLine(Input, next)) {
            // The unfinished record is still returned as a row; the flag lets ParseFile note its
            // number.
            FRecordLeftOpen = true;
            break;
        }
        FCharsRead += lineBreak.size();
        Line += lineBreak;
        Line += next;
        open = open != (next.count(qualifier) % 2 != 0);
    }
    return true;
}

bool TQyvFileParser::ReadPhysicalLine(TTableLineReader &Input, QString &Line)
{
    if (!Input.ReadLine(Line))
        return false;
    FCharsRead += Line.size();
    // An empty input has nothing to measure against; its end gives 100 all the same.
    if (FTotal > 0)
        SetProgress(static_cast<int32_t>(FCharsRead * 100 / FTotal % 101));
    return true;
}

void TQyvFileParser::SkipLeadingLines(TTableLineReader &Input)
{
    QString line;
    // Uses ReadLine and not single physical lines, so a qualified field with line breaks is
    // skipped as one row, in step with the row count of the passes.
    for (int32_t n = 1; n < FFirstImportedRow; ++n) {
        if (!ReadLine(Input, line))
            return;
    }
}

bool TQyvFileParser::RowIsWithinLimit(int32_t RowNo) const
{
    // First row 10 and last row 12 admit table rows 1 to 3. The 64-bit arithmetic keeps the
    // difference from overflowing.
    return FSkipLastImportedRowRestriction ||
           int64_t{RowNo} <= int64_t{FLastImportedRow} - int64_t{FFirstImportedRow} + 1;
}

void TQyvFileParser::SplitLine(const QString &Line, QStringList &Fields) const
{
    if (FUseDelimiters)
        SplitDelimitedLine(Line, FSplitting, Fields);
    else
        SplitFixedWidthLine(Line, FFixedColumns, Fields);
}

int32_t TQyvFileParser::SplitIntoColumns(const QString &Line, QStringList &Fields)
{
    // A line with fewer fields than the one before would otherwise leave old text in the columns
    // it does not reach.
    FColumns.ClearClips();
    SplitLine(Line, Fields);
    const auto count = static_cast<int32_t>(Fields.size());
    // Asking for the last column creates all those before it, so the loop can index them directly.
    // An empty field list must not ask, as column 0 raises an exception.
    if (count > 0)
        GetParseColumn(count);
    for (int32_t k = 0; k < count; ++k)
        FColumns.Items(k)->SetClip(Fields[k]);
    return count;
}

void TQyvFileParser::HandOverSeries()
{
    // Frees whatever the user of the previous import did not take out.
    FResultingSeries.clear();
    if (FFileLayout == flTable) {
        for (const auto &column : FColumns) {
            if (column->GetSeries())
                FResultingSeries.push_back(column->TakeSeries());
        }
    } else {
        for (auto &series : FColumns.ListWithSeries)
            FResultingSeries.push_back(std::move(series));
        // The moves leave null pointers behind, so the list is emptied as well.
        FColumns.ListWithSeries.clear();
    }
}

void TQyvFileParser::SetProgress(int32_t Value)
{
    if (Value == FProgress)
        return;
    // Stored before the event, so a handler that calls GetProgress sees the new value. Repeated
    // values raise no event, which keeps long inputs from calling the handler for every line.
    FProgress = Value;
    if (OnProgressChanged)
        OnProgressChanged(this);
}
