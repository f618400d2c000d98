/*
 * Enters eight series classes in the series registry and then registers the quick save. Each entry
 * is made by SerieObjectClassOf from the class named as its template argument, so a further kind
 * needs its header included here and a line of its own in the function.
 */
#include "core/model/series_kinds_registry.h"

#include "core/model/event_serie.h"
#include "core/model/histogram_serie.h"
#include "core/model/multibar_series.h"
#include "core/model/plexa_data_series.h"
#include "core/model/qyv600_serie.h"
#include "core/model/serie_quick_save.h"
#include "core/model/serie_registry.h"
#include "core/model/std_sem_serie.h"
#include "core/model/video_serie.h"
#include "core/model/yy_serie.h"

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
