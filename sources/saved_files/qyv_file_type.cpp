/*
 * Maps a series to its class code by runtime type; the first match wins.
 */
#include "sources/saved_files/qyv_file_type.h"

#include "core/series/histogram_serie.h"
#include "core/series/std_sem_serie.h"
#include "core/series/yy_serie.h"

TExtraFileInformation GetExtraFileInformation(const TSerieObject *ASerieObject)
{
    if (dynamic_cast<const TYYSerie *>(ASerieObject))
        return efiTYYSerie;
    if (dynamic_cast<const THistogramSerie *>(ASerieObject))
        return efiTHistogramSerie;
    if (dynamic_cast<const TStdSEMSerie *>(ASerieObject))
        return efiTStdSEMSerie;
    // Tested after the special kinds, so that one derived from TSerie keeps its own code.
    if (dynamic_cast<const TSerie *>(ASerieObject))
        return efiTSerie;
    // A null pointer ends here too.
    return efiTSerieObject;
}
