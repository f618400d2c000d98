#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "sources/exchange/text_import/qyv_file_parser.h"

#include <array>

namespace {

// The settings the wizard would have made, from the input's first bytes: byte 0 the layout
// (bit 0), fixed widths (bit 1), the text qualifier (bit 2), consecutive delimiters as one
// (bit 3) and the delimiter (bits 4 and 5); bytes 1 to 3 the formats of columns 1 to 3; bytes 4
// to 6 the fixed widths (1 to 31, as the ruler allows). The rest is the table.
constexpr size_t kSettingsBytes = 7;
constexpr std::array<char, 4> kDelimiters = {';', ',', '\t', ' '};

} // namespace

// A text table, previewed and then imported as the import wizard does it.
VOREL_FUZZ_TARGET(text_table)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    std::array<uint8_t, kSettingsBytes> settings{};
    for (size_t i = 0; i < kSettingsBytes && i < Size; ++i)
        settings[i] = Data[i];
    const size_t skipped = Size < kSettingsBytes ? Size : kSettingsBytes;
    const QString file = environment.Place(QStringLiteral("table.txt"), InputBytes(Data + skipped, Size - skipped));

    TQyvFileParser parser(nullptr, FormatSettings());
    parser.SetFullFileName(file);
    parser.SetFileLayout(settings[0] & 1 ? flRecords : flTable);
    parser.SetUseDelimiters(!(settings[0] & 2));
    parser.SetUseTextQualifier(settings[0] & 4);
    parser.SetTextQualifier(QLatin1Char('"'));
    parser.SetTreatConsequtiveDelimitersAsOne(settings[0] & 8);
    parser.Delimiters().set(static_cast<uint8_t>(kDelimiters[(settings[0] >> 4) & 3]));
    parser.GetParseColumn(1)->SetFormatString(QStringLiteral("yyyy-MM-dd hh:mm"));
    for (int32_t column = 1; column <= 3; ++column)
        parser.SetCurrentFormatForColumn(
            column, static_cast<TCellDataFormat>(settings[static_cast<size_t>(column)] % (HighestCellDataFormat + 1)));
    parser.FixedColumns() = {{static_cast<uint16_t>(1 + settings[4] % 31)},
                             {static_cast<uint16_t>(1 + settings[5] % 31)},
                             {static_cast<uint16_t>(1 + settings[6] % 31)}};
    try {
        int32_t lastColumn = 0;
        int32_t lastRow = 0;
        parser.UpdateTable(lastColumn, lastRow);
        if (parser.ValidateSettings())
            parser.ParseFile();
    } catch (const Exception &) {
    }
}
