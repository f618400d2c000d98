#pragma once

#include "platform/base/tdatetime.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Add event for <last name>": a care-unit event of a registered patient, its date, time and
// text; the text may be put together from the standard events of the template folder.
class TfrmEvent : public QDialog
{
public:
    explicit TfrmEvent(QWidget *AOwner = nullptr);

    QString EventText;
    QString PatientFirstName;
    QString PatientID;
    QString PatientLastName;
    TDateTime Time = 0;
    // Where "StdEvents.txt" is looked for: the main window's template path.
    QString TemplatePath;
    // Where the event will be kept and how it reaches a plot; shown under the text when set.
    QString WhereKept;

    QLabel *GetlblPatient() const { return lblPatient; }
    QDateEdit *GetDatePicker() const { return DatePicker; }
    QTimeEdit *GetTimePicker() const { return TimePicker; }
    QPlainTextEdit *GetmemoEventText() const { return memoEventText; }
    QComboBox *GetcboxStandardEvents() const { return cboxStandardEvents; }
    QLabel *GetlblWhereKept() const { return lblWhereKept; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void cboxStandardEventsSelect(int Index);
    void btnOKClick();

    QLabel *lblPatient;
    QLabel *lblDate;
    QDateEdit *DatePicker;
    QTimeEdit *TimePicker;
    QLabel *lblEvent;
    QPlainTextEdit *memoEventText;
    QLabel *lblStandardEvents;
    QComboBox *cboxStandardEvents;
    QLabel *lblWhereKept;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// What the caller gives and gets back: on OK, EventText and Time are the user's.
struct TEventValues
{
    QString PatientFirstName;
    QString PatientID;
    QString PatientLastName;
    TDateTime Time = 0;
    QString TemplatePath;
    QString EventText;
};

// Shows the dialog modally (through RunModal); answers QDialog::Accepted or Rejected.
int ExecuteEvent(TEventValues &Values, QWidget *Parent = nullptr);
