#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;
class TQyvNumberEdit;
class TXValueEditors;

// "Adding Point" / "Editing Point": one point of a series, its X in the plot's X format and its
// Y as a number. OK stays disabled while the Y text is no number.
class TfrmAddPoint : public QDialog
{
public:
    explicit TfrmAddPoint(QWidget *AOwner = nullptr);

    static constexpr int HelpContext = 1018;

    double XValue = 0;
    double YValue = 0;
    bool Editing = false;
    // The series the point belongs to, for the caller's use.
    QString SeriesName;

    TSerieAxisCapabilities GetXFormat() const;
    void SetXFormat(TSerieAxisCapabilities Value);
    void SetTimeUnit(TIncreasingTimeScaleUnit Value);

    QLabel *GetlblValue() const { return lblValue; }
    QLabel *GetlblDateTime() const { return lblDateTime; }
    TQyvNumberEdit *GetnumeditYValue() const { return numeditYValue; }
    TXValueEditors *GetXEditors() const { return FXEditors; }
    QAction *GetactionOK() const { return actionOK; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void actionOKExecute();
    void UpdateOK();

    QLabel *lblValue;
    TQyvNumberEdit *numeditYValue;
    QLabel *lblDateTime;
    TXValueEditors *FXEditors;
    QAction *actionOK;
    QAction *actionCancel;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// What the caller gives and gets back: on OK, XValue and YValue are the user's.
struct TAddPointValues
{
    double XValue = 0;
    double YValue = 0;
    TSerieAxisCapabilities XFormat = sac1900DateTime;
    TIncreasingTimeScaleUnit TimeUnit = itsuHours;
    bool Editing = false;
    QString SeriesName;
};

// Shows the dialog modally (through RunModal); answers QDialog::Accepted or Rejected.
int ExecuteAddPoint(TAddPointValues &Values, QWidget *Parent = nullptr);
