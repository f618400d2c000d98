/*
 * Turns a preset's axis limits into text for the Parameters page and reads typed limits back.
 * Writing and reading use the same translated "Auto", so the text of an automatic limit parses as
 * automatic again.
 */
#include "shell/options/parameter_scale_texts.h"

#include "core/format/float_format.h"
#include "shell/options/parameter_axis_scale.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString ScaleWord(const char *Word) { return QCoreApplication::translate("TfrmOptions", Word); }

} // namespace

QString ScaleText(const TParameterAxisScale &Preset, const FormatSettings &Settings)
{
    if (Preset.AutomaticMinScale && Preset.AutomaticMaxScale)
        return ScaleWord("Auto");
    // From here at least one limit is fixed: an automatic minimum with a maximum of 50 gives "Auto
    // Min - 50".
    const QString minimum =
        Preset.AutomaticMinScale ? ScaleWord("Auto Min") : FloatToStr(Preset.PresetAxisMin, Settings);
    const QString maximum =
        Preset.AutomaticMaxScale ? ScaleWord("Auto Max") : FloatToStr(Preset.PresetAxisMax, Settings);
    return minimum + QStringLiteral(" - ") + maximum;
}

QString AxisLimitText(bool Automatic, double Value, const FormatSettings &Settings)
{
    // Four significant digits: 1234.56 becomes 1235, so the text can be coarser than the stored
    // value.
    return Automatic ? ScaleWord("Auto") : FloatToStrF(Value, ffGeneral, 4, 4, Settings);
}

std::optional<TAxisLimitEntry> ParseAxisLimit(const QString &Text, const FormatSettings &Settings)
{
    if (Text.trimmed().compare(ScaleWord("Auto"), Qt::CaseInsensitive) == 0)
        return TAxisLimitEntry{true, 0};
    double value = 0;
    if (!TryStrToFloat(Text, value, Settings) || !std::isfinite(value))
        return std::nullopt;
    return TAxisLimitEntry{false, value};
}
