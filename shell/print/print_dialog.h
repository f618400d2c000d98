#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPlotMDIChild;
class TQyvObjectPlot;

// "Print": prints a plot with a report title on every page, its comment, the plot itself and,
// on request, the series information and a paged table of all values. Its controls carry their
// names as object names.
class TfrmPrintDialog : public QDialog
{
public:
    explicit TfrmPrintDialog(QWidget *AOwner = nullptr);

    static constexpr int HelpContext = 1052;

    bool IncludeFullInformation = true;
    bool PrintPageCaption = true;
    bool PrintWireFrame = true;
    QString PageCaption;
    // Not owned.
    TQyvObjectPlot *PlotToPrint = nullptr;
    // The plot's comment as RTF or plain-text bytes.
    QByteArray CommentBytes;

    // What showing, the buttons and the controls do; exec runs them for the user's actions.
    void FormShow();
    void btnPrinterSetupClick();
    // Prints and closes with OK; a failure aborts the job, says "Could not Print" and why, and
    // closes too.
    void btnPrintClick();
    void btnCancelClick() { reject(); }
    void cboxReportTitleClick();
    void cboxValuesClick();
    void OrientationClick();
    void editReportTitleChange();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void ShowTitle();

    QCheckBox *cboxPlot;
    QCheckBox *cboxValues;
    QCheckBox *cboxReportTitle;
    QLineEdit *editReportTitle;
    QCheckBox *cboxFullInformation;
    QCheckBox *cboxBlackAndWhite;
    QCheckBox *cboxShowBox;
    QRadioButton *rbtnLandscape;
    QRadioButton *rbtnPortrait;
    QLabel *lblCurrentPage;
    QPushButton *btnPrinterSetup;
    QPushButton *btnPrint;
    QPushButton *btnCancel;
};

// The dialog over the plot window's plot, titled with its caption; answers the modal result.
int ExecutePrintDialog(TPlotMDIChild &Window);
