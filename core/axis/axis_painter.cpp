/*
 * Draws one axis on a canvas: the line, ticks, labels and grid, then the title, unit and interval
 * box. Paint sets up pen, brush and font and chooses between a calendar, a decade and a linear
 * scale. Positions are worked out in the axis' own coordinates, and the canvas offset is added
 * only at the moment of drawing. The steps share the canvas state, so each puts back what the next
 * relies on. The extents of the last labels drawn are kept in members to prevent overlaps; Paint
 * does not clear them, so each picture needs a new painter.
 */
#include "core/axis/axis_painter.h"

#include "core/axis/axis_ticks.h"
#include "core/format/date_time_format.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits for the loops that draw day pieces and decade ticks. With a negative interval the day
// pieces would never reach the end of the axis, and only this limit stops them.
constexpr int kMaxDayPieces = 10000;
constexpr int kMaxTics = 1000;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at 50 and one starting at 50 may both be drawn.
bool Overlap(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Moved(const TRect &r, int32_t dx, int32_t dy)
{
    return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

} // namespace

// The axis and the canvas are held by reference and must outlive the painter. The zeros in
// FPreviousRight are no real edges; FHasPrevious tells when an entry counts.
TAxisPainter::TAxisPainter(const TAxis &Axis, TCanvas &Canvas, TColor AColor, TPoint CanvasOffSet)
    : FAxis(Axis), FCanvas(Canvas), FColor(AColor), FOffSet(CanvasOffSet),
      FHorizontal(Axis.GetHorizontal()), FPreviousRight{0, 0}
{
}

// The result lies on the axis line and does not include FOffSet, which Line and Text add. Adding
// it here as well would shift everything twice.
TPoint TAxisPainter::PointOf(double v) const
{
    if (FHorizontal)
        return Point(FAxis.GetXValue(v, 0), FAxis.StartPoint.Y);
    return Point(FAxis.StartPoint.X, FAxis.GetYValue(0, v));
}

// The ends may lie in either order, and both end pixels belong to the axis. As pixels are compared
// and not values, a tick whose value is slightly past the stop still counts when it lands on the
// end pixel.
bool TAxisPainter::WithinAxis(TPoint p) const
{
    if (FHorizontal)
        return p.X >= std::min(FAxis.StartPoint.X, FAxis.StopPoint.X) &&
               p.X <= std::max(FAxis.StartPoint.X, FAxis.StopPoint.X);
    return p.Y >= std::min(FAxis.StartPoint.Y, FAxis.StopPoint.Y) &&
           p.Y <= std::max(FAxis.StartPoint.Y, FAxis.StopPoint.Y);
}

void TAxisPainter::Line(TPoint from, TPoint to)
{
    FCanvas.MoveTo(from.X + FOffSet.X, from.Y + FOffSet.Y);
    FCanvas.LineTo(to.X + FOffSet.X, to.Y + FOffSet.Y);
}

void TAxisPainter::Text(int32_t x, int32_t y, const QString &text)
{
    FCanvas.TextOut(x + FOffSet.X, y + FOffSet.Y, text);
}

TSize TAxisPainter::Extent(const QString &text) { return FCanvas.TextExtent(text); }

// Replaces the whole canvas font, which also undoes a changed size, height or rotation. The colour
// is set afterwards because the axis font brings its own.
void TAxisPainter::UseLabelFont()
{
    FCanvas.SetFont(FAxis.GetFont());
    FCanvas.Font().Color = FColor;
}

void TAxisPainter::Paint()
{
    FCanvas.Pen().Width = FAxis.GetUsedAxisWidth();
    FCanvas.Pen().Color = FColor;
    FCanvas.Pen().Style = psSolid;
    FCanvas.Brush().Style = bsClear;
    UseLabelFont();

    const TSerieAxisCapabilities format = FAxis.GetAxisFormat();
    // An interval of exactly 31 days is still drawn day by day. The calendar draws its own line,
    // ticks and labels, so the steps of the other branch are left out for it.
    if (format == sac1900DateTime && FAxis.GetInterval() > 31) {
        PaintCalendar();
    } else {
        if (format == sacValue || format == sacOrdinal)
            Line(FAxis.StartPoint, FAxis.StopPoint);
        else
            PaintLineByDays();
        PaintSeriesSquares();
        const double start = FAxis.GetStartValue();
        // A logarithmic axis gets decade ticks only when its stop is more than ten times its
        // start: 1 to 100 does, 2 to 12 gets linear ticks. The start must be above zero for the
        // division and the logarithm.
        if (FAxis.GetLogarithmic() && start > 0 && (start + FAxis.GetInterval()) / start > 10)
            PaintDecadeTics();
        else
            PaintLinearTics();
        PaintElapsedUnit();
    }
    PaintTitle();
    PaintUnit();
    PaintIntervalBox();
}

// The line -----------------------------------------------------------------------------------

void TAxisPainter::PaintLineByDays()
{
    const double start = FAxis.GetStartValue();
    const double interval = FAxis.GetInterval();
    const double frac = start - std::floor(start); // counts forward from midnight also before the epoch
    const bool colored = FAxis.GetIndicateDaysWithColor() && interval <= 14;
    std::vector<double> midnights;
    double from = 0;
    for (int piece = 0; piece < kMaxDayPieces && from < 1; ++piece) {
        // The end of this day as a fraction of the axis length. Starting at 10.75 with an interval
        // of 2, frac is 0.75 and the pieces end at 0.125, 0.625 and 1, the last one cut off by the
        // axis end.
        const double next = std::min(1.0, (piece + 1 - frac) / interval);
        // Every second piece is red, beginning with the first visible one. The alternation counts
        // from the start of the axis and not from the date, so a day can change colour when the
        // axis scrolls.
        FCanvas.Pen().Color = colored && piece % 2 == 0 ? clRed : FColor;
        const auto along = [&](double f) {
            return Point(SafeRound(FAxis.StartPoint.X + f * (double(FAxis.StopPoint.X) - FAxis.StartPoint.X)),
                         SafeRound(FAxis.StartPoint.Y + f * (double(FAxis.StopPoint.Y) - FAxis.StartPoint.Y)));
        };
        Line(along(from), along(next));
        from = next;
        // The midnight that ends this piece. The last one can lie beyond the axis: the example
        // above collects 11, 12 and 13 although the axis stops at 12.75.
        midnights.push_back(std::floor(start) + piece + 1);
    }
    FCanvas.Pen().Color = FColor;
    if (FAxis.GetAxisFormat() == sac1900DateTime && FAxis.GetAxisDateScaleType() != adstNone && FHorizontal)
        PaintDayTexts(midnights);
}

void TAxisPainter::PaintDayTexts(const std::vector<double> &midnights)
{
    const FormatSettings &settings = FAxis.GetFormatSettings();
    const double start = FAxis.GetStartValue();
    const double stop = start + FAxis.GetInterval();
    // One text line further down than the end of the ticks, which leaves the line between for the
    // time labels.
    const int32_t top = FAxis.StartPoint.Y + Extent(QStringLiteral("Test")).cy + FAxis.GetMajorTicLenght();
    const int32_t dayWidth = std::abs(PointOf(start + 1).X - PointOf(start).X);
    bool drawnAny = false;
    bool hasPrevious = false;
    int32_t previousRight = 0;
    for (double midnight : midnights) {
        // Each entry is the midnight at which a day ends, so the day itself began one earlier.
        const double day = midnight - 1;
        const QString text = FormatDateTime(QStringLiteral("ddddd"), day, settings);
        const int32_t width = Extent(text).cx;
        int32_t centre;
        // Where a day is narrower than its text, the text is centred on the midnight at which the
        // day starts and the overlap test below thins the row out. A day that began before the
        // axis has no such point on it and is skipped.
        if (dayWidth < width) {
            if (day < start)
                continue;
            centre = PointOf(day).X;
        } else {
            // A text wider than the visible piece of its day would stand under the next day's
            // ticks: such a piece goes without.
            const int32_t from = PointOf(std::max(day, start)).X;
            const int32_t to = PointOf(std::min(midnight, stop)).X;
            if (std::abs(to - from) < width)
                continue;
            centre = (from + to) / 2;
        }
        const int32_t left = centre - width / 2;
        // Keeps a gap of an eighth of the text width: a text 64 pixels wide must start at least 8
        // pixels after the previous one. Skipped texts do not move previousRight.
        if (hasPrevious && left < previousRight + width / 8)
            continue;
        Text(left, top, text);
        previousRight = left + width;
        hasPrevious = drawnAny = true;
    }
    // One text for the whole axis only where no midnight divides it.
    if (!drawnAny && midnights.size() == 1) {
        // The middle of the axis lies in its only day, so it gives the right date whatever time
        // the axis starts at.
        const QString text = FormatDateTime(QStringLiteral("ddddd"), start + FAxis.GetInterval() / 2, settings);
        Text(FAxis.GetCenterX() - Extent(text).cx / 2, top, text);
    }
}

void TAxisPainter::PaintCalendar()
{
    const double start = FAxis.GetStartValue();
    const double interval = FAxis.GetInterval();
    const double stop = start + interval;
    const TAxisCalendarSteps steps = AxisCalendarSteps(start, interval, FAxis.LabelCount());

    // Under two years each month gets a minor tick between the labelled steps.
    if (interval < 730 && steps.Months > 1) {
        const TColor ticColor = FAxis.GetDrawGrayed() ? clSilver : FAxis.GetTicColor();
        FCanvas.Pen().Color = ticColor;
        FCanvas.Pen().Width = FAxis.GetUsedAxisWidth() / 2 + 1;
        const TDateParts first = DecodeDate(start);
        // The month number runs on past 12 and is split into year and month below. From November
        // 2023, month 14 gives 2023 + 13 / 12 = 2024 and 13 % 12 + 1 = 2, February 2024. The count
        // begins with the following month because the first of the starting month is not after the
        // start.
        for (int month = first.Month + 1;; ++month) {
            const int year = first.Year + (month - 1) / 12;
            // Years above 9999 are outside the range of the date routines, so the loop ends here
            // even if the axis goes further.
            if (year > 9999)
                break;
            const double d = EncodeDate(year, (month - 1) % 12 + 1, 1);
            if (d > stop)
                break;
            PaintTic(PointOf(d), FAxis.GetMinorTicLenght());
        }
        FCanvas.Pen().Color = FColor;
        FCanvas.Pen().Width = FAxis.GetUsedAxisWidth();
    }

    const FormatSettings &settings = FAxis.GetFormatSettings();
    // The last label stays inside the plot: moved in from the axis end, not cut there.
    const int32_t end = std::max(FAxis.StartPoint.X, FAxis.StopPoint.X);
    TPoint from = PointOf(start);
    bool hasPrevious = false;
    int32_t previousRight = 0;
    // The axis line is drawn piece by piece from one step to the next, and the call after the loop
    // adds the rest. The line is therefore complete even without any steps, and a step whose label
    // is skipped still gets its tick.
    for (double d : steps.Dates) {
        const TPoint p = PointOf(d);
        Line(from, p);
        PaintTic(p, FAxis.GetMajorTicLenght());
        const QString text = FormatDateTime(QStringLiteral("ddddd"), d, settings);
        const int32_t width = Extent(text).cx;
        int32_t left = p.X - width / 2;
        if (FHorizontal)
            left = std::min(left, end - width);
        // Calendar labels need a gap of more than half their own width: one 60 pixels wide must
        // start over 30 pixels after the last one drawn.
        if (!hasPrevious || left > previousRight + width / 2) {
            Text(left, p.Y + FAxis.GetMajorTicLenght(), text);
            previousRight = left + width;
            hasPrevious = true;
        }
        from = p;
    }
    Line(from, PointOf(stop));
}

void TAxisPainter::PaintSeriesSquares()
{
    const std::vector<TColor> colors = FAxis.GetAttachedSeriesColors();
    // The squares tell several series on one vertical axis apart, so fewer than two colours draw
    // nothing.
    if (FHorizontal || colors.size() < 2)
        return;
    // The clear brush set by Paint is needed again for the texts and the interval box that follow.
    const TBrush saved = FCanvas.Brush();
    FCanvas.Brush().Style = bsSolid;
    for (size_t i = 0; i < colors.size(); ++i) {
        FCanvas.Brush().Color = colors[i];
        // FillRect is called on the canvas directly and bypasses Line and Text, so the offset has
        // to be added here.
        const TRect r = Moved(FAxis.SeriesColorSquare(static_cast<int32_t>(i)), FOffSet.X, FOffSet.Y);
        FCanvas.FillRect(r);
    }
    FCanvas.Brush() = saved;
}

// Ticks --------------------------------------------------------------------------------------

void TAxisPainter::PaintTic(TPoint p, int32_t length)
{
    const TAxisLabelPosition position = FAxis.GetLabelPosition();
    if (FHorizontal) {
        if (position == lpAbove)
            Line(p, Point(p.X, p.Y - length));
        else if (position == lpUnder)
            Line(p, Point(p.X, p.Y + length));
        else
            Line(Point(p.X, p.Y - length / 2), Point(p.X, p.Y + length - length / 2));
    } else {
        if (position == lpLeft)
            Line(Point(p.X - length, p.Y), p);
        else if (position == lpRight)
            Line(p, Point(p.X + length, p.Y));
        else
            Line(Point(p.X - length / 2, p.Y), Point(p.X + length - length / 2, p.Y));
    }
}

// Uses the pen colour the caller has set for the tick. Nothing is drawn at either end pixel of the
// axis, and the pen is put back so that the next tick is not dashed.
void TAxisPainter::PaintGridLine(TPoint p)
{
    const TAxis *other = FAxis.GetGridPartnerAxis();
    if (!FAxis.GetDrawGrid() || !other)
        return;
    const TPoint start = FAxis.StartPoint;
    const TPoint stop = FAxis.StopPoint;
    if ((FHorizontal && (p.X == start.X || p.X == stop.X)) || (!FHorizontal && (p.Y == start.Y || p.Y == stop.Y)))
        return;
    const TPen saved = FCanvas.Pen();
    FCanvas.Pen().Style = psDash;
    FCanvas.Pen().Width = 1;
    if (FHorizontal)
        Line(Point(p.X, other->StartPoint.Y), Point(p.X, other->StopPoint.Y));
    else
        Line(Point(other->StartPoint.X, p.Y), Point(other->StopPoint.X, p.Y));
    FCanvas.Pen() = saved;
}

void TAxisPainter::PaintLinearTics()
{
    const double start = FAxis.GetStartValue();
    const double interval = FAxis.GetInterval();
    const double major = FAxis.GetMajorTics();
    const bool fromMidnight = FAxis.GetAxisFormat() == sac1900DateTime;
    const int32_t width = FAxis.GetUsedAxisWidth();
    const TColor ticColor = FAxis.GetDrawGrayed() ? clSilver : FAxis.GetTicColor();

    // Minor ticks come first so that the wider major ticks cover them where both fall on the same
    // value. Their pen is about half as wide: 3 gives 2, while 1 stays 1.
    if (FAxis.GetMinorTics() > 0) {
        FCanvas.Pen().Color = ticColor;
        FCanvas.Pen().Width = width / 2 + 1;
        for (double v : AxisTicValues(start, start + interval, major, FAxis.GetMinorTicsSemi(), fromMidnight)) {
            const TPoint p = PointOf(v);
            if (WithinAxis(p))
                PaintTic(p, FAxis.GetMinorTicLenght());
        }
    }
    const FormatSettings &settings = FAxis.GetFormatSettings();
    // The search runs 1 percent past the stop, because rounding in the steps could otherwise lose
    // the tick at the very end. WithinAxis then drops what lies beyond the end pixel.
    for (double v : AxisTicValues(start, start + 1.01 * interval, major, major, fromMidnight)) {
        const TPoint p = PointOf(v);
        if (!WithinAxis(p))
            continue;
        FCanvas.Pen().Color = ticColor;
        FCanvas.Pen().Width = width;
        PaintTic(p, FAxis.GetMajorTicLenght());
        PaintGridLine(p);
        // Labels must be painted in the order of the ticks, since PaintLabel compares each one
        // only with the last one drawn.
        PaintLabel(p,
                   MajorTicLabel(v, FAxis.GetAxisFormat(), FAxis.GetAxisValueScaleType(), FAxis.GetAxisDateScaleType(),
                                 FAxis.GetIncreasingTimeScaleUnit(), major, start, settings));
    }
    FCanvas.Pen().Color = FColor;
    FCanvas.Pen().Width = width;
}

void TAxisPainter::PaintDecadeTics()
{
    const double start = FAxis.GetStartValue();
    const double stop = start + FAxis.GetInterval();
    // For an axis from 20 to 5000 the exponents run from 1 to 4 and decades is 3. Powers outside
    // the axis, here 10 and 10000, are dropped by inside, while 20 to 90 still appear as multiples
    // of 10.
    const int kFirst = static_cast<int>(Trunc(std::log10(start)));
    const int kLast = static_cast<int>(Trunc(std::log10(stop))) + 1;
    const int decades = std::max(kLast - kFirst, 1);
    const int32_t length = std::max(FAxis.GetLength(), 1);
    // The step between drawn decades, chosen by the pixels each one has. 250 pixels for 10 decades
    // give 25 each and 50 / 25 + 1 = 3, so every third power is drawn. With more than 100 pixels
    // per decade the step is 1.
    const int s = static_cast<int>(std::max<int64_t>(Round(50.0 / (double(length) / decades) + 1), 1));
    const int32_t width = FAxis.GetUsedAxisWidth();
    const TColor ticColor = FAxis.GetDrawGrayed() ? clSilver : FAxis.GetTicColor();
    const FormatSettings &settings = FAxis.GetFormatSettings();
    const auto inside = [&](double v) { return v >= start && v <= stop; };

    TTextBox previous;
    const auto label = [&](double v, TPoint p, double nextDecade) {
        TAxisLabelText text;
        text.First = AxisNumberText(v, settings);
        const TRect r = LabelRect(p, text, Extent(text.First), TSize{});
        if (previous.Valid && Overlap(r, previous.Rect))
            return;
        // The label of the next power of ten is not drawn yet, so its place is estimated by moving
        // this label's rectangle there. A label that would reach into it gives way. Powers of ten
        // pass 0 and skip this test.
        if (nextDecade > 0) {
            const TPoint q = PointOf(nextDecade);
            if (Overlap(r, Moved(r, q.X - p.X, q.Y - p.Y)))
                return;
        }
        Text(r.Left, r.Top, text.First);
        previous = {true, r};
    };

    int count = 0;
    for (int k = kFirst; k <= kLast && count < kMaxTics; ++k) {
        if ((k - kFirst) % s != 0)
            continue;
        const double decade = std::pow(10.0, k);
        if (inside(decade)) {
            const TPoint p = PointOf(decade);
            FCanvas.Pen().Color = ticColor;
            FCanvas.Pen().Width = width;
            PaintTic(p, FAxis.GetMajorTicLenght());
            PaintGridLine(p);
            label(decade, p, 0);
            ++count;
        }
        // The multiples 2 to 9 are drawn only when no decade is left out; otherwise there is no
        // room for them.
        if (s != 1)
            continue;
        for (int j = 2; j <= 9; ++j) {
            const double v = j * decade;
            if (!inside(v))
                continue;
            const TPoint p = PointOf(v);
            FCanvas.Pen().Color = ticColor;
            FCanvas.Pen().Width = width / 2 + 1;
            PaintTic(p, FAxis.GetMinorTicLenght());
            label(v, p, decade * 10);
            ++count;
        }
    }
    FCanvas.Pen().Color = FColor;
    FCanvas.Pen().Width = width;
}

// Labels -------------------------------------------------------------------------------------

TRect TAxisPainter::LabelRect(TPoint p, const TAxisLabelText &label, TSize first, TSize) const
{
    const int32_t major = FAxis.GetMajorTicLenght();
    switch (FAxis.GetLabelPosition()) {
    case lpLeft: {
        const int32_t left = p.X - first.cx - major - FAxis.GetAxisWidth();
        return Rect(left, p.Y - first.cy / 2, left + first.cx, p.Y - first.cy / 2 + first.cy);
    }
    case lpRight: {
        const int32_t left = p.X + major + FAxis.GetAxisWidth();
        return Rect(left, p.Y - first.cy / 2, left + first.cx, p.Y - first.cy / 2 + first.cy);
    }
    case lpMiddle:
        // With a second line the first moves above the axis line, 2 pixels clear of it; a single
        // line is centred on it.
        if (!label.Second.isEmpty())
            return Rect(p.X - first.cx / 2, p.Y - 2 - first.cy, p.X - first.cx / 2 + first.cx, p.Y - 2);
        return Rect(p.X - first.cx / 2, p.Y - first.cy / 2, p.X - first.cx / 2 + first.cx,
                    p.Y - first.cy / 2 + first.cy);
    case lpAbove:
        return Rect(p.X - first.cx / 2, p.Y - major - first.cy, p.X - first.cx / 2 + first.cx, p.Y - major);
    case lpUnder:
        break;
    }
    return Rect(p.X - first.cx / 2, p.Y + major, p.X - first.cx / 2 + first.cx, p.Y + major + first.cy);
}

void TAxisPainter::PaintLabel(TPoint p, const TAxisLabelText &label)
{
    const TAxisLabelPosition position = FAxis.GetLabelPosition();
    const bool joined = position == lpLeft || position == lpRight;
    TAxisLabelText shown = label;
    // Beside a vertical axis two lines would take the height of two labels, so value and date are
    // joined before anything is measured.
    if (joined && !label.Second.isEmpty()) {
        shown.First = label.First + QLatin1Char(' ') + label.Second;
        shown.Second.clear();
    }
    const TSize first = Extent(shown.First);
    const TSize second = shown.Second.isEmpty() ? TSize{} : Extent(shown.Second);
    const TRect r1 = LabelRect(p, shown, first, second);

    // Where the second line goes: below the axis line for lpMiddle, under the first line for
    // lpUnder, above it for lpAbove.
    TRect r2;
    if (!shown.Second.isEmpty()) {
        const int32_t left = p.X - second.cx / 2;
        if (position == lpMiddle)
            r2 = Rect(left, p.Y + 2, left + second.cx, p.Y + 2 + second.cy);
        else if (position == lpAbove)
            r2 = Rect(left, r1.Top - second.cy, left + second.cx, r1.Top);
        else
            r2 = Rect(left, r1.Bottom, left + second.cx, r1.Bottom + second.cy);
    }

    if (!FHorizontal) {
        // Drawn from the start point upwards: a label may reach at most 3 pixels into the one before.
        if (FPreviousVertical.Valid && r1.Bottom >= FPreviousVertical.Rect.Top + 3)
            return;
        Text(r1.Left, r1.Top, shown.First);
        if (!shown.Second.isEmpty())
            Text(r2.Left, r2.Top, shown.Second);
        FPreviousVertical = {true, r1};
        return;
    }
    const auto line = [&](int index, const TRect &r, const QString &text) {
        if (text.isEmpty())
            return;
        // Each of the two lines remembers its own right edge, so a date that does not fit leaves
        // the time above it in place. After an edge at 100 the next text must start at 104 or
        // later.
        if (FHasPrevious[index] && r.Left <= FPreviousRight[index] + 3)
            return;
        Text(r.Left, r.Top, text);
        FPreviousRight[index] = r.Right;
        FHasPrevious[index] = true;
    };
    line(0, r1, shown.First);
    line(1, r2, shown.Second);
}

void TAxisPainter::PaintElapsedUnit()
{
    if (FAxis.GetAxisFormat() != sacElapsedTime || FAxis.GetLabelPosition() != lpUnder)
        return;
    const QString word = ElapsedTimeUnitWord(FAxis.GetIncreasingTimeScaleUnit());
    const int32_t right = std::max(FAxis.StartPoint.X, FAxis.StopPoint.X);
    // One text line below the tick labels and flush with the right end of the axis, so the word
    // does not run into the last label.
    const int32_t top = FAxis.StartPoint.Y + Extent(QStringLiteral("T")).cy + FAxis.GetMajorTicLenght();
    Text(right - Extent(word).cx, top, word);
}

// Title, unit and interval box ---------------------------------------------------------------

void TAxisPainter::PaintTitle()
{
    if (!FAxis.GetShowAxisLabel())
        return;
    const QString title = FAxis.GetAxisTitleText();
    if (title.isEmpty())
        return;
    UseLabelFont();
    // Four digits in the label font stand in for the space the tick labels take, so this must be
    // measured before the font is made smaller. Above or under a horizontal axis only their height
    // matters.
    const TSize digits = Extent(QStringLiteral("1234"));
    const int32_t d = digits.cy + (FHorizontal ? 0 : digits.cx) + FAxis.GetMajorTicLenght();
    // When the width given to the axis does not even hold the ticks and digits, the title is left
    // out.
    if (FAxis.GetWidthConstraint() > 0 && FAxis.GetWidthConstraint() < d)
        return;
    const int32_t heightOfA = Extent(QStringLiteral("A")).cy;
    FCanvas.Font().Height = -std::max(heightOfA * 4 / 5, 1);
    FCanvas.Font().Style.Exclude(fsBold);
    const TSize size = Extent(title);

    const TAxisLabelPosition position = FAxis.GetLabelPosition();
    const int32_t left = std::min(FAxis.StartPoint.X, FAxis.StopPoint.X);
    const int32_t right = std::max(FAxis.StartPoint.X, FAxis.StopPoint.X);
    const int32_t top = std::min(FAxis.StartPoint.Y, FAxis.StopPoint.Y);
    const int32_t bottom = std::max(FAxis.StartPoint.Y, FAxis.StopPoint.Y);
    const int32_t cx = FAxis.GetCenterX();
    const int32_t cy = FAxis.GetCenterY();
    // Beside a vertical axis the title keeps within the width the plot's layout gave the axis:
    // beyond it lies the plot's edge or the next axis.
    const int32_t beside =
        FAxis.GetWidthConstraint() > 0 ? std::min(d + size.cy, FAxis.GetWidthConstraint()) : d + size.cy;
    // Rotated 90 degrees the text runs upwards from its origin and extends to the right of it;
    // rotated -90 degrees it runs downwards and extends to the left.
    if (position == lpLeft || (position == lpMiddle && !FHorizontal)) {
        FCanvas.Font().Orientation = 900;
        // The rotated text grows to the right from x and upwards from y, hence half its length
        // below the centre. With d at 40, a text height of 12 and a constraint of 45, beside is 45
        // and not 52, so the title moves 7 pixels towards the labels.
        const int32_t x = position == lpLeft ? left - beside : cx - size.cy / 2;
        Text(x, cy + size.cx / 2, title);
    } else if (position == lpRight) {
        FCanvas.Font().Orientation = -900;
        Text(right + beside, cy - size.cx / 2, title);
    } else if (position == lpAbove) {
        Text(cx - size.cx / 2, top - d - size.cy, title);
    } else if (position == lpUnder) {
        Text(cx - size.cx / 2, bottom + d, title);
    } else {
        Text(cx - size.cx / 2, cy - size.cy / 2, title);
    }
    // Without this the rotation and smaller height would stay on the canvas for whatever is
    // written next.
    UseLabelFont();
}

void TAxisPainter::PaintUnit()
{
    if (!FAxis.GetShowUnitOfAxis())
        return;
    const QString unit = FAxis.GetAxisUnitText();
    if (unit.isEmpty())
        return;
    UseLabelFont();
    // The unit has a fixed small size whatever the label font is, and must be measured after that
    // size is set. It is placed at the stop point, on the side where the labels are.
    FCanvas.Font().SetSize(6);
    const TSize size = Extent(unit);
    const TPoint stop = FAxis.StopPoint;
    switch (FAxis.GetLabelPosition()) {
    case lpLeft:
        Text(stop.X - size.cx - 2, stop.Y - size.cy / 2, unit);
        break;
    case lpAbove:
        Text(stop.X - size.cx / 2, stop.Y - size.cy - 2, unit);
        break;
    case lpUnder:
        Text(stop.X - size.cx / 2, stop.Y + 2, unit);
        break;
    case lpRight:
    case lpMiddle:
        Text(stop.X + 2, stop.Y - size.cy / 2, unit);
        break;
    }
    UseLabelFont();
}

void TAxisPainter::PaintIntervalBox()
{
    using enum TAxisAutomaticScaleTypes;
    const TSerieAxisCapabilities format = FAxis.GetAxisFormat();
    // The box shows an interval that was set, so it is left out when the interval is found
    // automatically. It appears only on horizontal time axes.
    if (!FHorizontal || (format != sac1900DateTime && format != sacElapsedTime) ||
        FAxis.GetAutomaticScale().Contains(AutomaticInterval))
        return;
    const std::optional<QString> text = AxisIntervalBoxText(
        FAxis.GetInterval(), FAxis.GetAutomaticScale().Contains(TimeAutomaticMinLast), FAxis.GetFormatSettings());
    if (!text)
        return;
    UseLabelFont();
    // Three quarters of the label size in whole numbers, so 10 becomes 7; the lower limit keeps a
    // tiny font from reaching 0.
    FCanvas.Font().SetSize(std::max(FAxis.GetFont().GetSize() * 3 / 4, 1));
    const TSize size = Extent(*text);
    const TPoint stop = FAxis.StopPoint;
    // The text gets 4 pixels of margin at the sides and 2 above and below. With the stop at (500,
    // 300) and a text of 40 by 12, the box runs from (504, 292) to (552, 308).
    const TRect box =
        Rect(stop.X + 4, stop.Y - size.cy / 2 - 2, stop.X + 4 + size.cx + 8, stop.Y - size.cy / 2 + size.cy + 2);
    FCanvas.Pen().Color = FColor;
    FCanvas.Pen().Width = 1;
    FCanvas.RoundRect(box.Left + FOffSet.X, box.Top + FOffSet.Y, box.Right + FOffSet.X, box.Bottom + FOffSet.Y, 10, 10);
    Text(box.Left + 4, box.Top + 2, *text);
    FCanvas.Pen().Width = FAxis.GetUsedAxisWidth();
    UseLabelFont();
}
