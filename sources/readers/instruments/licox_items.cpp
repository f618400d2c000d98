/*
 * Compares, copies and registers the recording's browse items; a column item carries its unit and
 * calculation method through both operations, so that a copy still finds its column.
 */
#include "sources/readers/instruments/licox_items.h"

bool TLicoxDataSeries::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TLicoxDataSeries *>(&BrowseItem);
    return other && FCalculationMethod == other->FCalculationMethod && FUnitName == other->FUnitName &&
           TPartOfFileVariable::DoEquals(BrowseItem);
}

// A destination of another kind gets only what the base class assigns; the two fields are skipped.
void TLicoxDataSeries::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TLicoxDataSeries *>(&Dest)) {
        dest->FCalculationMethod = FCalculationMethod;
        dest->FUnitName = FUnitName;
    }
    TPartOfFileVariable::AssignTo(Dest);
}

void RegisterLicoxBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TLicoxFile>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TLicoxDataSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TLicoxEventSeries>());
}
