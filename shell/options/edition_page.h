#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class TQyvSpinEdit;

// What the edition's page shows and answers: the program's behaviour.
struct TEditionChoices
{
    bool Autostart = false;
    bool PatientSupport = true;
    bool StoreDeletedSeries = false;
    bool UseInterpolatedValues = true;
    bool FixedInterval = false;
    // Days.
    double DefaultTimeInterval = 1;
};

// The options' page named after the edition: autostart, the history's deleted series, the
// interpolation of the series math and the default width of the time axis.
class TOptionsEditionPage : public QWidget
{
public:
    explicit TOptionsEditionPage(QWidget *Parent = nullptr);

    // The interval to the nearest minute, within the edits' limits.
    void Show(const TEditionChoices &Choices);
    TEditionChoices Choices() const;

    QCheckBox *cboxAutostart = nullptr;
    QCheckBox *cboxPatientSupport = nullptr;
    QCheckBox *cboxStoreDeletedSeries = nullptr;
    QCheckBox *cboxUseInterpolatedValues = nullptr;
    QGroupBox *gboxDefaultTimeInterval = nullptr;
    QRadioButton *rbtnFixedInterval = nullptr;
    QRadioButton *rbtnAutomaticInterval = nullptr;
    TQyvSpinEdit *seDays = nullptr;
    TQyvSpinEdit *seHours = nullptr;
    TQyvSpinEdit *seMinutes = nullptr;
};
