/*
 * Keeps the text import's settings as named values under one registry key, so that a later run
 * starts where the last one ended. Fixed widths and columns have no stored count: both are
 * numbered from 1, loading walks up until a number is missing, and saving therefore deletes what
 * an earlier, longer list left behind. If the key cannot be opened, loading leaves the parser's
 * settings as they are and saving writes nothing.
 */
#include "platform/registry/registry.h"
#include "sources/exchange/text_import/qyv_file_parser.h"

#include <limits>

// The settings of the text import in the registry.

namespace {

// Loading and saving share these names, and their spelling is part of the stored format: a
// corrected spelling would no longer find the values already stored.
const QString DelimitersName = QStringLiteral("Delimiters");
const QString TextQualifiersName = QStringLiteral("Text Qualifiers");
const QString ConsecutiveName = QStringLiteral("ConsequtiveDelimitersAsOne");
const QString LayoutName = QStringLiteral("FileLayoutRecords");
const QString LastRowName = QStringLiteral("LastRow");
const QString RestrictionName = QStringLiteral("UseLastRowRestriction");

QString FixedColumnName(int32_t n) { return QStringLiteral("FixedColumn") + QString::number(n); }
QString ColumnValueName(int32_t n, const char *what)
{
    return QStringLiteral("Col") + QString::number(n) + QLatin1String(what);
}

// The reads below take a value of the wrong type for a missing one: a damaged value must not
// keep the wizard from starting again and again.
bool HasText(const TRegistry &Registry, const QString &Name)
{
    const TRegDataType type = Registry.GetDataType(Name);
    return type == rdString || type == rdExpandString;
}

bool HasInteger(const TRegistry &Registry, const QString &Name) { return Registry.GetDataType(Name) == rdInteger; }

QString TextOrEmpty(const TRegistry &Registry, const QString &Name)
{
    return HasText(Registry, Name) ? Registry.ReadString(Name) : QString();
}

bool BoolOr(const TRegistry &Registry, const QString &Name, bool Default)
{
    return HasInteger(Registry, Name) ? Registry.ReadBool(Name) : Default;
}

// Stops at the first number without a value. With FixedColumn1 to FixedColumn5 stored and From at
// 4, it deletes 4 and 5 and ends at 6.
void DeleteWhileExists(TRegistry &Registry, int32_t From, const std::function<QString(int32_t)> &Name)
{
    for (int32_t n = From; Registry.ValueExists(Name(n)); ++n)
        Registry.DeleteValue(Name(n));
}

} // namespace

