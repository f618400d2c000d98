#pragma once

#include "core/format/format_settings.h"
#include "core/series/serie_object.h"
#include "platform/base/tobject.h"
#include "sources/exchange/text_import/cell_data_format.h"
#include "sources/exchange/text_import/field_splitting.h"
#include "sources/exchange/text_import/parse_column_list.h"
#include "sources/exchange/text_import/parse_sections.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TTableLineReader;

// Turns a table of text, from a text file or from the text on the clipboard, into series: it
// splits each line into fields (at delimiters or at fixed widths), gives every column and row an
// import format, previews the first lines through events and imports the table as one series per
// value column (table layout) or one per record name (records layout). The settings are kept
// in the registry between uses. Main thread only.
class TQyvFileParser : public TComponent
{
public:
    using TNotifyEvent = std::function<void(TQyvFileParser *Sender)>;
    // Reason: the first cell of the line that failed and what it was expected to be.
    using TFailedToInterpretLineEvent =
        std::function<void(TQyvFileParser *Sender, const QString &Line, int32_t Row, const QString &Reason)>;
    using TSetCellValueEvent =
        std::function<void(TQyvFileParser *Sender, int32_t RowNo, int32_t ColumnNo, const QString &Value)>;
    using TSetColumnTextEvent =
        std::function<void(TQyvFileParser *Sender, int32_t ColumnNo, const QString &ColumnText)>;
    using TSetRowTextEvent =
        std::function<void(TQyvFileParser *Sender, int32_t RowNoInTable, int32_t RowNoInFile, const QString &RowText)>;
    using TTableLineEvent = std::function<void(TQyvFileParser *Sender, const QString &Line)>;

    // Settings: the number and date settings the columns convert with (each column with its own
    // decimal separator); the user's by default.
    explicit TQyvFileParser(QObject *AOwner = nullptr, const FormatSettings &Settings = SystemFormatSettings());
    ~TQyvFileParser() override;
    QString ClassName() const override { return QStringLiteral("TQyvFileParser"); }
    const FormatSettings &GetFormatSettings() const { return FSettings; }

    TFileLayout GetFileLayout() const { return FFileLayout; }
    // A different layout frees the columns and the special rows.
    void SetFileLayout(TFileLayout Value);
    // Row 1 of the table is this line of the input (from 1).
    int32_t GetFirstImportedRow() const { return FFirstImportedRow; }
    void SetFirstImportedRow(int32_t Value);
    int32_t GetLastImportedRow() const { return FLastImportedRow; }
    void SetLastImportedRow(int32_t Value);
    // True: read to the end of the input; false: stop after LastImportedRow.
    bool GetSkipLastImportedRowRestriction() const { return FSkipLastImportedRowRestriction; }
    void SetSkipLastImportedRowRestriction(bool Value);
    const QString &GetFullFileName() const { return FFullFileName; }
    void SetFullFileName(const QString &Value) { FFullFileName = Value; }
    // Setting true takes a snapshot of the clipboard's text, which every preview and import then
    // reads from its start; false drops it.
    bool GetReadClipboard() const { return FReadClipboard; }
    void SetReadClipboard(bool Value);
    int32_t GetPreviewRowLimit() const { return FPreviewRowLimit; }
    void SetPreviewRowLimit(int32_t Value) { FPreviewRowLimit = Value; }
    // Below HKEY_CURRENT_USER.
    const QString &GetRegistryKey() const { return FRegistryKey; }
    void SetRegistryKey(const QString &Value) { FRegistryKey = Value; }
    bool GetTreatConsequtiveDelimitersAsOne() const { return FSplitting.TreatConsequtiveDelimitersAsOne; }
    void SetTreatConsequtiveDelimitersAsOne(bool Value) { FSplitting.TreatConsequtiveDelimitersAsOne = Value; }
    // True: delimited fields; false: fixed widths.
    bool GetUseDelimiters() const { return FUseDelimiters; }
    void SetUseDelimiters(bool Value) { FUseDelimiters = Value; }

    // Open to the wizard, which edits them directly.
    TDelimiterSet &Delimiters() { return FSplitting.Delimiters; }
    const TDelimiterSet &Delimiters() const { return FSplitting.Delimiters; }
    QChar GetTextQualifier() const { return FSplitting.TextQualifier; }
    void SetTextQualifier(QChar Value) { FSplitting.TextQualifier = Value; }
    bool GetUseTextQualifier() const { return FSplitting.UseTextQualifier; }
    void SetUseTextQualifier(bool Value) { FSplitting.UseTextQualifier = Value; }
    std::vector<TFixedColumn> &FixedColumns() { return FFixedColumns; }
    const std::vector<TFixedColumn> &FixedColumns() const { return FFixedColumns; }
    TParseColumnList &Columns() { return FColumns; }
    const TParseColumnList &Columns() const { return FColumns; }
    // The rows whose format differs from the default, by number.
    const TParseRowList &SpecialRows() const { return FSpecialRows; }
    // The series of the last import, the parser's until its user takes them out.
    std::vector<std::unique_ptr<TSerieObject>> &ResultingSeries() { return FResultingSeries; }

