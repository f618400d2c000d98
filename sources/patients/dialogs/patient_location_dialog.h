#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Location": the bed location of a patient. The caller fills the label and the list and reads
// the choice.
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

private:
    QLabel *lblPatient;
    QComboBox *cboxLocation;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
