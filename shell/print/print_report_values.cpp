// The series information block and the paged table of all values.

#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/x_value_text.h"
#include "platform/base/tdatetime.h"
#include "platform/canvas/canvas.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/print/print_report.h"

#include <algorithm>
#include <limits>

namespace {

// Prints two parts of the report: the block that describes each series, set in pairs side by side,
// and the table of all values. Both write downwards through the shared position FY and start a new
// page when the room left is too small. For the table the columns are split into blocks that fit
// the page width, and each block is printed to its end before the next. Within a block the series
// are merged by X: each column keeps the index of its next point, and a row takes the points that
// share the smallest X.
bool HasNextPoint(const TTableColumnItem &Column)
{
    const TQyvDataSet *dataSet = Column.TheSeries->GetDataSet();
    return dataSet && Column.CurrentPointNo < dataSet->Count();
}

// Call it only after HasNextPoint answered true: neither the data set nor the index is checked
// here.
const TXYPoint &NextPoint(const TTableColumnItem &Column)
{
    return *Column.TheSeries->GetDataSet()->Get(Column.CurrentPointNo);
}

} // namespace

// Gives the X that the table merges and compares rows by. Outside the date format the series must
// have a data set, which holds for the callers here because they pass a point taken from it.
double TPrintReport::PrintedX(const TSerieObject &Serie, const TXYPoint &Point) const
{
    if (FXFormat == sac1900DateTime)
        return Point.XValue;
    // Ordinal numbers and times since the synchronisation point are what the axis counts in;
    // the series' X offset stays out, as for dates.
    return Serie.FilterXValueToPresentView(Point) - Serie.GetDataSet()->GetOffSetX();
}

QString TPrintReport::XText(double X) const { return XValueText(X, FXFormat, FXUnit, FSettings); }

void TPrintReport::PrintSeries(const TSerieObject &Serie, int32_t Position, int32_t X0)
{
    SetFont(12, false);
    // Position counts from 0, so the first series prints as "1. " and its caption. A caption that
    // wraps continues one Space.X further right than it began.
    WriteText(X0 + 2 * Space.X, X0 + 3 * Space.X,
              QString::number(Position + 1) + QStringLiteral(". ") + Serie.GetCaption());
    // Without full information a series is its numbered caption alone, which is why
    // PrintSeriesInformation then reserves only 4 lines.
    if (!FOptions.IncludeFullInformation)
        return;
    SetFont(8, false);
    const int32_t x = X0 + 5 * Space.X;
    const int32_t continuation = X0 + 8 * Space.X;
    // The detail lines share one indent and the report's own format settings, so decimal signs
    // follow FSettings and not the system.
    const auto line = [&](const QString &Format_, const TFormatArgs &Args) {
        WriteText(x, continuation, Format(Format_, Args, FSettings));
    };
    const TQyvDataSet *dataSet = Serie.GetDataSet();
    // A series without a data set counts as 0 points, so the test for count > 0 below also guards
    // each use of dataSet inside it.
    const int32_t count = dataSet ? dataSet->Count() : 0;
    const TBrowseItem *variable = dataSet ? dataSet->GetVariable() : nullptr;
    if (variable && !variable->GetUniquePatientInformation().GetPatientID().isEmpty())
        line(QStringLiteral("Patient: %s"), {variable->GetUniquePatientInformation().GetPatientID()});
    // A series read back without its browse item keeps its identity of its own.
    const TUniqueParameterInformation *identity =
        variable ? &variable->GetUniqueParameterInformation()
                 : (dataSet ? dataSet->GetCustomUniqueParameterInformation() : nullptr);
    // The two names are joined only for this test: the line appears when either of them is filled.
    if (identity && !(identity->GetParameterName() + identity->GetParamExtraName()).isEmpty())
        line(QStringLiteral("Parameter: %s %s"), {identity->GetParameterName(), identity->GetParamExtraName()});
    if (dataSet && !dataSet->GetUnitInUseY().isEmpty())
        line(QStringLiteral("Unit: %s"), {dataSet->GetUnitInUseY()});
    if (identity && !identity->GetMeasurementPlace().isEmpty())
        line(QStringLiteral("Measurement Place: %s"), {identity->GetMeasurementPlace()});
    if (count > 0) {
        const double offsetX = dataSet->GetOffSetX();
        const double offsetY = dataSet->GetOffSetY();
        // Event series get no maximum, minimum or average; the values table likewise prints an
        // event point's text in place of its number.
        if (!dynamic_cast<const TEventSerie *>(&Serie)) {
            // Starting from the infinities lets the first value replace both limits. For 3, 7, 5
            // low ends at 3 and high at 7. As count is above 0, neither infinity is left to print.
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            double sum = 0;
            for (int32_t i = 0; i < count; ++i) {
                const double y = dataSet->Get(i)->YValue;
                low = std::min(low, y);
                high = std::max(high, y);
                sum += y;
            }
            line(QStringLiteral("Maximum Value: %g"), {high - offsetY});
            line(QStringLiteral("Minimum Value: %g"), {low - offsetY});
            line(QStringLiteral("Average: %g"), {sum / count});
        }
        line(QStringLiteral("First Time: %s"), {XText(PrintedX(Serie, *dataSet->First()) - offsetX)});
        line(QStringLiteral("Last Time: %s"), {XText(PrintedX(Serie, *dataSet->Last()) - offsetX)});
    }
    line(QStringLiteral("No of Points: %d"), {count});
    WriteText(x, continuation, OffsetLine(dataSet ? dataSet->GetOffSetX() : 0, FSettings));
}

