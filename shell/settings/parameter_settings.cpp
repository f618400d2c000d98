// The Parameter Settings key: the default time interval and one subkey per axis preset.

#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/shell_log.h"

namespace {

// Applies when the key opens but holds no interval; if the key cannot be opened, the interval is
// left unchanged.
constexpr double DefaultTimeIntervalWhenMissing = 1.0; // days

// Builds a preset from the subkey that is open at the time of the call. Each field has its own
// fallback, so an incomplete subkey still gives a whole preset, with automatic scaling at both
// ends.
std::unique_ptr<TParameterAxisScale> ReadPreset(const TSettingsReads &Reads)
{
    auto preset = std::make_unique<TParameterAxisScale>();
    preset->AutomaticMaxScale = Reads.Bool(QStringLiteral("AutoMax")).value_or(true);
    preset->AutomaticMinScale = Reads.Bool(QStringLiteral("AutoMin")).value_or(true);
    preset->ParameterName = Reads.String(QStringLiteral("Name")).value_or(QString());
    // Falls back on ParameterName, which must therefore be read first.
    preset->ParameterDisplayName = Reads.String(QStringLiteral("DisplayName")).value_or(preset->ParameterName);
    preset->ParameterID = Reads.String(QStringLiteral("ParamID")).value_or(QString());
    preset->UsedParameterUnit = Reads.String(QStringLiteral("Param Unit")).value_or(QString());
    preset->PresetAxisMax = Reads.Float(QStringLiteral("Max")).value_or(0);
    preset->PresetAxisMin = Reads.Float(QStringLiteral("Min")).value_or(0);
    preset->ParameterColor = static_cast<TColor>(Reads.Integer(QStringLiteral("Color")).value_or(0));
    return preset;
}

// Writes into whichever key the caller has opened; the value names must match those in ReadPreset,
// or a field silently returns as its fallback.
void WritePreset(TRegistry &Registry, const TParameterAxisScale &Preset)
{
    Registry.WriteBool(QStringLiteral("AutoMax"), Preset.AutomaticMaxScale);
    Registry.WriteBool(QStringLiteral("AutoMin"), Preset.AutomaticMinScale);
    Registry.WriteString(QStringLiteral("Name"), Preset.ParameterName);
    Registry.WriteString(QStringLiteral("DisplayName"), Preset.ParameterDisplayName);
    Registry.WriteString(QStringLiteral("ParamID"), Preset.ParameterID);
    Registry.WriteString(QStringLiteral("Param Unit"), Preset.UsedParameterUnit);
    Registry.WriteFloat(QStringLiteral("Max"), Preset.PresetAxisMax);
    Registry.WriteFloat(QStringLiteral("Min"), Preset.PresetAxisMin);
    Registry.WriteInteger(QStringLiteral("Color"), static_cast<int32_t>(Preset.ParameterColor));
}

// A "\" would split the subkey into nested keys; the value "Name" keeps the real name.
QString PresetKeyName(const TParameterAxisScale &Preset)
{
    // Name "A\B" with ID "7" becomes "A/B 7". Presets with the same name and ID share one subkey,
    // so the one written last remains.
    QString name = Preset.ParameterName + QLatin1Char(' ') + Preset.ParameterID;
    return name.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

void TVorelStateControl::LoadAxisScaleSettings()
{
    // Cleared before the key is opened, so a key that cannot be opened leaves an empty list rather
    // than the earlier presets.
    FListOfParameterAxisScale.clear();
    if (!OpenForReading(RegPathParameterSettings))
        return;
    const TSettingsReads reads(*Registry);
    if (const auto value = reads.Bool(QStringLiteral("DisplayDefaultTimeIntervalWhenAutoscaling")))
        FDisplayDefaultTimeIntervalWhenAutoscaling = *value;
    FDefaultTimeInterval = reads.Float(QStringLiteral("DefaultTimeInterval")).value_or(DefaultTimeIntervalWhenMissing);
    // The names are taken while the parent key is still open, since the loop moves the same
    // Registry object on to the subkeys. The two general values above are read before it for the
    // same reason.
    const QStringList names = Registry->GetKeyNames();
    for (const QString &name : names) {
        // The path is given in full each time, so there is no need to return to the parent key
        // between presets. A subkey that cannot be opened is skipped.
        if (!OpenForReading(RegPathParameterSettings + QLatin1Char('\\') + name))
            continue;
        FListOfParameterAxisScale.push_back(ReadPreset(TSettingsReads(*Registry)));
    }
    Registry->CloseKey();
}

void TVorelStateControl::SaveParameterSettings()
{
    if (!OpenForWriting(RegPathParameterSettings))
        return;
    // A subkey left from a removed preset would be listed by GetKeyNames and loaded again, so the
    // old contents go before anything is written.
    EmptyOpenKey(true);
    // This value and the interval belong to the parent key and must be written before the loop
    // opens a subkey.
    Registry->WriteBool(QStringLiteral("DisplayDefaultTimeIntervalWhenAutoscaling"),
                        FDisplayDefaultTimeIntervalWhenAutoscaling);
    Registry->WriteDateTime(QStringLiteral("DefaultTimeInterval"), FDefaultTimeInterval);
    for (const auto &preset : FListOfParameterAxisScale) {
        // The try stands inside the loop so that one failure costs one preset: if the second of
        // three throws, it is logged and the third is still written.
        try {
            if (OpenForWriting(RegPathParameterSettings + QLatin1Char('\\') + PresetKeyName(*preset)))
                WritePreset(*Registry, *preset);
        } catch (const Exception &E) {
            qCWarning(lcShell).noquote()
                << QStringLiteral("The preset \"%1\" was not saved: %2").arg(preset->ParameterName, E.Message());
        }
    }
    Registry->CloseKey();
}
