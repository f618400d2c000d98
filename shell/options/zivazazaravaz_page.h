#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/environment/compatibility.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class TQyvSpinEdit;

// What the "Zivazazaravaz" page shows and answers: the analyzer data's handling.
struct TZivazazaravazChoices
{
    TUndetectableValues UndetectableValues = uvInclude;
    // Days between sampling and analysis.
    double AnalysisDelay = 0;
    TCompatibility Compatibility = compPLEXA;
    bool Deidentify = false;
};

// The options' "Zivazazaravaz" page: undetectable values, the analysis time lag, the patient
// folders' naming and the (hidden) de-identification switch.
class TOptionsZivazazaravazPage : public QWidget
{
public:
    explicit TOptionsZivazazaravazPage(QWidget *Parent = nullptr);

    // The fields show the choices; the time lag to the nearest second.
    void Show(const TZivazazaravazChoices &Choices);
    // The choices the fields hold; the time lag as hours, minutes and seconds.
    TZivazazaravazChoices Choices() const;

    QGroupBox *rgrpUndetectableValues = nullptr;
    QRadioButton *rbtnInclude = nullptr;
    QRadioButton *rbtnSetToZero = nullptr;
    QRadioButton *rbtnIgnore = nullptr;
    QGroupBox *gboxTimeLag = nullptr;
    TQyvSpinEdit *seHours = nullptr;
    TQyvSpinEdit *seMinutes = nullptr;
    TQyvSpinEdit *seSeconds = nullptr;
    QGroupBox *rgrpCompatibility = nullptr;
    QRadioButton *rbtnPLEXA = nullptr;
    QRadioButton *rbtnQYV600 = nullptr;
    QCheckBox *cboxDeidentify = nullptr;
};
