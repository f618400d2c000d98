/*
 * Turns the series copies of a marked area into a formatted text document. Each copy is reduced in
 * one pass to extremes, sums and a count, from which the report derives the means. The paragraphs
 * then go through one writer that appends at a cursor, so the order of the calls is the order of
 * the text. X values are taken as the original series shows them and worded by the axis, while Y
 * values are printed as plain numbers.
 */
#include "shell/dialogs/statistics_report.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/xy_point.h"
#include "core/series/serie_object.h"
#include "core/series/x_value_text.h"
#include "platform/base/tcolor.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace {

// Running figures of one series. The extremes start at the opposite infinities so that the first
// point replaces both: Y values 4, 7 and 1 end as MinY 1, MaxY 7, SumY 12 and Count 3, a mean of
// 4. Without points the infinities remain and Count is 0, so the means need at least one point.
struct TAreaFigures
{
    double MinX = std::numeric_limits<double>::infinity();
    double MaxX = -std::numeric_limits<double>::infinity();
    double SumX = 0;
    double MinY = std::numeric_limits<double>::infinity();
    double MaxY = -std::numeric_limits<double>::infinity();
    double SumY = 0;
    int32_t Count = 0;
};

// The X of the copy's points as the plot series they came from shows them.
TAreaFigures FiguresOf(const TSerieObject &Copy, const TSerieObject &Original)
{
    TAreaFigures figures;
    const TQyvDataSet &dataSet = *Copy.GetDataSet();
    figures.Count = dataSet.Count();
    for (int32_t i = 0; i < figures.Count; ++i) {
        const TXYPoint &point = *dataSet.Get(i);
        // The X has to be asked of Original, whose settings decide how a point's X is used; the Y
        // comes straight from the point.
        const double x = Original.GetUsedBaseXValue(point);
        figures.MinX = std::min(figures.MinX, x);
        figures.MaxX = std::max(figures.MaxX, x);
        figures.SumX += x;
        figures.MinY = std::min(figures.MinY, point.YValue);
        figures.MaxY = std::max(figures.MaxY, point.YValue);
        figures.SumY += point.YValue;
    }
    return figures;
}

// An X as the axis shows it.
QString XText(double X, const TAxis &XAxis, const FormatSettings &Settings)
{
    return XValueText(X, XAxis.GetAxisFormat(), XAxis.GetIncreasingTimeScaleUnit(), Settings);
}

QTextCharFormat TextFormat(double PointSize, TColor Color, bool BoldItalic = false)
{
    QTextCharFormat format;
    format.setFontPointSize(PointSize);
    format.setForeground(ToQColor(Color));
    if (BoldItalic) {
        format.setFontWeight(QFont::Bold);
        format.setFontItalic(true);
    }
    return format;
}

// Appends paragraphs, each in one format.
class TReportWriter
{
public:
    explicit TReportWriter(QTextDocument &Document) : FCursor(&Document) {}

    void Line(const QString &Text, const QTextCharFormat &Format)
    {
        // A cleared document still holds one empty paragraph. The first line fills it, since
        // inserting a block there would leave a blank line on top. Setting the block's character
        // format also gives paragraphs without text the intended font height.
        if (FFirst)
            FCursor.setBlockCharFormat(Format);
        else
            FCursor.insertBlock(QTextBlockFormat(), Format);
        FFirst = false;
        FCursor.insertText(Text, Format);
    }

private:
    QTextCursor FCursor;
    bool FFirst = true;
};

} // namespace

void WriteAreaStatisticsReport(QTextDocument &Document, const std::vector<std::unique_ptr<TSerieObject>> &Copies,
                               const std::vector<TSerieObject *> &Originals, int32_t PlotSeriesCount,
                               const TAxis *XAxis, const FormatSettings &Settings)
{
    // Clearing comes before the writer is made, because the writer takes the first paragraph to be
    // empty.
    Document.clear();
    TReportWriter report(Document);
    const QTextCharFormat plain = TextFormat(8, clBlack);
    const QTextCharFormat emphasis = TextFormat(8, clBlack, true);
    // For lines with placeholders only. Captions go to report.Line directly, so a percent sign in
    // a caption is not read as a placeholder.
    const auto line = [&](const QString &Pattern, const TFormatArgs &Args, const QTextCharFormat &Style) {
        report.Line(Format(Pattern, Args, Settings), Style);
    };
    report.Line(QStringLiteral("Statistics of Enclosed Area"), TextFormat(12, clBlack));
    report.Line(QString(), emphasis);
    line(QStringLiteral("No of Series: %d (%d)"), {static_cast<int32_t>(Copies.size()), PlotSeriesCount}, emphasis);
    for (size_t i = 0; i < Copies.size(); ++i) {
        const TSerieObject &copy = *Copies[i];
        const TSerieObject &original = *Originals[i];
        const TAreaFigures figures = FiguresOf(copy, original);
        // A colour that is no RGB value stands for none.
        const TColor color = original.GetColor() > clWhite ? clRed : original.GetColor();
        report.Line(QString(), plain);
        report.Line(original.GetCaption(), TextFormat(10, color));
        // The count in brackets is that of the whole plot series: "3 (40)" means that 3 of its 40
        // points lie inside.
        line(QStringLiteral("\tNo of Points from this Curve: %d (%d)"), {figures.Count, original.GetDataSet()->Count()},
             plain);
        // Start and Stop are the smallest and largest X, so they do not depend on the order in
        // which the points are stored.
        line(QStringLiteral("\tStart: %s"), {XText(figures.MinX, *XAxis, Settings)}, plain);
        line(QStringLiteral("\tStop: %s"), {XText(figures.MaxX, *XAxis, Settings)}, plain);
        line(QStringLiteral("\tMean X: %s"), {XText(figures.SumX / figures.Count, *XAxis, Settings)}, plain);
        report.Line(QString(), plain);
        line(QStringLiteral("\tMax Y: %g"), {figures.MaxY}, plain);
        line(QStringLiteral("\tMin Y: %g"), {figures.MinY}, plain);
        line(QStringLiteral("\tMean Y: %g"), {figures.SumY / figures.Count}, plain);
    }
    report.Line(QString(), plain);
    report.Line(QStringLiteral("End of Statistics."), plain);
}
