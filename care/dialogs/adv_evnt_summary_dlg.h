#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QTimeEdit;
class TQyvSpinEdit;

// The settings of a new adverse-event summary: the time of day at which periods start and the
// number of periods per day (1 to 48).
class TfrmAdvEvntSummary : public QDialog
{
public:
    explicit TfrmAdvEvntSummary(QWidget *AOwner = nullptr);

    // For the shell's help.
    static constexpr int HelpContext = 1046;

    // Fraction of a day.
    double GetSyncTimeOfDay() const;
    void SetSyncTimeOfDay(double Value);
    int32_t GetPeriodsPerDay() const;
    void SetPeriodsPerDay(int32_t Value);

    QTimeEdit *GetdtpickerTimeOfDay() const { return dtpickerTimeOfDay; }
    TQyvSpinEdit *GetseditPeriodsPerDay() const { return seditPeriodsPerDay; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

private:
    QLabel *lblStartTime;
    QLabel *lblPeriodsPerDay;
    QTimeEdit *dtpickerTimeOfDay;
    TQyvSpinEdit *seditPeriodsPerDay;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
