#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"

#include <QStringList>

// The browse items of bedside-analyzer exports. Each carries the files it was found in and the
// admissions (by UniqueID) it spans, so that the reader can read the files again on demand.

// A sorted list of texts without duplicates.
class TPlexaSortedList
{
public:
    void Add(const QString &Text);
    bool Contains(const QString &Text) const;
    const QStringList &Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    friend bool operator==(const TPlexaSortedList &, const TPlexaSortedList &) = default;

private:
    QStringList FItems;
};

class TPlexaGroup : public TGroup
{
    BROWSE_ITEM_KIND(TPlexaGroup)

public:
    TPlexaSortedList &GetDataFiles() { return FDataFiles; }
    const TPlexaSortedList &GetDataFiles() const { return FDataFiles; }
    TPlexaSortedList &GetSpannedAdmissionGuids() { return FSpannedAdmissionGuids; }
    const TPlexaSortedList &GetSpannedAdmissionGuids() const { return FSpannedAdmissionGuids; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TPlexaSortedList FDataFiles;
    TPlexaSortedList FSpannedAdmissionGuids;
};

// A group found in a folder, which may also show the folder's other entries.
class TPlexaGroup_PossibleFolder : public TPlexaGroup
{
    BROWSE_ITEM_KIND(TPlexaGroup_PossibleFolder)

public:
    bool GetActAsFolderAsWell() const { return FActAsFolderAsWell; }
    void SetActAsFolderAsWell(bool Value) { FActAsFolderAsWell = Value; }

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FActAsFolderAsWell = false;
};

// A patient: PatientID, PatientFirstName and PatientLastName of the disc item.
class TPlexaPatient : public TPlexaGroup_PossibleFolder
{
    BROWSE_ITEM_KIND(TPlexaPatient)

public:
    // LastName + " " + PatientID.
    void UpdateCaption();
    int32_t GetImageNo() const override { return 1; }
};

// An admission without patient.
class TPlexaAdmission : public TPlexaGroup_PossibleFolder
{
    BROWSE_ITEM_KIND(TPlexaAdmission)

public:
    const QString &GetUniqueID() const { return FUniqueID; }
    void SetUniqueID(const QString &Value) { FUniqueID = Value; }
    // AdmissionDate + " (" + UniqueID + ")".
    void UpdateCaption(const QString &AdmissionDate);
    int32_t GetImageNo() const override { return 1; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FUniqueID;
};

// One catheter location of a patient or an admission; the caption is the location.
class TPlexaCatheter : public TPlexaGroup
{
    BROWSE_ITEM_KIND(TPlexaCatheter)

public:
    const QString &GetLocation() const { return FLocation; }
    void SetLocation(const QString &Value) { FLocation = Value; }
    int32_t GetImageNo() const override { return 16; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FLocation;
};

class TPlexaFileVariable : public TVariable
{
    BROWSE_ITEM_KIND(TPlexaFileVariable)

public:
    TPlexaSortedList &GetDataFiles() { return FDataFiles; }
    const TPlexaSortedList &GetDataFiles() const { return FDataFiles; }
    TPlexaSortedList &GetSpannedAdmissionGuids() { return FSpannedAdmissionGuids; }
    const TPlexaSortedList &GetSpannedAdmissionGuids() const { return FSpannedAdmissionGuids; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TPlexaSortedList FDataFiles;
    TPlexaSortedList FSpannedAdmissionGuids;
};

// One analyte of one catheter: the recordings of that code at that location.
class TPlexaRecording : public TPlexaFileVariable
{
    BROWSE_ITEM_KIND(TPlexaRecording)

public:
    const QString &GetCatheterLocation() const { return FCatheterLocation; }
    void SetCatheterLocation(const QString &Value) { FCatheterLocation = Value; }
    // The analyte code.
    const QString &GetSubstance() const { return FSubstance; }
    void SetSubstance(const QString &Value) { FSubstance = Value; }

    QString GetASuitableName() const override { return FSubstance; }
    // Substance, location, patient last name and ID, trimmed.
    QString GetSuitableSeriesName() const override;

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FCatheterLocation;
    QString FSubstance;
};

// Makes the patient, admission and recording items creatable by class name. A second call
// changes nothing.
void RegisterPlexaBrowseItemClasses();
