#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAxis;
class TAxisLimitEditors;
class TQyvNumberEdit;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// "Y-Axis": the fixed or automatic maximum and minimum of a value, ordinal or elapsed-time axis,
// and whether a value axis is logarithmic. Changes ModifyingAxis directly on OK; the caller shows
// it through RunModal and repaints after OK.
class TfrmChangeAxisScale : public QDialog
{
public:
    static constexpr int HelpContext = 1030;

    explicit TfrmChangeAxisScale(QWidget *parent = nullptr);

    // Fills the dialog from ModifyingAxis; answers false (and the dialog closes with Cancel) when
    // there is none or it is a date-time axis.
    bool FormShow();
    // Applies the dialog to the axis and closes with OK; a text that cannot be read keeps it open
    // with a message naming the field, and nothing changes.
    void btnOKClick();
    void btnCancelClick();

    TAxis *ModifyingAxis = nullptr;

    QGroupBox *panelAxisMax;
    QRadioButton *rbtnMaxSet;
    TAxisLimitEditors *MaxEditors;
    TQyvNumberEdit *numeditMax;
    TQyvSpinEdit *seditOrdinalMax;
    TQyvRelativeTimeEdit *relTimeEditMax;
    QRadioButton *rbtnMaxAutomatic;
    QLineEdit *editAxisMaxPercent;
    QLabel *lblMaxPercent;
    QGroupBox *panelAxisMin;
    QRadioButton *rbtnMinSet;
    TAxisLimitEditors *MinEditors;
    TQyvNumberEdit *numeditMin;
    TQyvSpinEdit *seditOrdinalMin;
    TQyvRelativeTimeEdit *relTimeEditMin;
    QRadioButton *rbtnMinAutomatic;
    QCheckBox *cboxLogaritmicScale;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FillFromAxis();
    void LayOutByCaptions();
    void Refuse();

    // While the dialog fills its editors, their changes tick no radio button.
    bool FFilling = false;
};
