/*
 * Draws the small text boxes that show axis values directly on the plot canvas and takes them away
 * again, without a full repaint. Each box remembers the rectangle it last covered, in
 * InformationCutRect or in the BoundsRect of a YAxisHintWindowList entry. Every draw goes through
 * DrawAxisHintBox, which puts the kept plot picture back over the old and new places and then
 * paints the new box. An empty rectangle thus only erases, while ForgetAxisHintWindows drops the
 * remembered places without drawing.
 */
#include "plot/control/qyv_object_plot.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/clip_scope.h"
#include "platform/canvas/rect_geometry.h"
#include "plot/control/axis_hint_window.h"
#include "plot/control/plot_area.h"

#include <QPalette>
#include <QToolTip>

namespace {

TRect Grown(const TRect &Rect, int32_t By)
{
    return {Rect.Left - By, Rect.Top - By, Rect.Right + By, Rect.Bottom + By};
}

// Rect of Picture as an image sharing its pixels: the box's background comes back without a
// copy of the pixels on every mouse move.
QImage PartOf(const QImage &Picture, const TRect &Rect)
{
    // A pixel smaller than a byte has no address of its own, so such formats are copied.
    if (Picture.depth() % 8 != 0)
        return Picture.copy(Rect.ToQRect());
    // With 4 bytes per pixel and 400 per line, Left 10 and Top 3 start at byte 3 * 400 + 10 * 4 =
    // 1240.
    const uchar *bits = Picture.constBits() + static_cast<qsizetype>(Rect.Top) * Picture.bytesPerLine() +
                        static_cast<qsizetype>(Rect.Left) * (Picture.depth() / 8);
    // The picture's own line length is passed on, as each row of the part lies that far from the
    // next. The result owns no pixels: Picture must outlive it, and Rect must lie inside Picture.
    return QImage(bits, Rect.Width(), Rect.Height(), Picture.bytesPerLine(), Picture.format());
}

} // namespace

void TQyvObjectPlot::DrawAxisHintBox(TRect &BoxRect, const TRect &R, const QString &Text)
{
    const TRect both = UnionRect(R, BoxRect);
    // Stored before the early return, so the box is remembered even when no part of it is visible.
    BoxRect = R;
    TRect client;
    // The clip to the control also keeps PartOf inside the picture, which the size check below
    // proves to be equally large.
    if (both.IsEmpty() || !IntersectRect(client, Grown(both, 1), TRect{0, 0, width(), height()}))
        return;
    TCanvas &canvas = GetCanvas();
    // The plot image under the box comes back from the picture the last paint kept (the plot
    // area's bitmap, kept while value boxes are switched on).
    const QImage &picture = FPlotArea->GetPlotArea();
    if (picture.width() == width() && picture.height() == height()) {
        canvas.Draw(client.Left, client.Top, PartOf(picture, client));
        RedrawShownOverlays(client);
    }
    if (!R.IsEmpty()) {
        const TBrush brush = canvas.Brush();
        const TFont font = canvas.Font();
        canvas.SetFont(FFont);
        canvas.Font().Color = FromQColor(QToolTip::palette().color(QPalette::ToolTipText));
        canvas.Brush() = TBrush{FromQColor(QToolTip::palette().color(QPalette::ToolTipBase)), bsSolid};
        canvas.FillRect(R);
        const qsizetype lineBreak = Text.indexOf(QLatin1Char('\r'));
        if (lineBreak < 0) {
            canvas.TextRect(R, R.Left, R.Top, Text);
        } else {
            // With Top 100 and height 31 the two lines meet at 115; each is clipped to its own
            // half.
            const int32_t middle = R.Top + R.Height() / 2;
            canvas.TextRect(TRect{R.Left, R.Top, R.Right, middle}, R.Left, R.Top, Text.left(lineBreak).trimmed());
            canvas.TextRect(TRect{R.Left, middle, R.Right, R.Bottom}, R.Left,
                            R.Top + canvas.TextHeight(QStringLiteral("Test")), Text.mid(lineBreak + 1).trimmed());
        }
        canvas.Font() = font;
        canvas.Brush() = brush;
    }
    ShowOverlay(client);
}

void TQyvObjectPlot::DrawXAxisHintWindow(const TRect &R, const QString &Text)
{
    DrawAxisHintBox(InformationCutRect, R, Text);
}

void TQyvObjectPlot::DrawYAxisHintWindow(int32_t YAxisIndex, const TRect &R, const QString &Text)
{
    if (YAxisIndex < 0)
        return;
    // Fills the list up to the index: index 2 on an empty list creates three entries.
    while (static_cast<int32_t>(YAxisHintWindowList.size()) <= YAxisIndex)
        YAxisHintWindowList.push_back(std::make_unique<TAxisHintWindow>());
    DrawAxisHintBox(YAxisHintWindowList[static_cast<size_t>(YAxisIndex)]->BoundsRect, R, Text);
}

void TQyvObjectPlot::ClearAxisHintWindows()
{
    DrawXAxisHintWindow(TRect{}, QString());
    for (size_t i = 0; i < YAxisHintWindowList.size(); ++i)
        DrawYAxisHintWindow(static_cast<int32_t>(i), TRect{}, QString());
}

void TQyvObjectPlot::ForgetAxisHintWindows()
{
    InformationCutRect = TRect{};
    for (const std::unique_ptr<TAxisHintWindow> &box : YAxisHintWindowList)
        box->BoundsRect = TRect{};
}
