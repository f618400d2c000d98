#include "core/datasets/yy_data_set.h"

TYYDataSet::TYYDataSet()
{
    SetSupportedAxisFormats_X({sacValue});
    SetInhibitSort(true);
}

TQyvDataSetPtr TYYDataSet::Create() const { return TQyvDataSetPtr(new TYYDataSet); }

QString TYYDataSet::DoGetXAxisText() const
{
    const auto &ancestors = GetAncestorDataSets();
    if (ancestors.size() != 2 || ancestors[1] == nullptr)
        return {};
    return ancestors[1]->GetYAxisText();
}

QString TYYDataSet::DoGetYAxisText() const
{
    const auto &ancestors = GetAncestorDataSets();
    if (ancestors.size() != 2 || ancestors[0] == nullptr)
        return {};
    return ancestors[0]->GetYAxisText();
}
