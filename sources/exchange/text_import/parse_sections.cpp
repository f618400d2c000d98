#include "sources/exchange/text_import/parse_sections.h"

TParseColumn::TParseColumn(const FormatSettings &Settings)
    : TParseSection(Settings.DecimalSeparator), FNumberSettings(Settings),
      FQyvStrToDateTime(std::make_unique<TQyvStrToDateTime>(Settings))
{
}

TParseColumn::~TParseColumn() = default;

void TParseColumn::SetFormatString(const QString &Value)
{
    TParseSection::SetFormatString(Value);
    FQyvStrToDateTime->SetFormatString(Value);
}

const FormatSettings &TParseColumn::NumberSettings() const
{
    FNumberSettings.DecimalSeparator = GetUsedDecimalSeparator();
    return FNumberSettings;
}

void TParseColumnList::ClearClips()
{
    for (const auto &column : *this)
        column->SetClip(QString());
}
