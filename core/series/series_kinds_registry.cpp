/*
 * Adds the series kinds to the class registry in a fixed order and then registers the quick-save
 * wrapper. The order matters because CreateSeries returns the first class whose record type
 * matches, so a class placed earlier wins over a later one with the same type.
 */
#include "core/series/series_kinds_registry.h"

#include "core/series/event_serie.h"
#include "core/series/histogram_serie.h"
#include "core/series/multibar_series.h"
#include "core/series/plexa_data_series.h"
#include "core/series/qyv600_serie.h"
#include "core/series/serie_quick_save.h"
#include "core/series/serie_registry.h"
#include "core/series/std_sem_serie.h"
#include "core/series/video_serie.h"
#include "core/series/yy_serie.h"

void RegisterSeriesKinds()
{
    RegisterSerieObjectClass(SerieObjectClassOf<TQyv600Serie>());
    RegisterSerieObjectClass(SerieObjectClassOf<TYYSerie>());
    RegisterSerieObjectClass(SerieObjectClassOf<THistogramSerie>());
    RegisterSerieObjectClass(SerieObjectClassOf<TEventSerie>());
    RegisterSerieObjectClass(SerieObjectClassOf<TVideoSerie>());
    RegisterSerieObjectClass(SerieObjectClassOf<TStdSEMSerie>());
    RegisterSerieObjectClass(SerieObjectClassOf<TMultibarSeries>());
    RegisterSerieObjectClass(SerieObjectClassOf<TPlexaDataSeries>());
    RegisterSerieQuickSave();
}
