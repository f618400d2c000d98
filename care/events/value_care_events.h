/*
 * Declares a fixed numeric choice and, derived from it, a number the user can type with optional
 * bounds. The subclass inherits Value and its storage and extends the same virtual methods, so a
 * cast to TFixedValueCareEvent matches both classes. Telling them apart takes a cast to
 * TCustomValueCareEvent.
 */
#pragma once

#include "care/events/abstract_care_event.h"

// A choice that stands for a number. The XML holds Value in the user's locale form.
class TFixedValueCareEvent : public TAbstractCareEvent
{
public:
    QString ClassName() const override { return QStringLiteral("TFixedValueCareEvent"); }
    int32_t RecordType() const override { return -4; }
    QString GetXmlNodeName() const override { return QStringLiteral("ValueCareEvent"); }

    double GetValue() const { return FValue; }
    void SetValue(double Value) { FValue = Value; }

    std::unique_ptr<TAbstractCareEvent> Clone() const override { return std::make_unique<TFixedValueCareEvent>(); }
    bool Equals(const TObject &Compared) const override;
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    double FValue = 0;
};

// A number the user types; Value is its default. The limits apply only while their Use flag is
// set, and are written in the XML number form.
class TCustomValueCareEvent : public TFixedValueCareEvent
{
public:
    // These three overrides give the subclass its own identity; without them it would report the
    // name, record type and XML element of a fixed value.
    QString ClassName() const override { return QStringLiteral("TCustomValueCareEvent"); }
    int32_t RecordType() const override { return -5; }
    QString GetXmlNodeName() const override { return QStringLiteral("CustomValueCareEvent"); }

    bool GetIntegers() const { return FIntegers; }
    // While this is set, ShowCustomValue rounds the number for an integer editor; FValue itself
    // stays a double and is not rounded here.
    void SetIntegers(bool Value) { FIntegers = Value; }
    double GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    double GetMinValue() const { return FMinValue; }
    // Setting the number does not switch the limit on: after SetMinValue(5), nothing is saved for
    // it until SetUseMinLimit(true) is called too.
    void SetMinValue(double Value) { FMinValue = Value; }
    bool GetUseMaxLimit() const { return FUseMaxLimit; }
    void SetUseMaxLimit(bool Value) { FUseMaxLimit = Value; }
    bool GetUseMinLimit() const { return FUseMinLimit; }
    void SetUseMinLimit(bool Value) { FUseMinLimit = Value; }

    std::unique_ptr<TAbstractCareEvent> Clone() const override { return std::make_unique<TCustomValueCareEvent>(); }
    bool Equals(const TObject &Compared) const override;
    void ReadFromXml(const TXmlNode &aNode) override;
    void SaveToXml(const TXmlNode &aNode) const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void DoSaveToStream(TVeltWriter &VeltWriter) override;
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FIntegers = false;
    double FMaxValue = 0;
    double FMinValue = 0;
    // Off by default, so the 0 in a new event's limit fields is not a bound.
    bool FUseMaxLimit = false;
    bool FUseMinLimit = false;
};
