#include "core/browse/browse_virtual_data.h"

bool TCalculatedParameter::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TCalculatedParameter *>(&BrowseItem);
    return other && FPatternIndex == other->FPatternIndex &&
           FPatternFullFileName.compare(other->FPatternFullFileName, Qt::CaseInsensitive) == 0 &&
           TVirtualData::DoEquals(BrowseItem);
}

void TCalculatedParameter::AssignTo(TPersistent &Dest) const
{
    // The common fields first: a destination that is no browse item raises before anything else.
    TVirtualData::AssignTo(Dest);
    if (auto *dest = dynamic_cast<TCalculatedParameter *>(&Dest)) {
        dest->FPatternIndex = FPatternIndex;
        dest->FPatternFullFileName = FPatternFullFileName;
    }
}
