// The Color key: the fifteen series colours and the two general colours, all or nothing.

#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "plot/control/serie_colors.h"
#include "shell/settings/vorel_state_control.h"

namespace {

// Stored names count from 1 while the arrays count from 0: index 0 is "Color 1".
QString SerieColorName(size_t Index) { return QStringLiteral("Color %1").arg(Index + 1); }
QString GeneralColorName(size_t Index) { return QStringLiteral("GeneralColor %1").arg(Index + 1); }

// Every value, or false when one is missing or not an integer.
bool ReadAllColors(const TRegistry &Registry, TSerieColors &Series, TPlotColors &General)
{
    // The first failing read throws out of both loops, so the arrays may be partly filled when
    // false is returned and the caller must discard them.
    try {
        for (size_t i = 0; i < Series.size(); ++i)
            Series[i] = static_cast<TColor>(Registry.ReadInteger(SerieColorName(i)));
        for (size_t i = 0; i < General.size(); ++i)
            General[i] = static_cast<TColor>(Registry.ReadInteger(GeneralColorName(i)));
        return true;
    } catch (const ERegistryException &) {
        return false;
    }
}

} // namespace

void TVorelStateControl::LoadColorSettings()
{
    // Reading into local arrays keeps a half-read set away from the program's colours; they are
    // copied only after every value has been read.
    TSerieColors series{};
    TPlotColors general{};
    if (OpenForReading(RegPathColor) && ReadAllColors(*Registry, series, general)) {
        SerieColors = series;
        PlotColors = general;
    } else {
        // Reached both when the key cannot be opened and when a single colour is missing.
        InitDefaultSerieColors();
    }
    Registry->CloseKey();
}

void TVorelStateControl::StoreColorSettings()
{
    if (!OpenForWriting(RegPathColor))
        return;
    // Every colour has to be written, as ReadAllColors rejects the whole set if one is absent. The
    // names come from the same two helpers on both sides.
    for (size_t i = 0; i < SerieColors.size(); ++i)
        Registry->WriteInteger(SerieColorName(i), static_cast<int32_t>(SerieColors[i]));
    for (size_t i = 0; i < PlotColors.size(); ++i)
        Registry->WriteInteger(GeneralColorName(i), static_cast<int32_t>(PlotColors[i]));
    Registry->CloseKey();
}
