#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAxis;
class TAxisLimitEditors;
class TQyvNumberEdit;
class TQyvObjectPlot;
class TQyvRelativeTimeEdit;
class TQyvSpinEdit;

// "Time-Axis": the fixed or automatic start and interval of a date-time, elapsed-time, ordinal or
// value X axis, a quick choice of common intervals, whether dates show, and the time unit of an
// elapsed-time axis. Changes ModifyingAxis directly on OK; the caller shows it through RunModal
// and repaints after OK.
class TfrmChangeXAxisScale : public QDialog
{
public:
    static constexpr int HelpContext = 1030;

    explicit TfrmChangeXAxisScale(QWidget *parent = nullptr);

    // Fills the dialog from ModifyingAxis; answers false (and the dialog closes with Cancel) when
    // there is no axis.
    bool FormShow();
    // Applies the dialog to the axis and closes with OK; a text that cannot be read keeps it open
    // with a message naming the field, and nothing changes.
    void btnOKClick();
    void btnCancelClick();
    // The quick-list entry Index, as if the user chose it.
    void cboxFastIntervalChoose(int Index);

    TAxis *ModifyingAxis = nullptr;
    // Re-arranges its axes when "Show Date" changed; may be nullptr.
    TQyvObjectPlot *OwnerPlot = nullptr;
    TIncreasingTimeScaleUnit WantedIncreasingTimeScaleUnit = itsuHours;
    // While set, changes of the editors tick no radio button.
    bool FInhibitChangeRbtn = false;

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
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FillFromAxis();
    void ShowEditorsOfFormat(TSerieAxisCapabilities Format);
    void LayOutByCaptions();
    void SelectQuickIntervalEntry();
    void ChooseTimeUnit(TIncreasingTimeScaleUnit Unit);
    void Refuse();
};
