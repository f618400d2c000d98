/*
 * Carries the two durations of an adverse event's definition through files and copies, each step
 * adding them to what the base data set does.
 */
#include "care/adverse_events/adverse_event_data_set.h"

namespace {

enum : int32_t { idValidityLimit = 2036, idTimeConstraint = 2038 };

} // namespace

TQyvDataSetPtr TAdverseEventDataSet::Create() const { return TQyvDataSetPtr(new TAdverseEventDataSet); }

void TAdverseEventDataSet::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    TQyvDataSet::SaveDataSetItems(VeltWriter);
    VeltWriter.WriteDouble(idValidityLimit, validityLimit);
    VeltWriter.WriteDouble(idTimeConstraint, timeConstraint);
}

bool TAdverseEventDataSet::ReadDataSetItem(int32_t id, TVeltReader &VeltReader)
{
    // Items are recognised by identifier, so their order in the file does not matter here;
    // identifiers not listed are left to the base class.
    switch (id) {
    case idValidityLimit:
        validityLimit = VeltReader.ReadDouble();
        return true;
    case idTimeConstraint:
        timeConstraint = VeltReader.ReadDouble();
        return true;
    default:
        return TQyvDataSet::ReadDataSetItem(id, VeltReader);
    }
}

void TAdverseEventDataSet::AssignTo(TPersistent &Dest) const
{
    TQyvDataSet::AssignTo(Dest);
    // A destination of another kind takes the base part only.
    if (auto *dataSet = dynamic_cast<TAdverseEventDataSet *>(&Dest)) {
        dataSet->timeConstraint = timeConstraint;
        dataSet->validityLimit = validityLimit;
    }
}