    // 0 to 100.
    int32_t GetProgress() const { return FProgress; }

    // Imports the whole table into ResultingSeries, freeing the series of the previous import
    // still held there. A line that cannot be interpreted is reported through OnFailedLine and
    // the import goes on; an input that cannot be read raises EInOutError. A column set to Time
    // whose text was not read is noted in Columns().UnreadTimeColumns(). True when it completes.
    //
    // While a text qualifier is on, a line break inside a qualified field belongs to the field:
    // a row is a record, which may span lines, and rows are counted as records everywhere.
    bool ParseFile();
    // The row of the last import whose qualifier was still open at the end of the input (its
    // field was read to the end); 0 when none was.
    int32_t GetUnclosedQualifierRow() const { return FUnclosedQualifierRow; }
    // Whether the formats of the columns the input has (as the last preview found them) allow an
    // import: X defined in at most one way and at least one column of values or event texts.
    bool ValidateSettings() const;
    // Empty when they do; otherwise a sentence saying what stands in the way.
    QString SettingsProblem() const;

    // The preview: the first rows of the table through OnSetCellValue and OnSetRowText, then the
    // format of every column up to the widest row through OnSetColumnText. LastColumn is the
    // largest field count, LastRow the number of rows shown. An input that cannot be read
    // raises EInOutError, after the hourglass and progress 100 were restored.
    void UpdateTable(int32_t &LastColumn, int32_t &LastRow);

    // Column ColumnNo (from 1), appending the missing columns with their default formats.
    TParseColumn *GetParseColumn(int32_t ColumnNo);
    // The special row RowNo, or nullptr.
    TParseRow *GetParseRow(int32_t RowNo) const;
    TCellDataFormat GetCurrentFormatForColumn(int32_t ColumnNo);
    // Answers the format in force afterwards.
    TCellDataFormat SetCurrentFormatForColumn(int32_t ColumnNo, TCellDataFormat NewCellDataFormat);
    TCellDataFormat GetCurrentFormatForRow(int32_t RowNo) const;
    TCellDataFormat SetCurrentFormatForRow(int32_t RowNo, TCellDataFormat NewCellDataFormat);
    QString GetTextForFormat(TCellDataFormat CellDataFormat) const { return CellDataFormatText(CellDataFormat); }

    // A missing key leaves the settings as they are. A value of the wrong type (or a column
    // format out of range) counts as missing, so damaged settings never stop the wizard.
    void LoadSettingsFromRegistry();
    // A key that cannot be made is left unwritten; a registry file that cannot be saved raises
    // ERegistryException.
    void SaveSettingsToRegistry();
    // Frees all columns and special rows.
    void ClearAllSettings();

    TNotifyEvent OnClearTable;
    TNotifyEvent OnProgressChanged;
    TNotifyEvent OnTableUpdated;
    TFailedToInterpretLineEvent OnFailedLine;
    TSetCellValueEvent OnSetCellValue;
    TSetColumnTextEvent OnSetColumnText;
    TSetRowTextEvent OnSetRowText;
    TTableLineEvent OnTableLineEvent;

private:
    std::unique_ptr<TTableLineReader> OpenInput() const;
    // Starts the count of characters read for a new pass over the input.
    void StartReading(const TTableLineReader &Input);
    // The next record: a line, joined with the lines after it while a qualified field is open.
    bool ReadLine(TTableLineReader &Input, QString &Line);
    bool ReadPhysicalLine(TTableLineReader &Input, QString &Line);
    // Reads and drops the lines before FirstImportedRow.
    void SkipLeadingLines(TTableLineReader &Input);
    bool RowIsWithinLimit(int32_t RowNo) const;
    void SplitLine(const QString &Line, QStringList &Fields) const;
    void SetProgress(int32_t Value);
    // Splits the line into the Clips of the columns; answers the number of fields.
    int32_t SplitIntoColumns(const QString &Line, QStringList &Fields);
    void HandOverSeries();

    FormatSettings FSettings;
    TFileLayout FFileLayout = flTable;
    int32_t FFirstImportedRow = 1;
    int32_t FLastImportedRow = 100;
    bool FSkipLastImportedRowRestriction = true;
    QString FFullFileName;
    bool FReadClipboard = false;
    QString FClipboardSnapshot;
    int32_t FPreviewRowLimit = 100;
    QString FRegistryKey;
    bool FUseDelimiters = true;
    TDelimitedSplitting FSplitting;
    std::vector<TFixedColumn> FFixedColumns;
    TParseColumnList FColumns;
    TParseRowList FSpecialRows;
    std::vector<std::unique_ptr<TSerieObject>> FResultingSeries;
    int32_t FProgress = 0;
    // The last record read ended inside a qualified field.
    bool FRecordLeftOpen = false;
    int32_t FUnclosedQualifierRow = 0;
    int64_t FCharsRead = 0;
    int64_t FTotal = 0;
};
