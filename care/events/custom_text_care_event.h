/*
 * Extends the common care event with one default text and identifies the kind by its own record
 * type and XML element name. Saving and reading must treat that text alike in both formats.
 */
#pragma once

#include "care/events/abstract_care_event.h"

// A text the user types; Event is its default.
class TCustomTextCareEvent : public TAbstractCareEvent
{
public:
    QString ClassName() const override { return QStringLiteral("TCustomTextCareEvent"); }
    int32_t RecordType() const override { return -2; }
    QString GetXmlNodeName() const override { return QStringLiteral("TextEvent"); }

    const QString &GetEvent() const { return FEvent; }
    void SetEvent(const QString &Value) { FEvent = Value; }

    // Gives a blank object of the same class; the default text is not copied here but by AssignTo.
    std::unique_ptr<TAbstractCareEvent> Clone() const override { return std::make_unique<TCustomTextCareEvent>(); }
    bool Equals(const TObject &Compared) const override;
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    // Empties the default text as well.
    void DoAddDefaultIfNeeded() override;
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FEvent;
};
