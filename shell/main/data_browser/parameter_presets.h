#pragma once

#include "shell/options/parameter_axis_scale.h"

#include <QString>
#include <memory>
#include <vector>

class TUnitConverter;

// The per-parameter display presets the data browser consults as it reads parameters.
using TParameterPresets = std::vector<std::unique_ptr<TParameterAxisScale>>;

// A parameter was read. The first preset it matches (by ID when one is given, else by name) is
// reset to the source's name, ID and unit when its unit does not convert from the source's; an
// unmatched parameter gets a preset of its own. Names of blanks only are ignored.
void NoteParameterInPresets(TParameterPresets &Presets, const TUnitConverter &Converter, const QString &SourceName,
                            const QString &ParameterID, const QString &SourceUnit);
// The unit of the first preset whose name and ID both equal the parameter's; else UnitToUse stays.
void PreferredUnitFromPresets(const TParameterPresets &Presets, const QString &ParameterName,
                              const QString &ParameterID, QString &UnitToUse);
// The display name of the first preset the parameter matches (as above); else Name stays.
void DisplayNameFromPresets(const TParameterPresets &Presets, const QString &ParameterID, QString &Name);
// The analyzer's substance names of "Qyv600Substance1" to "Qyv600Substance6"; empty otherwise.
QString AnalyzerSubstanceName(const QString &ParameterID);
