#pragma once

#include "core/environment/compatibility.h"
#include "platform/base/tdatetime.h"
#include "sources/patients/patient_manager.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TPatientIDShape;

// One patient of the database as the existing-patients list shows it.
struct TLocalPatientDemographicsProxy
{
    QString PatientID;
    QString FirstName;
    QString LastName;
    TDateTime CreationDate = 0.0;
};

// The order of the existing-patients list, kept for the program's run and shared by every
// new-patient dialog: the column (0 ID, 1 last name, 2 first name) and the direction (1
// ascending, -1 descending).
struct TNewPatientSortState
{
    int32_t Column = 0;
    int32_t Direction = 1;
};

// "New Patient": makes the folder and analyzer patient file of a new patient below BasePath, or
// picks a database patient to activate. After OK the caller activates NewFolder.
class TfrmNewPatient : public QDialog
{
public:
    explicit TfrmNewPatient(QWidget *AOwner = nullptr);
    ~TfrmNewPatient() override;

    static constexpr int HelpContext = 1018;
    static TNewPatientSortState &SortState();

    TCompatibility GetCompatibility() const { return FCompatibility; }
    void SetCompatibility(TCompatibility Value);
    const QString &GetBasePath() const { return FBasePath; }
    void SetBasePath(const QString &Value);
    // May be nil: then only a new patient can be made.
    TPatientManager *GetPatientManager() const { return FPatientManager; }
    void SetPatientManager(TPatientManager *Value);
    // The patient folder, without a trailing "/".
    const QString &GetNewFolder() const { return FNewFolder; }
    bool GetReadyToCreate() const { return FReadyToCreate; }
    const std::vector<TLocalPatientDemographicsProxy> &GetPatients() const { return FPatients; }

    QTabWidget *GetPageControl() const { return PageControl; }
    QWidget *GettabCreate() const { return tabCreate; }
    QWidget *GettabActivate() const { return tabActivate; }
    QLineEdit *GetmeditPatientID() const { return meditPatientID; }
    QLineEdit *GeteditFirstName() const { return editFirstName; }
    QLineEdit *GeteditLastName() const { return editLastName; }
    TPatientIDShape *GetshapePatientID() const { return shapePatientID; }
    QLabel *GetlblNameProblem() const { return lblNameProblem; }
    QTableWidget *GetlviewPatients() const { return lviewPatients; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

    // The column click: the sort column reverses its direction, another becomes the sort
    // column, ascending; the list is then rebuilt.
    void lviewPatientsColumnClick(int32_t Column);

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FillPatients();
    void ShowPatients();
    void lviewPatientsSelectItem();
    void CheckPatientID();
    void btnOKClick();
    bool CreatePatient();
    void OfferExistingPatient();
    QString PatientIDText() const;

    TCompatibility FCompatibility = compPLEXA;
    QString FBasePath;
    QPointer<TPatientManager> FPatientManager;
    QString FNewFolder;
    bool FReadyToCreate = false;
    std::vector<TLocalPatientDemographicsProxy> FPatients;

    QTabWidget *PageControl;
    QWidget *tabCreate;
    QWidget *tabActivate;
    QLabel *lblPatientData;
    QLabel *lblPatientID;
    QLabel *lblFirstName;
    QLabel *lblLastName;
    QLineEdit *meditPatientID;
    QLineEdit *editFirstName;
    QLineEdit *editLastName;
    QLabel *lblNameProblem;
    TPatientIDShape *shapePatientID;
    QTableWidget *lviewPatients;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
