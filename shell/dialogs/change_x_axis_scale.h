#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"
#include "shell/dialogs/axis_scale_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAxisLimitEditors;
class TQyvNumberEdit;
class TQyvObjectPlot;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// "Time-Axis": the fixed or automatic start and interval of a date-time, elapsed-time, ordinal or
// value X axis, a quick choice of common intervals, whether dates show, and the time unit of an
// elapsed-time axis.
class TfrmChangeXAxisScale : public TAxisScaleDialog
{
public:
    explicit TfrmChangeXAxisScale(QWidget *parent = nullptr);

    void btnOKClick() override;
    // The quick-list entry Index, as if the user chose it.
    void cboxFastIntervalChoose(int Index);

    // Re-arranges its axes when "Show Date" changed; may be nullptr.
    TQyvObjectPlot *OwnerPlot = nullptr;
    TIncreasingTimeScaleUnit WantedIncreasingTimeScaleUnit = itsuHours;

    QGroupBox *panelAxisStart;
    QRadioButton *rbtnAxisStartSet;
    TAxisLimitEditors *StartEditors;
    QLineEdit *editXAxisStart;
    TQyvRelativeTimeEdit *relTimeEditStart;
    TQyvSpinEdit *seditOrdinalStart;
    TQyvNumberEdit *numeditXValueStart;
    QRadioButton *rbtnAxisStartAutomatic;
    QGroupBox *panelAxisInterval;
    QRadioButton *rbtnIntervalSet;
    TAxisLimitEditors *IntervalEditors;
    TQyvRelativeTimeEdit *relTimeEditInterval;
    TQyvSpinEdit *seditOrdinalInterval;
    TQyvNumberEdit *numeditXValueInterval;
    QRadioButton *rbtnIntervalAutomatic;
    QLineEdit *editAxisIntervalPercent;
    QLabel *lblIntervalPercent;
    QLabel *lblQuickList;
    QComboBox *cboxFastInterval;
    QGroupBox *panelSettings;
    QCheckBox *cboxShowDate;
    QRadioButton *rbtnDays;
    QRadioButton *rbtnHours;
    QRadioButton *rbtnMinutes;

protected:
    void FillFromAxis() override;
    void LayOut() override;

private:
    void ShowEditorsOfFormat(TSerieAxisCapabilities Format);
    void SelectQuickIntervalEntry();
    void ChooseTimeUnit(TIncreasingTimeScaleUnit Unit);
};
