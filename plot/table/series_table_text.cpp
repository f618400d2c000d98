/*
 * Writes the series table as delimited text, either into a string or into a Windows-1252 file.
 * Both ways put an optional or fixed caption line before rows 1 to RowCount(), and build every
 * line from GetCellValue, which leaves a cell's content in CurrentDouble or CurrentString. While
 * the lines are built, FCellSettings points at settings local to the running method, so it has to
 * be set back to FFormatSettings before that method returns.
 */
#include "core/format/float_format.h"
#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"
#include "plot/table/series_table.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

QString Quoted(const QString &Text)
{
    QString quoted = Text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A text field that would break the columns (it holds the delimiter, a quote or a line break)
// is quoted; any other stands as it is.
QString StringField(const QString &Text, QChar Delimiter)
{
    for (const QChar c : Text)
        if (c == Delimiter || c == u'"' || c == u'\r' || c == u'\n')
            return Quoted(Text);
    return Text;
}

} // namespace

FormatSettings TSeriesTable::TextSettings() const
{
    // A copy, so that the table's own FFormatSettings keeps its decimal separator.
    FormatSettings settings = FFormatSettings;
    settings.DecimalSeparator = FDecimalDelimiter;
    return settings;
}

QString TSeriesTable::FieldText(int32_t RowNo, int32_t ColumnNo, const FormatSettings &Settings)
{
    // The address that comes back tells the kind of cell: null for empty, that of CurrentDouble
    // for a number, anything else is read as text.
    const void *value = GetCellValue(RowNo, ColumnNo);
    if (value == nullptr)
        return FIndicateEmptyCells ? FEmptyCellsIndicator : QString();
    // In range for other programs: DBL_MAX rounded to 15 digits would read as infinity.
    if (value == &CurrentDouble)
        return FloatToStrInRange(CurrentDouble, Settings);
    return StringField(CurrentString, FDelimiter);
}

QString TSeriesTable::CaptionLine()
{
    QString line;
    for (int32_t column = 0; column < GetNoOfColumns(); ++column) {
        if (column > 0)
            line += FDelimiter;
        // Row 0 holds the captions; the call is made for what it leaves in CurrentString.
        GetCellValue(0, column);
        line += Quoted(CurrentString);
    }
    return line + LineBreak;
}

QString TSeriesTable::RowLine(int32_t RowNo, const FormatSettings &Settings)
{
    QString line;
    for (int32_t column = 0; column < GetNoOfColumns(); ++column) {
        if (column > 0)
            line += FDelimiter;
        line += FieldText(RowNo, column, Settings);
    }
    return line + LineBreak;
}

void TSeriesTable::MakeString(QString &ResultString)
{
    const FormatSettings settings = TextSettings();
    FCellSettings = &settings;
    ResultString = CaptionLine();
    for (int32_t row = 1; row <= RowCount(); ++row)
        ResultString += RowLine(row, settings);
    FCellSettings = &FFormatSettings;
}

void TSeriesTable::MakeASCIIFile(const QString &FullFileName, bool IncludeHeader)
{
    // Without series no file is written, and one already there stays as it is.
    if (FSeries.empty())
        return;
    const FormatSettings settings = TextSettings();
    FCellSettings = &settings;
    QString text;
    if (IncludeHeader)
        text = CaptionLine();
    for (int32_t row = 1; row <= RowCount(); ++row)
        text += RowLine(row, settings);
    // Set back before saving, as the throw below would otherwise leave it pointing at the local
    // settings.
    FCellSettings = &FFormatSettings;
    if (const auto failure = SaveWholeFile(FullFileName, StringToWindows1252(text)))
        throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(FullFileName, *failure));
}
