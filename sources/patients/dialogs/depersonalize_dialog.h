#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPatientIDShape;

// "Change Patient Information": the new patient ID and names for a de-identification, beside the
// old ones. The indicator tells whether the ID is free; it never blocks OK, while a name the
// patient files cannot hold does.
class TfrmDepersonalize : public QDialog
{
public:
    explicit TfrmDepersonalize(QWidget *AOwner = nullptr);
    ~TfrmDepersonalize() override;

    static constexpr int HelpContext = 1018;

    const QString &GetBasePath() const { return FBasePath; }
    void SetBasePath(const QString &Value);
    // A used folder makes the ID count as used (the old ID excepted).
    bool GetIDMustBeFreeFolder() const { return FIDMustBeFreeFolder; }
    void SetIDMustBeFreeFolder(bool Value);
    // The ID as the dialog offers it: a "-" at the seventh place dropped, cut to ten characters.
    const QString &GetOldPatientID() const { return FOldPatientID; }
    void SetOldPatientID(const QString &Value);
    const QString &GetOldLastName() const { return FOldLastName; }
    void SetOldLastName(const QString &Value);
    const QString &GetOldFirstName() const { return FOldFirstName; }
    void SetOldFirstName(const QString &Value);
    bool GetNoFirstNames() const { return FNoFirstNames; }
    void SetNoFirstNames(bool Value);
    bool GetEnableCopyAndHistoryChoice() const { return FEnableCopyAndHistoryChoice; }
    void SetEnableCopyAndHistoryChoice(bool Value);
    void SetKeepHistory(bool Value);

    // The results, set by OK.
    const QString &GetWantedPatientID() const { return FWantedPatientID; }
    const QString &GetWantedLastName() const { return FWantedLastName; }
    const QString &GetWantedFirstName() const { return FWantedFirstName; }
    bool GetCreateCopy() const { return FCreateCopy; }
    bool GetKeepHistory() const { return FKeepHistory; }

    QLineEdit *GetmeditPatientID() const { return meditPatientID; }
    QLineEdit *GeteditFirstName() const { return editFirstName; }
    QLineEdit *GeteditLastName() const { return editLastName; }
    QLabel *GetlblOldPatientID() const { return lblOldPatientID; }
    QLabel *GetlblOldFirstName() const { return lblOldFirstName; }
    QLabel *GetlblOldLastName() const { return lblOldLastName; }
    TPatientIDShape *GetshapePatientID() const { return shapePatientID; }
    QLabel *GetlblNameProblem() const { return lblNameProblem; }
    QCheckBox *GetcboxCopy() const { return cboxCopy; }
    QCheckBox *GetcboxKeepHistory() const { return cboxKeepHistory; }
    QPushButton *GetbtnOK() const { return btnOK; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void CheckPatientID();
    // OK waits until every name shown can be stored.
    void CheckNames();
    // OK waits for names that fit and an ID whose date part names a day.
    void UpdateOK();
    void btnOKClick();
    void Arrange();

    QString FBasePath;
    bool FIDMustBeFreeFolder = false;
    QString FOldPatientID;
    QString FOldLastName;
    QString FOldFirstName;
    bool FNoFirstNames = false;
    bool FEnableCopyAndHistoryChoice = false;
    QString FWantedPatientID;
    QString FWantedLastName;
    QString FWantedFirstName;
    bool FCreateCopy = false;
    bool FKeepHistory = false;
    // Why the ID cannot be taken (only a date part that names no day); empty when it can.
    QString FIDRefusal;
    bool FNamesFit = true;

    QLabel *lblPatientInformation;
    QLabel *lblPatientID;
    QLabel *lblFirstName;
    QLabel *lblLastName;
    QLabel *lblOldPatientID;
    QLabel *lblOldFirstName;
    QLabel *lblOldLastName;
    QLineEdit *meditPatientID;
    QLineEdit *editFirstName;
    QLineEdit *editLastName;
    QLabel *lblNameProblem;
    TPatientIDShape *shapePatientID;
    QCheckBox *cboxCopy;
    QCheckBox *cboxKeepHistory;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
