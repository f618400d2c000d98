/*
 * Stores, loads and copies the time stamp of a history entry. SaveToStream calls the virtual
 * SaveItems between the fold marks, so items added by a derived kind land in the same record.
 */
#include "core/model/historic_item.h"

THistoricItem::THistoricItem() : FTimestamp(Now()) {}

void THistoricItem::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 2034)
        FTimestamp = VeltReader.ReadDouble();
    else
        TPersistIt::ReadItemFromStream(id, VeltReader);
}

void THistoricItem::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    SaveItems(VeltWriter);
    VeltWriter.FoldEnd();
}

// An override has to call this one too, or the time stamp is not written.
void THistoricItem::SaveItems(TVeltWriter &VeltWriter) { VeltWriter.WriteDouble(2034, FTimestamp); }

void THistoricItem::AssignTo(TPersistent &Dest) const
{
    if (auto *target = dynamic_cast<THistoricItem *>(&Dest))
        target->FTimestamp = FTimestamp;
    else
        TPersistIt::AssignTo(Dest);
}
