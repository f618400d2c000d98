/*
 * Looks in a text for the identity of the patients behind a series; the plot version asks the
 * series version for one series after another and stops at the first hit.
 */
#include "plot/control/patient_named_in_text.h"

#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "plot/control/qyv_object_plot.h"

bool NamesAPatientOf(const TSerieObject &Series, const QString &Text)
{
    // A blank identity must be refused first, since every string contains the empty one.
    const auto holds = [&](const QString &Identity) {
        return !Identity.trimmed().isEmpty() && Text.contains(Identity.trimmed(), Qt::CaseInsensitive);
    };
    const TBrowseItem *variable = Series.GetDataSet() ? Series.GetDataSet()->GetVariable() : nullptr;
    if (!variable)
        return false;
    // Other browse items are checked by patient ID alone.
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(variable);
    return holds(variable->GetUniquePatientInformation().GetPatientID()) || (disc && holds(disc->GetPatientLastName()));
}

bool NamesAPatientOf(const TQyvObjectPlot &Plot, const QString &Text)
{
    for (const TSerieObject *serie : Plot.GetSeries().Items())
        if (NamesAPatientOf(*serie, Text))
            return true;
    return false;
}
