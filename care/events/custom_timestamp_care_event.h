#pragma once

#include "care/events/abstract_care_event.h"
#include "platform/base/tdatetime.h"

// A date and time the user enters; Timestamp is its default, a day number held in the XML in
// the user's locale number form.
class TCustomTimestampCareEvent : public TAbstractCareEvent
{
public:
    QString ClassName() const override { return QStringLiteral("TCustomTimestampCareEvent"); }
    int32_t RecordType() const override { return -32; }
    QString GetXmlNodeName() const override { return QStringLiteral("TimeStampCareEvent"); }

    TDateTime GetTimestamp() const { return FTimestamp; }
    void SetTimestamp(TDateTime Value) { FTimestamp = Value; }

    std::unique_ptr<TAbstractCareEvent> Clone() const override { return std::make_unique<TCustomTimestampCareEvent>(); }
    bool Equals(const TObject &Compared) const override;
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TDateTime FTimestamp = 0;
};
