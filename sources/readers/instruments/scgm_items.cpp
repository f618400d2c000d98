/*
 * Compares and copies text-section items by their section marker, and registers the browse item
 * kinds of the glucose monitor's file.
 */
#include "sources/readers/instruments/scgm_items.h"

// A "[HEAD]" and an "[ANAMNESE]" item of one file differ in FSection, so it is compared on top of
// what the base class compares.
bool TSCGMTextSection::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TSCGMTextSection *>(&BrowseItem);
    return other && FSection == other->FSection && TPartOfFileVariable::DoEquals(BrowseItem);
}

// DisplaySection finds its text through the marker, so a copy must carry it along.
void TSCGMTextSection::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TSCGMTextSection *>(&Dest))
        dest->FSection = FSection;
    TPartOfFileVariable::AssignTo(Dest);
}

void RegisterSCGMBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMFile>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMReferenceGroup>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMReferenceSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMReferenceValueSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMReferenceVialSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMDataSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMEventSeries>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TSCGMTextSection>());
}