void TPrintReport::PrintSeriesInformation(const TQyvObjectPlot &Plot)
{
    Separator();
    FY += Space.Y;
    SetFont(10, true);
    WriteText(UsedPrinterPage.Left + Space.X, UsedPrinterPage.Left + 2 * Space.X, QStringLiteral("Series"));
    const std::vector<TSerieObject *> series = Plot.GetSeries().Items();
    // Even indexes go to the left half of the page and odd ones to the right half, so series 0 and
    // 1 share a row, then 2 and 3.
    const int32_t half = UsedPrinterPage.Width() / 2;
    int32_t rowY = FY;
    int32_t leftEnd = FY;
    for (size_t i = 0; i < series.size(); ++i) {
        const bool left = i % 2 == 0;
        if (left) {
            SetFont(8, false);
            const int32_t lines = FOptions.IncludeFullInformation ? 15 : 4;
            // Room is checked only for the left series, and for the pair together: with full
            // information and a line height of 100 it asks for 15 * 100 + 15 = 1515 pixels. A
            // break before the right series would leave rowY pointing at a place on the page
            // before.
            if (UsedPrinterPage.Bottom - FY < lines * LineHeight() + lines)
                NewPage();
            // Taken after the possible page break, so that the right series starts level with the
            // left one on the same page.
            rowY = FY;
        } else {
            FY = rowY;
        }
        PrintSeries(*series[i], static_cast<int32_t>(i), UsedPrinterPage.Left + (left ? 0 : half));
        if (left)
            leftEnd = FY;
        else
            FY = std::max(FY, leftEnd);
    }
    FY += 3 * Space.Y;
}

// Needs ColumnLeft set in each column. It leaves FY just under the heading, the bold 10-point font
// selected and the pen thick, so the caller has to choose the font for its rows again.
void TPrintReport::PrintTableHeader(const std::vector<TTableColumnItem> &Columns, int32_t Left, int32_t Right)
{
    TCanvas &canvas = Canvas();
    SetFont(10, true);
    const int32_t height = LineHeight();
    // Frame lines grow with the resolution: a page 4800 pixels wide gives 4800 / 2000 + 1 = 3, and
    // the added 1 keeps the pen visible on a small page. Lines between columns use width 1.
    SetPenWidth(PrinterPageWidth / 2000 + 1);
    canvas.MoveTo(Left, FY);
    canvas.LineTo(Right, FY);
    canvas.TextOut(Left + 2, FY, XColumnCaptionFor(FXFormat));
    SetPenWidth(1);
    for (const TTableColumnItem &column : Columns) {
        canvas.MoveTo(column.ColumnLeft, FY);
        canvas.LineTo(column.ColumnLeft, FY + height);
        canvas.TextOut(column.ColumnLeft + 2, FY, column.HeaderText);
    }
    SetPenWidth(PrinterPageWidth / 2000 + 1);
    canvas.MoveTo(Left, FY);
    canvas.LineTo(Left, FY + height);
    canvas.MoveTo(Right, FY);
    canvas.LineTo(Right, FY + height);
    FY += height;
    canvas.MoveTo(Left, FY);
    canvas.LineTo(Right, FY);
}

