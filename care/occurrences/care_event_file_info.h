#pragma once

#include "core/persist/persist_it.h"

#include <QString>

// Whose care data file this is and how the data browser names its data: record -33.
class TCareEventFileInfo : public TPersistIt
{
public:
    QString ClassName() const override { return QStringLiteral("TCareEventFileInfo"); }
    int32_t RecordType() const override { return -33; }

    QString PatientID;
    QString TreeDisplayName;

    // String items 2051 TreeDisplayName and 2061 PatientID.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TCareEventFileInfo>(); }

protected:
    void AssignTo(TPersistent &Dest) const override;
};