void TQyvFileParser::LoadSettingsFromRegistry()
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(FRegistryKey))
        return;

    FSplitting.Delimiters.reset();
    // The mask keeps the index at 255 or below, the range that saving walks through.
    for (QChar c : TextOrEmpty(registry, DelimitersName))
        FSplitting.Delimiters.set(c.unicode() & 0xFF);

    // One value carries both settings: an empty text means that no qualifier is used, and of a
    // longer text only the first character counts.
    const QString qualifier = TextOrEmpty(registry, TextQualifiersName);
    FSplitting.UseTextQualifier = !qualifier.isEmpty();
    FSplitting.TextQualifier = qualifier.isEmpty() ? QChar() : qualifier[0];

    FSplitting.TreatConsequtiveDelimitersAsOne = BoolOr(registry, ConsecutiveName, false);
    // Without a stored row the current one stays, unlike the switches around it, which fall back
    // to a fixed default.
    if (HasInteger(registry, LastRowName))
        SetLastImportedRow(registry.ReadInteger(LastRowName));
    SetSkipLastImportedRowRestriction(BoolOr(registry, RestrictionName, true));
    // The layout has to be set before the columns are read, because DefaultColumnFormat below
    // depends on it.
    SetFileLayout(BoolOr(registry, LayoutName, false) ? flRecords : flTable);

    FFixedColumns.clear();
    for (int32_t n = 1; HasInteger(registry, FixedColumnName(n)); ++n) {
        // Clamped before the cast, which would otherwise wrap: 70000 becomes 65535 and not 4464,
        // and -5 becomes 0.
        const int32_t width = registry.ReadInteger(FixedColumnName(n));
        FFixedColumns.push_back(
            {static_cast<uint16_t>(std::clamp<int32_t>(width, 0, std::numeric_limits<uint16_t>::max()))});
    }

    FColumns.Clear();
    // The separator's value marks that a column exists, whatever its type. A damaged separator
    // thus costs only itself, and the columns after it are still read.
    for (int32_t n = 1; registry.ValueExists(ColumnValueName(n, "DecimalSep")); ++n) {
        auto column = std::make_unique<TParseColumn>(FSettings);
        const QString separator = TextOrEmpty(registry, ColumnValueName(n, "DecimalSep"));
        column->SetUsedDecimalSeparator(separator.isEmpty() ? FSettings.DecimalSeparator : separator[0]);
        column->SetFormatString(TextOrEmpty(registry, ColumnValueName(n, "FormatString")));
        column->SetNumber(n);
        const QString formatName = ColumnValueName(n, "DataFormat");
        // The -1 fails the range check below just as an unknown number does, so a missing format
        // and an invalid one both end in the layout's default.
        const int32_t format = HasInteger(registry, formatName) ? registry.ReadInteger(formatName) : -1;
        column->SetDataFormat(format >= 0 && format <= HighestCellDataFormat ? static_cast<TCellDataFormat>(format)
                                                                             : DefaultColumnFormat(FFileLayout, n));
        FColumns.Add(std::move(column));
    }
}

void TQyvFileParser::SaveSettingsToRegistry()
{
    TRegistry registry;
    if (!registry.OpenKey(FRegistryKey, true))
        return;

    QString delimiters;
    // Code 0 cannot be kept: a stored text ends at its first zero, which would lose every
    // delimiter after it.
    for (int code = 1; code < 256; ++code) {
        if (FSplitting.Delimiters.test(static_cast<size_t>(code)))
            delimiters.append(QChar(code));
    }
    registry.WriteString(DelimitersName, delimiters);
    registry.WriteString(TextQualifiersName,
                         FSplitting.UseTextQualifier ? QString(FSplitting.TextQualifier) : QString());
    registry.WriteBool(ConsecutiveName, FSplitting.TreatConsequtiveDelimitersAsOne);
    registry.WriteBool(LayoutName, FFileLayout == flRecords);
    registry.WriteInteger(LastRowName, FLastImportedRow);
    registry.WriteBool(RestrictionName, FSkipLastImportedRowRestriction);

    const auto fixedCount = static_cast<int32_t>(FFixedColumns.size());
    for (int32_t n = 1; n <= fixedCount; ++n)
        registry.WriteInteger(FixedColumnName(n), FFixedColumns[static_cast<size_t>(n - 1)].WidthInChars);
    // Without this, going from five widths to three would bring back the old fourth and fifth at
    // the next load.
    DeleteWhileExists(registry, fixedCount + 1, FixedColumnName);

    for (const auto &column : FColumns) {
        const int32_t n = column->GetNumber();
        registry.WriteString(ColumnValueName(n, "DecimalSep"), QString(column->GetUsedDecimalSeparator()));
        registry.WriteString(ColumnValueName(n, "FormatString"), column->GetFormatString());
        registry.WriteInteger(ColumnValueName(n, "DataFormat"), column->GetDataFormat());
    }
    // Each kind of value gets its own pass, so a gap in one does not keep leftovers of the others.
    // Starting at Count() + 1 relies on the columns being numbered from 1 without gaps.
    for (const char *what : {"DecimalSep", "FormatString", "DataFormat"})
        DeleteWhileExists(registry, FColumns.Count() + 1, [what](int32_t n) { return ColumnValueName(n, what); });
    registry.CloseKey();
}
