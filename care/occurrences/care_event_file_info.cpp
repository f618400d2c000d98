/*
 * Writes and reads the patient ID and display name as two numbered string items within one fold,
 * and copies them between objects of this kind.
 */
#include "care/occurrences/care_event_file_info.h"

namespace {

constexpr int32_t idTreeDisplayName = 2051;
constexpr int32_t idPatientID = 2061;

} // namespace

void TCareEventFileInfo::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    VeltWriter.WriteString(idTreeDisplayName, TreeDisplayName);
    VeltWriter.WriteString(idPatientID, PatientID);
    VeltWriter.FoldEnd();
}

// Items are told apart by id, so their order is free and a missing one leaves its field unchanged.
void TCareEventFileInfo::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == idTreeDisplayName)
        TreeDisplayName = VeltReader.ReadString();
    else if (id == idPatientID)
        PatientID = VeltReader.ReadString();
    else
        TPersistIt::ReadItemFromStream(id, VeltReader);
}

void TCareEventFileInfo::AssignTo(TPersistent &Dest) const
{
    auto *info = dynamic_cast<TCareEventFileInfo *>(&Dest);
    // Any other kind of destination is left to the base class.
    if (!info) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    info->PatientID = PatientID;
    info->TreeDisplayName = TreeDisplayName;
}