// The page's canvas is asked for after every new page: a printer may give each page its own.
void TPrintReport::PrintTableBlock(std::vector<TTableColumnItem> &Columns, int32_t DateWidth)
{
    SetFont(10, true);
    // Moves the table to a new page when fewer than five heading lines fit, so that a heading does
    // not stand alone at the bottom.
    if (UsedPrinterPage.Bottom - FY < 5 * LineHeight())
        NewPage();
    int32_t width = DateWidth;
    for (TTableColumnItem &column : Columns)
        width += column.ColumnWidth;
    // Centres the block: with a page from 100 to 5100 and a width of 2000, left is 1600 and right
    // is 3600.
    const int32_t left = (UsedPrinterPage.Left + UsedPrinterPage.Right - width) / 2;
    const int32_t right = left + width;
    int32_t x = left + DateWidth;
    for (TTableColumnItem &column : Columns) {
        column.ColumnLeft = x;
        x += column.ColumnWidth;
    }
    PrintTableHeader(Columns, left, right);
    SetFont(8, false);
    const int32_t rowHeight = LineHeight();
    // Each pass prints one row. With X values 1, 2 in one column and 2, 3 in another, the rows are
    // 1, 2 and 3, and the row for 2 fills both columns. Rows come out ascending only if each data
    // set is ordered by X.
    for (;;) {
        double rowX = std::numeric_limits<double>::infinity();
        for (const TTableColumnItem &column : Columns)
            if (HasNextPoint(column))
                rowX = std::min(rowX, PrintedX(*column.TheSeries, NextPoint(column)));
        // Infinity left in place means that no column has a point to offer, so the block is
        // finished.
        if (rowX == std::numeric_limits<double>::infinity())
            break;
        // Keeps one row's height free below the row about to be printed. On a break the frame is
        // closed with a thick line, and the heading is repeated under "(Continued)" on the new
        // page.
        if (UsedPrinterPage.Bottom < FY + 2 * rowHeight) {
            SetPenWidth(PrinterPageWidth / 2000 + 1);
            Canvas().MoveTo(left, FY);
            Canvas().LineTo(right, FY);
            NewPage();
            // Font and pen are set again after the break because the new page may come with a
            // canvas of its own.
            SetFont(8, false);
            Canvas().TextOut(PrinterPageWidth / 10 + UsedPrinterPage.Left, FY, QStringLiteral("(Continued)"));
            FY += rowHeight;
            PrintTableHeader(Columns, left, right);
            SetFont(8, false);
        }
        Canvas().TextOut(left + Space.X, FY, XText(rowX));
        SetPenWidth(1);
        for (TTableColumnItem &column : Columns) {
            // Exact comparison works here because rowX is one of these same PrintedX results. At
            // least one column matches and moves on, so the loop ends. A series with two points at
            // the same X moves on by one per row and gets two rows.
            if (HasNextPoint(column) && PrintedX(*column.TheSeries, NextPoint(column)) == rowX) {
                const TXYPoint &point = NextPoint(column);
                const auto *event = dynamic_cast<const TEventPoint *>(&point);
                Canvas().TextOut(column.ColumnLeft + Space.X, FY,
                                 event ? event->GetText() : FloatToStrF(point.YValue, ffGeneral, 4, 0, FSettings));
                ++column.CurrentPointNo;
            }
            Canvas().MoveTo(column.ColumnLeft, FY);
            Canvas().LineTo(column.ColumnLeft, FY + rowHeight);
        }
        SetPenWidth(PrinterPageWidth / 2000 + 1);
        Canvas().MoveTo(left, FY);
        Canvas().LineTo(left, FY + rowHeight);
        Canvas().MoveTo(right, FY);
        Canvas().LineTo(right, FY + rowHeight);
        FY += rowHeight;
        SetPenWidth(1);
        Canvas().MoveTo(left, FY);
        Canvas().LineTo(right, FY);
    }
    SetPenWidth(PrinterPageWidth / 2000 + 1);
    Canvas().MoveTo(left, FY);
    Canvas().LineTo(right, FY);
    FY += rowHeight;
}

void TPrintReport::PrintValuesTable(const TQyvObjectPlot &Plot)
{
    std::vector<TTableColumnItem> columns = TableColumns(Plot);
    // Without a series to tabulate, the rest of the report stands on its own.
    if (columns.empty())
        return;
    SetFont(10, true);
    // This reference may be kept because no page is begun while the widths are measured.
    TCanvas &canvas = Canvas();
    // The sample has two digits in its day, month, hour, minute and second, so its text is about
    // as long as a numeric date and time gets.
    const TDateTime sample = EncodeDate(1999, 12, 12) + EncodeTime(23, 23, 34, 22);
    // As wide as a date and time, and as its heading when that is wider.
    const int32_t dateWidth = std::max(canvas.TextWidth(FormatDateTime(QStringLiteral("ddddd tt"), sample, FSettings)),
                                       canvas.TextWidth(XColumnCaptionFor(FXFormat)) + 4);
    for (TTableColumnItem &column : columns)
        column.ColumnWidth =
            std::max(TTableColumnItem{}.ColumnWidth, canvas.TextWidth(column.HeaderText) + 2 * Space.X);
    size_t first = 0;
    while (first < columns.size()) {
        int32_t width = dateWidth;
        size_t last = first;
        // Fills a block while the columns fit. With a page width of 5000, a date column of 1500
        // and columns of 1000, three fit (4500) and the fourth starts the next block. The test
        // last == first accepts one column even if it is too wide, without which the outer loop
        // would never advance.
        while (last < columns.size() && (last == first || width + columns[last].ColumnWidth <= UsedPrinterPage.Width()))
        {
            width += columns[last].ColumnWidth;
            ++last;
        }
        // The block is a copy, so the point indexes that PrintTableBlock advances and the
        // positions it sets do not reach the columns kept here.
        std::vector<TTableColumnItem> block(columns.begin() + static_cast<std::ptrdiff_t>(first),
                                            columns.begin() + static_cast<std::ptrdiff_t>(last));
        PrintTableBlock(block, dateWidth);
        first = last;
    }
}
