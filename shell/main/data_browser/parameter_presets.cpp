/*
 * Keeps a list of presets, each tying a parameter's name and ID to a display name and a unit, and
 * answers lookups in it. Noting a parameter either adds a preset or tests the unit of the one
 * already there; the two lookups only read the list and leave their output argument alone when
 * nothing fits. The order of the list matters, since a search stops at its first hit. The
 * substance names come from a fixed table and do not use the list.
 */
#include "shell/main/data_browser/parameter_presets.h"

#include "core/units/unit_converter.h"
#include "platform/base/exception.h"

#include <QCoreApplication>
#include <array>

namespace {

TParameterAxisScale *MatchingPreset(const TParameterPresets &Presets, const QString &Name, const QString &ID)
{
    // A parameter without an ID can still hit a preset that carries one, as then only the names
    // are compared. The list keeps ownership of the preset returned.
    for (const std::unique_ptr<TParameterAxisScale> &preset : Presets)
        if (ID.isEmpty() ? preset->ParameterName == Name : preset->ParameterID == ID)
            return preset.get();
    return nullptr;
}

} // namespace

void NoteParameterInPresets(TParameterPresets &Presets, const TUnitConverter &Converter, const QString &SourceName,
                            const QString &ParameterID, const QString &SourceUnit)
{
    if (SourceName.trimmed().isEmpty())
        return;
    if (TParameterAxisScale *preset = MatchingPreset(Presets, SourceName, ParameterID)) {
        try {
            double slope = 0;
            double intercept = 0;
            // Only whether this throws counts; slope and intercept are dropped.
            Converter.ConvertUnit(SourceUnit, preset->UsedParameterUnit, ParameterID, slope, intercept);
        } catch (const Exception &) {
            // The preset's unit no longer fits this parameter: it starts again from the source.
            preset->ParameterName = SourceName;
            preset->ParameterDisplayName = SourceName;
            preset->ParameterID = ParameterID;
            // A source without a unit leaves the preset's old unit standing.
            if (!SourceUnit.isEmpty())
                preset->UsedParameterUnit = SourceUnit;
        }
        return;
    }
    auto preset = std::make_unique<TParameterAxisScale>();
    preset->ParameterName = SourceName;
    preset->ParameterDisplayName = SourceName;
    preset->ParameterID = ParameterID;
    preset->UsedParameterUnit = SourceUnit;
    Presets.push_back(std::move(preset));
}

void PreferredUnitFromPresets(const TParameterPresets &Presets, const QString &ParameterName,
                              const QString &ParameterID, QString &UnitToUse)
{
    // Stricter than MatchingPreset: an empty ID fits only a preset whose ID is empty too.
    for (const std::unique_ptr<TParameterAxisScale> &preset : Presets)
        if (preset->ParameterName == ParameterName && preset->ParameterID == ParameterID) {
            UnitToUse = preset->UsedParameterUnit;
            return;
        }
}

void DisplayNameFromPresets(const TParameterPresets &Presets, const QString &ParameterID, QString &Name)
{
    if (const TParameterAxisScale *preset = MatchingPreset(Presets, Name, ParameterID))
        Name = preset->ParameterDisplayName;
}

QString AnalyzerSubstanceName(const QString &ParameterID)
{
    static const QString prefix = QStringLiteral("Qyv600Substance");
    static constexpr std::array<const char *, 6> names{"Glucose", "Lactate",   "Glycerol",
                                                       "Urea",    "Glutamate", "Pyruvate"};
    if (ParameterID.size() != prefix.size() + 1 || !ParameterID.startsWith(prefix))
        return {};
    const int number = ParameterID.back().digitValue();
    // digitValue gives -1 for a character that is no digit, so the lower bound rejects it along
    // with 0. "Qyv600Substance4" passes and reads names[3], "Urea".
    if (number < 1 || number > static_cast<int>(names.size()))
        return {};
    return QCoreApplication::translate("TfrmMain", names[static_cast<size_t>(number - 1)]);
}
