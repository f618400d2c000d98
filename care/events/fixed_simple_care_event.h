/*
 * Declares a care event that carries one extra text and overrides the base class's methods so that
 * comparison, XML, stream and assignment include it. A new event starts with an empty text.
 */
#pragma once

#include "care/events/abstract_care_event.h"

// A plain choice; ExportAs is the text the research export writes for it.
class TFixedSimpleCareEvent : public TAbstractCareEvent
{
public:
    QString ClassName() const override { return QStringLiteral("TFixedSimpleCareEvent"); }
    int32_t RecordType() const override { return -3; }
    QString GetXmlNodeName() const override { return QStringLiteral("SimpleCareEvent"); }

    // The reference points at the member, so it sees later SetExportAs calls and must not outlive
    // the event.
    const QString &GetExportAs() const { return FExportAs; }
    void SetExportAs(const QString &Value) { FExportAs = Value; }

    std::unique_ptr<TAbstractCareEvent> Clone() const override { return std::make_unique<TFixedSimpleCareEvent>(); }
    bool Equals(const TObject &Compared) const override;
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FExportAs;
};
