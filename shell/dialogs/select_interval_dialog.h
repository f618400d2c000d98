#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TXValueEditors;

// "Select Interval": a start and a stop X value in the plot's X format.
class TfrmSelectInterval : public QDialog
{
public:
    explicit TfrmSelectInterval(QWidget *AOwner = nullptr);

    TSerieAxisCapabilities GetXAxisFormat() const;
    void SetXAxisFormat(TSerieAxisCapabilities Value);
    void SetTimeUnit(TIncreasingTimeScaleUnit Value);

    // Written into every editor of the limit, read from the current format's. Reading raises
    // EConvertError when a number edit holds no number.
    double GetStart() const;
    void SetStart(double Value);
    double GetStop() const;
    void SetStop(double Value);

    TXValueEditors *GetStartEditors() const { return FStartEditors; }
    TXValueEditors *GetStopEditors() const { return FStopEditors; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

private:
    void btnOKClick();

    QLabel *lblStart;
    QLabel *lblStop;
    TXValueEditors *FStartEditors;
    TXValueEditors *FStopEditors;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// What the caller gives and gets back: on OK, Start and Stop are the user's.
struct TSelectIntervalValues
{
    TSerieAxisCapabilities XAxisFormat = sac1900DateTime;
    TIncreasingTimeScaleUnit TimeUnit = itsuHours;
    double Start = 0;
    double Stop = 0;
};

// Shows the dialog modally (through RunModal); answers QDialog::Accepted or Rejected.
int ExecuteSelectInterval(TSelectIntervalValues &Values, QWidget *Parent = nullptr);
