/*
 * Presents figures about a plot's marked rectangle as text, in a dialog whose QTextEdit document
 * is both what the user reads and what goes to the printer. CalculateStatisticsFromAreaAndSeries
 * fills that document, so it has to run before there is anything to print. It can be called again:
 * both series lists are replaced and the report writer clears the document first.
 */
#include "shell/dialogs/statistics_form.h"

#include "core/axis/axis.h"
#include "core/environment/settings_paths.h"
#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"
#include "platform/print/print_text_document.h"
#include "platform/print/printer.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"
#include "shell/dialogs/area_statistics.h"
#include "shell/dialogs/dialog_layout.h"
#include "shell/dialogs/statistics_report.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

TfrmStatistics::TfrmStatistics(QWidget *parent)
    : QDialog(parent), richeditResult(new QTextEdit(this)), btnClose(new QPushButton(QStringLiteral("Close"), this)),
      btnPrint(new QPushButton(QStringLiteral("Print"), this))
{
    setWindowTitle(QStringLiteral("Statistics"));
    setObjectName(QStringLiteral("frmStatistics"));
    NameControls(this, {{richeditResult, "richeditResult"}, {btnClose, "btnClose"}, {btnPrint, "btnPrint"}});
    richeditResult->setReadOnly(true);
    richeditResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = richeditResult->font();
    font.setPixelSize(10);
    richeditResult->setFont(font);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    auto *form = new QVBoxLayout(this);
    form->addWidget(richeditResult, 1);
    form->addLayout(buttons);
    SizeButtonsAlike({btnPrint, btnClose});
    // Close is both the default and the cancel button: Enter and Escape close the window.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmStatistics::btnPrintClick);
    resize(420, 480);
}

// Defaulted here rather than in the header, where TSerieObject is only declared: destroying the
// owning SerieList needs the full type.
TfrmStatistics::~TfrmStatistics() = default;

void TfrmStatistics::CalculateStatisticsFromAreaAndSeries(TQyvObjectPlot &Sender)
{
    TSeriesInArea area = CollectSeriesInArea(Sender, Sender.GetAntRect());
    SerieList = std::move(area.Copies);
    OriginalSerieList = std::move(area.Originals);
    // Counts only the objects that are a TSerie; other kinds of series on the plot do not enter
    // the total shown in brackets.
    const std::vector<TSerieObject *> all = Sender.GetSeries().Items();
    const auto plainSeries = static_cast<int32_t>(std::count_if(
        all.begin(), all.end(), [](const TSerieObject *serie) { return dynamic_cast<const TSerie *>(serie); }));
    // The first X axis may be missing; the system's format settings then take the place of the
    // axis's own.
    const TAxis *xAxis = Sender.GetXAxis().Get(0);
    WriteAreaStatisticsReport(*richeditResult->document(), SerieList, OriginalSerieList, plainSeries, xAxis,
                              xAxis ? xAxis->GetFormatSettings() : SystemFormatSettings());
}

void TfrmStatistics::btnPrintClick()
{
    IPrinter &printer = Printer();
    printer.SetTitle(Format(QStringLiteral("Printed by %s %s"),
                            {EditionName, FormatDateTime(QStringLiteral("ddddd tt"), Now(), SystemFormatSettings())},
                            SystemFormatSettings()));
    // BeginDoc stays outside the try, so Abort is called only for a job that has begun. A failure
    // while printing aborts that job before the exception goes on, and EndDoc is reached only
    // after a full print.
    printer.BeginDoc();
    try {
        PrintTextDocument(printer, *richeditResult->document());
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}
