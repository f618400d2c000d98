#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;
class QTextEdit;
class TQyvObjectPlot;
class TSerieObject;

// "Statistics": simple figures of the points inside the rectangle marked on a plot, as a report
// that can be printed.
class TfrmStatistics : public QDialog
{
public:
    explicit TfrmStatistics(QWidget *parent = nullptr);
    ~TfrmStatistics() override;

    // Copies the points inside the plot's marked rectangle and writes the report.
    void CalculateStatisticsFromAreaAndSeries(TQyvObjectPlot &Sender);
    // Prints the report; a printer that cannot start the job raises its exception.
    void btnPrintClick();
    // Escape and the window's close box close as Close does, with OK.
    void reject() override { accept(); }

    // Copies holding only the points inside, owned; OriginalSerieList the plot series they were
    // copied from, in the same order.
    std::vector<std::unique_ptr<TSerieObject>> SerieList;
    std::vector<TSerieObject *> OriginalSerieList;

    QTextEdit *richeditResult;
    QPushButton *btnClose;
    QPushButton *btnPrint;
};
