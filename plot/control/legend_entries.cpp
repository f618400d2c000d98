/*
 * Turns each series into one legend entry, in the order given, reading the line and point flags
 * from the series' set of plot types.
 */
#include "plot/control/legend_entries.h"

#include "core/series/event_serie.h"
#include "core/series/serie_object.h"

std::vector<TAnnotationLegendEntry> LegendEntriesOf(const std::vector<TSerieObject *> &Series)
{
    std::vector<TAnnotationLegendEntry> entries;
    entries.reserve(Series.size());
    for (const TSerieObject *serie : Series) {
        TAnnotationLegendEntry entry;
        entry.Caption = serie->GetCaption();
        entry.Color = serie->GetColor();
        entry.DrawsLine = serie->PlotTypesSet.Contains(ptypLine);
        // Either point type is enough to set the flag.
        entry.DrawsPoints =
            serie->PlotTypesSet.Contains(ptypPoints) || serie->PlotTypesSet.Contains(ptypAutomaticPoints);
        // The cast gives null for any series that is not a TEventSerie or derived from it.
        entry.IsEventSeries = dynamic_cast<const TEventSerie *>(serie) != nullptr;
        entry.Marker = serie->GetPointMarker();
        entries.push_back(entry);
    }
    return entries;
}
