/*
 * Declares the browse items for bed locations, patients, parameter groups and catheters. They
 * derive from TGroup, TCatheter by way of TParameterGroup, and override the virtual getters for
 * name, image and sort rank where they differ. Among siblings the ranks put parameter groups and
 * catheters (2) before patients (7), and patients before bed locations (10). A patient's
 * registration and number live in its patient identity record, not in fields of TPatient.
 */
#pragma once

#include "core/browse/browse_folders.h"
#include "platform/base/tset.h"

// TPatient::GetImageNo tests pssRegistered first and pssExternalCollect second; pssReference has
// no influence on the image.
enum TPatientShowState : uint8_t { pssRegistered, pssExternalCollect, pssReference };
// One byte where stored.
using TPatientShowStates = TSet<TPatientShowState>;

// A bed location of the active patients.
class TPatientLocation : public TGroup
{
    BROWSE_ITEM_KIND(TPatientLocation)

public:
    bool GetOccupied() const { return FOccupied; }
    void SetOccupied(bool Value) { FOccupied = Value; }
    // Answers the stored text unconditionally, unlike the method of the same name in TPatient.
    const QString &GetPatientLocation() const { return FPatientLocation; }
    void SetPatientLocation(const QString &Value) { FPatientLocation = Value; }

    QString GetASuitableName() const override { return FPatientLocation; }
    // Image 3 is also the one a registered patient with a location shows.
    int32_t GetImageNo() const override { return FOccupied ? 3 : 39; }
    int32_t GetLevel() const override { return 10; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FOccupied = false;
    QString FPatientLocation;
};

// A patient (a folder of its data).
class TPatient : public TGroup
{
    BROWSE_ITEM_KIND(TPatient)

public:
    // Also a folder on disk.
    bool GetActAsFolderAsWell() const { return FActAsFolderAsWell; }
    void SetActAsFolderAsWell(bool Value) { FActAsFolderAsWell = Value; }
    bool GetFromRemoteInstance() const { return FFromRemoteInstance; }
    void SetFromRemoteInstance(bool Value) { FFromRemoteInstance = Value; }
    const QString &GetPatientDisplayedName() const { return FPatientDisplayedName; }
    // A name that is not empty replaces the one GetASuitableName would build from location, last
    // name and ID.
    void SetPatientDisplayedName(const QString &Value) { FPatientDisplayedName = Value; }
    // The stored location only for a registered patient (as its identity says), else empty.
    QString GetPatientLocation() const;
    // Stores the text whether or not the patient is registered; the filtering happens in the
    // getter.
    void SetPatientLocation(const QString &Value) { FPatientLocation = Value; }
    TPatientShowStates GetPatientShowState() const { return FPatientShowState; }
    // Independent of the registration held in the identity record. The location image needs both:
    // pssRegistered here, and an identity that says registered so that GetPatientLocation is not
    // empty.
    void SetPatientShowState(TPatientShowStates Value) { FPatientShowState = Value; }
    bool GetArchived() const { return FArchived; }
    void SetArchived(bool Value) { FArchived = Value; }
    // FromRegisteredPatientNumber of the patient identity.
    int32_t GetFromRegisteredPatientNo() const;
    // Writes to the identity record, so replacing that record, as AttachObject can, replaces the
    // number too.
    void SetFromRegisteredPatientNo(int32_t Value);

    QString GetASuitableName() const override;
    int32_t GetImageNo() const override;
    int32_t GetLevel() const override { return 7; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FActAsFolderAsWell = false;
    bool FFromRemoteInstance = false;
    QString FPatientDisplayedName;
    QString FPatientLocation;
    TPatientShowStates FPatientShowState;
    bool FArchived = false;
};

// A group of parameters.
class TParameterGroup : public TGroup
{
    BROWSE_ITEM_KIND(TParameterGroup)

public:
    // TCatheter inherits this rank, so catheters and parameter groups under one father are sorted
    // together by Caption.
    int32_t GetLevel() const override { return 2; }
};

// One catheter of a patient.
class TCatheter : public TParameterGroup
{
    BROWSE_ITEM_KIND(TCatheter)

public:
    int32_t GetCatheterNo() const { return FCatheterNo; }
    void SetCatheterNo(int32_t Value) { FCatheterNo = Value; }

    int32_t GetImageNo() const override { return 16; }

protected:
    // Two catheters that agree in everything else are still different when their numbers differ.
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    int32_t FCatheterNo = 0;
};
