#pragma once

#include "shell/dialogs/axis_scale_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAxisLimitEditors;
class TQyvNumberEdit;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// "Y-Axis": the fixed or automatic maximum and minimum of a value, ordinal or elapsed-time axis,
// and whether a value axis is logarithmic. A date-time axis it refuses.
class TfrmChangeAxisScale : public TAxisScaleDialog
{
public:
    explicit TfrmChangeAxisScale(QWidget *parent = nullptr);

    void btnOKClick() override;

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

protected:
    bool Edits(const TAxis &Axis) const override;
    void FillFromAxis() override;
    void LayOut() override;
};
