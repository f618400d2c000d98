/*
 * Restricts a line edit to text that is, or can still become, a number in the given format
 * settings. The validator tests the shape of the text and lets the parser decide whether it is
 * complete. The edit reads and writes with the same settings, so SetFormatSettings replaces both
 * together.
 */
#include "core/controls/number_edit.h"

#include "core/format/float_format.h"

#include <QRegularExpression>
#include <QValidator>

namespace {

// Accepts every text on the way to a number of the settings, and only those.
class TNumberTextValidator : public QValidator
{
public:
    // The separator is escaped, as a point in a pattern would match any character.
    TNumberTextValidator(const FormatSettings &Settings, QObject *parent)
        : QValidator(parent), FSettings(Settings),
          FShape(QStringLiteral("^ *[+-]?[0-9]*(%1[0-9]*)?([eE][+-]?[0-9]*)? *$")
                     .arg(QRegularExpression::escape(QString(Settings.DecimalSeparator))))
    {
    }

    State validate(QString &input, int & /*pos*/) const override
    {
        if (!FShape.match(input).hasMatch())
            return Invalid;
        double value = 0;
        // A lone minus sign has the right shape but does not parse, so it is Intermediate and may
        // stand.
        return TryStrToFloat(input, value, FSettings) ? Acceptable : Intermediate;
    }

private:
    FormatSettings FSettings;
    QRegularExpression FShape;
};

} // namespace

TQyvNumberEdit::TQyvNumberEdit(QWidget *parent) : QLineEdit(parent) { SetFormatSettings(SystemFormatSettings()); }

bool TQyvNumberEdit::IsNumber() const
{
    double value = 0;
    return TryStrToFloat(text(), value, FFormatSettings);
}

double TQyvNumberEdit::GetValue() const { return StrToFloat(text(), FFormatSettings); }

void TQyvNumberEdit::SetValue(double Value) { setText(FloatToStr(Value, FFormatSettings)); }

void TQyvNumberEdit::SetFormatSettings(const FormatSettings &Value)
{
    FFormatSettings = Value;
    // setValidator does not delete the validator it replaces; on the first call there is none and
    // delete does nothing.
    delete validator();
    setValidator(new TNumberTextValidator(FFormatSettings, this));
}
