/*
 * Defines the history entries of a patient key, one for its identity and one for its code, as
 * THistoricItem classes that add plain text fields. The storage methods, AssignTo and Information
 * each list these fields by hand. A new field therefore has to be added to reading, saving and
 * assigning alike, or it is lost in a stored entry or in a copy.
 */
#pragma once

#include "core/model/historic_item.h"

#include <QString>

// An earlier identity of a patient key: the ID and names it had before they were changed.
class THistoricStaticPatient : public THistoricItem
{
public:
    QString ClassName() const override { return QStringLiteral("THistoricStaticPatient"); }

    const QString &GetPatientID() const { return FPatientID; }
    void SetPatientID(const QString &Value) { FPatientID = Value; }
    const QString &GetFirstName() const { return FFirstName; }
    void SetFirstName(const QString &Value) { FFirstName = Value; }
    const QString &GetLastName() const { return FLastName; }
    void SetLastName(const QString &Value) { FLastName = Value; }

    // Gives code that holds only a base reference the number of the actual class.
    int32_t RecordType() const override { return kRecordType; }
    std::unique_ptr<TObject> CreateEmptyObject() const override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // Items 2034, 2023, 2032 and 2031, in this order.
    void SaveItems(TVeltWriter &VeltWriter) override;
    using THistoricItem::Information;
    // The using line keeps the base's other Information overloads visible, which this override
    // would otherwise hide.
    QString Information(const FormatSettings &settings) const override;

    // Has to differ from the -27 of THistoricPatientCode, or RecordType could not tell the two
    // apart.
    static constexpr int32_t kRecordType = -26;

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FPatientID;
    QString FFirstName;
    QString FLastName;
};

// An earlier code of a patient key, kept when the key got a new one.
class THistoricPatientCode : public THistoricItem
{
public:
    QString ClassName() const override { return QStringLiteral("THistoricPatientCode"); }

    const QString &GetPatientCode() const { return FPatientCode; }
    void SetPatientCode(const QString &Value) { FPatientCode = Value; }

    int32_t RecordType() const override { return kRecordType; }
    std::unique_ptr<TObject> CreateEmptyObject() const override;
    // Takes item 2029 and passes other numbers to the base class.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // Items 2034 and 2029.
    void SaveItems(TVeltWriter &VeltWriter) override;
    using THistoricItem::Information;
    QString Information(const FormatSettings &settings) const override;

    static constexpr int32_t kRecordType = -27;

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FPatientCode;
};
