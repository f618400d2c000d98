#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// "Template Revert": counts down ten seconds before the template comes back; Cancel skips it.
// Also serves as a plain progress window.
class TfrmJuxIdleWarning : public QDialog
{
public:
    explicit TfrmJuxIdleWarning(QWidget *Parent = nullptr);

    // A plain progress window: bar at its minimum, no count-down, no button, these texts; shown
    // without taking the focus.
    void TurnIntoSimpleProgress(const QString &sCaption, const QString &sText);
    // The bar's position := Percent mod 101.
    void SetProgress(int Percent);
    // One step of the count-down; at the bar's minimum the dialog closes with OK.
    void Timer1Timer();

    QLabel *lblInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer Timer1;
};
