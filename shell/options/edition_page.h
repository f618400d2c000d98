#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QGroupBox;
class QRadioButton;
class TQyvSpinEdit;

// What the edition's page shows and answers: the program's behaviour.
struct TEditionChoices
{
    // The locale identifier of the language chosen; 0 for none.
    uint32_t Language = 0;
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

    // The languages to offer, by name and locale identifier; the field shows only with some.
    void SetLanguages(const std::vector<std::pair<QString, uint32_t>> &Languages);
    // The interval to the nearest minute, within the edits' limits.
    void Show(const TEditionChoices &Choices);
    TEditionChoices Choices() const;

    QLabel *lblLanguage = nullptr;
    QComboBox *cboxLanguage = nullptr;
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
