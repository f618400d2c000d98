#pragma once

#include "core/format/format_settings.h"
#include "core/persist/persist_it.h"
#include "platform/base/tdatetime.h"

#include <QString>

// A time-stamped entry of a history (the patient key's earlier identities and codes). It has no
// record type of its own: its kinds give one, and SaveToStream writes one fold of that type.
class THistoricItem : public TPersistIt
{
public:
    // Stamped with the current local date and time.
    THistoricItem();
    QString ClassName() const override { return QStringLiteral("THistoricItem"); }

    TDateTime GetTimestamp() const { return FTimestamp; }
    void SetTimestamp(TDateTime Value) { FTimestamp = Value; }

    // Item 2034 is the time stamp; kinds read their own items and pass the rest on.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // One fold of the record type around SaveItems.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // Writes item 2034; kinds append their items.
    virtual void SaveItems(TVeltWriter &VeltWriter);
    // A text describing the entry, its times in the user's format; empty here.
    QString Information() const { return Information(SystemFormatSettings()); }
    // The same with the given number and date formats (tests pin them).
    virtual QString Information(const FormatSettings &) const { return QString(); }

protected:
    // Into another history entry: the time stamp. Other targets raise the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    TDateTime FTimestamp;
};
