#pragma once

#include "core/format/date_time_format.h"
#include "core/format/format_settings.h"
#include "platform/print/printer.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/print/print_report.h"
#include "support/plot/overlay_fixture.h"
#include "support/recording_printer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// An A4 page at 600 dots per inch, as the report's geometry is checked on.
constexpr int32_t kReportPageWidth = 4960;
constexpr int32_t kReportPageHeight = 7016;

// A plot to print on a recording printer installed as the process's printer.
class PrintReportTest : public testing::Test
{
protected:
    PrintReportTest()
    {
        InitializePlotUnit();
        ResetAxisDefaults();
        InitDefaultSerieColors();
        auto printer = std::make_unique<TRecordingPrinter>(kReportPageWidth, kReportPageHeight, 600);
        ReportPrinter = printer.get();
        SetPrinter(std::move(printer));
        Plot = std::make_unique<TQyvObjectPlot>();
        Plot->resize(400, 300);
        Report = std::make_unique<TPrintReport>(*ReportPrinter, Settings);
    }
    ~PrintReportTest() override
    {
        Plot.reset();
        SetPrinter(nullptr);
        ResetAxisDefaults();
    }

    TSerieObject *AddReportSerie(const QString &Caption, const std::vector<std::pair<double, double>> &Points)
    {
        TSerieObject *serie = Plot->AttachNewSerieToNewYAxis(MakeSerie(Caption, Points));
        Plot->ArrangeAllAxis();
        return serie;
    }
    void PrintReport(const TPrintReportOptions &Options, const QByteArray &Comment = QByteArray())
    {
        Report->Print(*Plot, Comment, Options);
    }
    // The texts written on a page, in their order.
    QStringList PageTexts(int Page) const
    {
        QStringList texts;
        for (const TCanvasCall &call : ReportPrinter->Page(Page).Calls())
            if (call.Kind == cckTextOut)
                texts << call.Text;
        return texts;
    }
    QStringList AllTexts() const
    {
        QStringList texts;
        for (int i = 0; i < ReportPrinter->PageCount(); ++i)
            texts << PageTexts(i);
        return texts;
    }
    QString DateText(double X) const { return FormatDateTime(QStringLiteral("ddddd tt"), X, Settings); }

    FormatSettings Settings;
    TRecordingPrinter *ReportPrinter = nullptr;
    std::unique_ptr<TQyvObjectPlot> Plot;
    std::unique_ptr<TPrintReport> Report;
};

// Lines of plain text, one a number, as a comment.
inline QByteArray ReportCommentLines(int Count)
{
    QByteArray text;
    for (int i = 1; i <= Count; ++i)
        text += "Comment line " + QByteArray::number(i) + "\r\n";
    return text;
}

// A series' points every quarter of an hour from day 46000, rising.
inline std::vector<std::pair<double, double>> ReportRisingPoints(int Count)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < Count; ++i)
        points.emplace_back(46000 + i / 96.0, i * 0.5);
    return points;
}
