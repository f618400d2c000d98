#pragma once

#include "platform/base/tdatetime.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TQyvObjectPlot;
class TSerieObject;

// Turns the series of a plot into a file in the bedside analyzer's XML format, moved as a whole
// to a chosen start (or end), with the patient, a note and per series the catheter, substance
// and unit written. The series are not owned; the preview shows copies on their data sets.
class TfrmGeneratePlexaDemoData : public QDialog
{
public:
    // Answers the folder chosen under the title, or an empty text when cancelled.
    using TChooseFolder = std::function<QString(const QString &Title)>;

    // Clock: the admission date of the file; the system's when none is given.
    explicit TfrmGeneratePlexaDemoData(QWidget *AOwner = nullptr, const TClock *Clock = nullptr);
    ~TfrmGeneratePlexaDemoData() override;

    void AddSeries(TSerieObject *aSeries);

    // Mode 0 measures the series and starts without offset; the others keep the range.
    void UpdateDateRange(int Mode);
    void dtpickerDateStartChange();
    void dtpickerDateEndChange();
    void btnExportClick();
    // Rewrites "uM" as "µM"; false, after telling the user, at the first unknown unit or
    // substance.
    bool ValidateGrid();
    void ExportDemoData();
    void UpdateView() {}

    // Where the destination folder comes from; a folder dialog unless replaced.
    TChooseFolder ChooseFolder;

    double GetOffset() const { return offset; }
    QDateEdit *GetdtpickerDateStart() const { return dtpickerDateStart; }
    QTimeEdit *GetdtpickerTimeStart() const { return dtpickerTimeStart; }
    QDateEdit *GetdtpickerDateEnd() const { return dtpickerDateEnd; }
    QTimeEdit *GetdtpickerTimeEnd() const { return dtpickerTimeEnd; }
    QLabel *GetlblTotalLengthOfData() const { return lblTotalLengthOfData; }
    TQyvObjectPlot *GetQyvObjectPlot1() const { return QyvObjectPlot1; }
    QTableWidget *GetStringGrid1() const { return StringGrid1; }
    QLineEdit *GetlbleditPatientId() const { return lbleditPatientId; }
    QLineEdit *GetlbleditPatientFirstName() const { return lbleditPatientFirstName; }
    QLineEdit *GetlbleditPatientLastName() const { return lbleditPatientLastName; }
    QLineEdit *GetlbleditNote() const { return lbleditNote; }
    QPushButton *GetbtnExport() const { return btnExport; }
    QPushButton *GetbtnClose() const { return btnClose; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void BuildForm();
    // Shows the time on a date and a time picker without calling their handlers.
    void ShowTime(QDateEdit *DatePicker, QTimeEdit *TimePicker, TDateTime Value);
    TDateTime PickedTime(const QDateEdit *DatePicker, const QTimeEdit *TimePicker) const;
    QString CellText(int Row, int Column) const;

    const TClock *FClock;
    std::vector<TSerieObject *> theSeries;
    double minValue = 0;
    double maxValue = 0;
    double interval = 0;
    double offset = 0;

    QDateEdit *dtpickerDateStart;
    QTimeEdit *dtpickerTimeStart;
    QDateEdit *dtpickerDateEnd;
    QTimeEdit *dtpickerTimeEnd;
    QLabel *lblTotalLengthOfData;
    TQyvObjectPlot *QyvObjectPlot1;
    QTableWidget *StringGrid1;
    QLineEdit *lbleditPatientId;
    QLineEdit *lbleditPatientFirstName;
    QLineEdit *lbleditPatientLastName;
    QLineEdit *lbleditNote;
    QPushButton *btnExport;
    QPushButton *btnClose;
};
