#pragma once

#include "core/format/elapsed_time_text.h"
#include "core/format/format_settings.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/trect.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class IPrinter;
class TCanvas;
class TQyvObjectPlot;
class TSerieObject;
class TXYPoint;

// What the dialog asks the report to print.
struct TPrintReportOptions
{
    bool PrintPlot = true;
    bool PrintValues = false;
    bool PrintPageCaption = true;
    bool PrintWireFrame = true;
    bool IncludeFullInformation = true;
    bool BlackAndWhite = false;
    QString PageCaption;
};

// One column of the values table.
struct TTableColumnItem
{
    int32_t ColumnLeft = 0;
    int32_t ColumnWidth = 10;
    int32_t CurrentPointNo = 0;
    QString HeaderText;
    int32_t SerieNo = 0;
    TSerieObject *TheSeries = nullptr;
};

// The printed report of a plot in printer pixels: a head on every page, the plot in its
// rectangle and, on request, the series information and the paged table of all values.
class TPrintReport
{
public:
    TPrintReport(IPrinter &Printer, const FormatSettings &Settings);

    // Prints the whole job with the plot's comment (its RTF or plain-text bytes); a failure
    // aborts it and is raised.
    void Print(TQyvObjectPlot &Plot, const QByteArray &CommentBytes, const TPrintReportOptions &Options);

    // Called with the number of each page begun.
    std::function<void(int32_t PageNo)> OnPageBegun;

    int32_t CaptionHeight = 0;
    int32_t PrinterPageHeight = 0;
    int32_t PrinterPageWidth = 0;
    TPoint Space;
    TRect UsedPrinterPage;
    // Where the plot was printed in the last job.
    TRect PlotRectangle;

    // The table's header of the series at Position: "<Position + 1>. <Caption>" cut to 7
    // characters, then "...".
    static QString ColumnHeaderText(int32_t Position, const QString &Caption);
    // The line that says how far and which way a series is moved, for an X offset in days.
    static QString OffsetLine(double OffsetX, const FormatSettings &Settings);
    // The series that are columns of the values table, in plot order.
    static std::vector<TTableColumnItem> TableColumns(const TQyvObjectPlot &Plot);

private:
    TCanvas &Canvas();
    void BeginPage();
    void NewPage();
    void PrintPageHead();
    void SetFont(int32_t Points, bool Bold);
    void SetPenWidth(int32_t Width);
    void Separator();
    // Writes Text from X, wrapped at blanks, continued at ContinuationX.
    void WriteText(int32_t X, int32_t ContinuationX, const QString &Text);
    int32_t LineHeight();
    void PrintComment(const QByteArray &CommentBytes);
    void PrintPlot(TQyvObjectPlot &Plot);
    void PrintPlotInRectangle(TQyvObjectPlot &Plot);
    void PrintSeriesInformation(const TQyvObjectPlot &Plot);
    // Prints one series' lines from x0 at y; answers the y reached.
    void PrintSeries(const TSerieObject &Serie, int32_t Position, int32_t X0);
    void PrintValuesTable(const TQyvObjectPlot &Plot);
    void PrintTableBlock(std::vector<TTableColumnItem> &Columns, int32_t DateWidth);
    void PrintTableHeader(const std::vector<TTableColumnItem> &Columns, int32_t Left, int32_t Right);
    // A point's X as stored, in the units of the plot's X format; its text in that format.
    double PrintedX(const TSerieObject &Serie, const TXYPoint &Point) const;
    QString XText(double X) const;

    IPrinter &FPrinter;
    FormatSettings FSettings;
    TPrintReportOptions FOptions;
    int32_t FPageNo = 0;
    int32_t FY = 0;
    // The head is being printed: its lines never begin a page of their own.
    bool FInPageHead = false;
    // The X format and time unit of the plot's first X axis: times print as the plot shows them.
    TSerieAxisCapabilities FXFormat = sac1900DateTime;
    TIncreasingTimeScaleUnit FXUnit = itsuHours;
};
