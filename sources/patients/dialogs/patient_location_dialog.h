#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Location": the bed location of a patient. The caller fills the label and the list and reads
// the choice. Leaving without a bed, by OK or by closing, says first that nothing will collect.
class TfrmPatientLocation : public QDialog
{
public:
    explicit TfrmPatientLocation(QWidget *AOwner = nullptr);
    ~TfrmPatientLocation() override;

    QLabel *GetlblPatient() const { return lblPatient; }
    QComboBox *GetcboxLocation() const { return cboxLocation; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

protected:
    void showEvent(QShowEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void btnOKClick();
    // Whether the person keeps the patient without a bed, once told what follows.
    bool NoBedAgreed() const;

    QLabel *lblPatient;
    QComboBox *cboxLocation;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
