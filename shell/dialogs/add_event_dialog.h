#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/series/serie_axis_capabilities.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TXValueEditors;

// "Add New Event" ("Edit Event" on an existing event): an event text at an X value of a plot, the value edited in the plot's X
// format. The caller reads editEventText and XValue after OK.
class TfrmAddEvent : public QDialog
{
public:
    explicit TfrmAddEvent(QWidget *AOwner = nullptr);

    static constexpr int HelpContext = 1018;

    double XValue = 0;
    // A new event (possibly of a new event series) rather than the present event's text.
    bool UseToCreateANewEvent = false;

    TSerieAxisCapabilities GetXFormat() const;
    void SetXFormat(TSerieAxisCapabilities Value);
    void SetTimeUnit(TIncreasingTimeScaleUnit Value);

    QLabel *GetlblText() const { return lblText; }
    QLabel *GetlblDate() const { return lblDate; }
    QLineEdit *GeteditEventText() const { return editEventText; }
    TXValueEditors *GetXEditors() const { return FXEditors; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void OKClick();

    QLabel *Image;
    QLabel *lblText;
    QLabel *lblEvent;
    QLineEdit *editEventText;
    QLabel *lblDate;
    TXValueEditors *FXEditors;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// What the caller gives and gets back: on OK, XValue and EventText are the user's.
struct TAddEventValues
{
    double XValue = 0;
    TSerieAxisCapabilities XFormat = sac1900DateTime;
    TIncreasingTimeScaleUnit TimeUnit = itsuHours;
    bool UseToCreateANewEvent = true;
    QString EventText;
};

// Shows the dialog modally (through RunModal); answers QDialog::Accepted or Rejected.
int ExecuteAddEvent(TAddEventValues &Values, QWidget *Parent = nullptr);
