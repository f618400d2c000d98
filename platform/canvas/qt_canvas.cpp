#include "platform/canvas/qt_canvas.h"

#include "platform/canvas/qt_font.h"
#include "platform/canvas/raster_lines.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Where a text drawn at (X, Y) with its top-left corner, turned by Orientation, lies.
QTransform TextPlacement(int32_t X, int32_t Y, int32_t Orientation)
{
    QTransform place = QTransform::fromTranslate(X, Y);
    if (Orientation != 0)
        place.rotate(-Orientation / 10.0);
    return place;
}

// The pixels a text drawn so would cover: its glyphs' ink, not the line's height and advance.
QRectF TextInk(const QFont &Font, const QTransform &Place, const QString &Text)
{
    const QFontMetrics metrics(Font);
    return Place.mapRect(QRectF(metrics.tightBoundingRect(Text)).translated(0, metrics.ascent()));
}

QPainterPath TextOutlines(const QFont &Font, const QTransform &Place, const QString &Text)
{
    QPainterPath outlines;
    outlines.addText(QPointF(0, QFontMetrics(Font).ascent()), Font, Text);
    return Place.map(outlines);
}

QPainter::CompositionMode CompositionFor(TPenMode mode)
{
    switch (mode) {
    case pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case pmWhite:
        return QPainter::RasterOp_SetDestination;
    case pmNop:
        return QPainter::CompositionMode_Destination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The pixel patterns of the cosmetic pen styles, dash and gap lengths alternating.
QList<qreal> DashPattern(TPenStyle style)
{
    switch (style) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// The complement of a dash pattern: it draws exactly the gaps of the pattern.
QPen GapPen(const QPen &dashed, const QColor &color)
{
    const QList<qreal> pattern = dashed.dashPattern();
    QList<qreal> gaps = pattern.mid(1);
    gaps.append(pattern.first());
    qreal total = 0;
    for (qreal length : pattern)
        total += length;
    QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern(gaps);
    pen.setDashOffset(total - pattern.first());
    return pen;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

// Qt leaves out the end pixel of a one-pixel line with flat caps only when the line runs toward
// larger coordinates of its major axis; a line running the other way is moved back by one step
// along itself, which gives the same pixels as GDI: the start drawn, the end not.
QLineF GdiLine(TPoint from, TPoint to)
{
    const QPointF a(from.X, from.Y);
    const QPointF b(to.X, to.Y);
    const qreal dx = b.x() - a.x();
    const qreal dy = b.y() - a.y();
    const qreal major = std::abs(dx) >= std::abs(dy) ? dx : dy;
    if (major >= 0)
        return QLineF(a, b);
    const QPointF step(dx / major, dy / major); // one pixel toward larger major coordinates
    return QLineF(a + step, b + step);
}

TRect Normalized(const TRect &r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

// The rectangle through the pixels of an outline that covers Left..Right-1 and Top..Bottom-1.
QRect OutlineRect(const TRect &r) { return QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1); }

// Dense series are drawn as thousands of short vertical strokes: a solid one-pixel line along a
// row or column is a rectangle one pixel wide, without its end pixel as GDI has it.
bool IsAxisLine(TPoint From, TPoint To) { return From.X == To.X || From.Y == To.Y; }

QRect AxisLineRect(TPoint From, TPoint To)
{
    const int32_t left = From.X == To.X ? From.X : std::min(From.X, To.X + 1);
    const int32_t top = From.Y == To.Y ? From.Y : std::min(From.Y, To.Y + 1);
    const int32_t width = From.X == To.X ? 1 : std::abs(To.X - From.X);
    const int32_t height = From.Y == To.Y ? 1 : std::abs(To.Y - From.Y);
    return QRect(left, top, width, height);
}

void AppendAxisLineRects(TPoint From, TPoint To, std::vector<QRect> &Rects)
{
    const QRect line = AxisLineRect(From, To);
    // Qt's raster engine hands a fill of more than some 80 rows to its thread pool in bands; for a
    // one-pixel column the hand-over costs a hundred times the fill (a track line across the plot
    // on every mouse move), so a tall column is filled band by band here.
    constexpr int32_t Band = 64;
    for (int32_t y = line.top(); y <= line.bottom(); y += Band)
        Rects.emplace_back(line.left(), y, line.width(), std::min(Band, line.bottom() + 1 - y));
}

} // namespace

TQtCanvas::TQtCanvas(QPainter &Painter)
    : TCanvas(Painter.device()->width(), Painter.device()->height(), Painter.device()->logicalDpiY()),
      FPainter(&Painter)
{
    FPainter->save();
    Setup();
}

TQtCanvas::TQtCanvas(QImage &Image)
    : TCanvas(Image.width(), Image.height(), Image.logicalDpiY()), FOwnPainter(std::make_unique<QPainter>(&Image)),
      FPainter(FOwnPainter.get())
{
    Setup();
}

TQtCanvas::~TQtCanvas()
{
    if (FOwnPainter)
        FOwnPainter->end();
    else
        FPainter->restore();
}

void TQtCanvas::Setup()
{
    QPaintDevice *device = FPainter->device();
    if (device->devType() == QInternal::Image)
        FImage = static_cast<QImage *>(device);
    // Vector engines claim raster operations but cannot carry them into their files.
    FCanCombine = FPainter->paintEngine()->type() == QPaintEngine::Raster;
    FHadClipping = FPainter->hasClipping();
    FOriginalClip = FPainter->clipRegion();
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    FPainter->setBackgroundMode(Qt::TransparentMode); // hatches leave their background alone
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::UseFigureMode()
{
    FPainter->setCompositionMode(FCanCombine ? CompositionFor(Pen().Mode) : QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::UseCopyMode() { FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver); }

bool TQtCanvas::PenDraws() const { return Pen().Style != psClear; }

QPen TQtCanvas::FigurePen() const
{
    if (!PenDraws())
        return QPen(Qt::NoPen);
    const QColor color = ToQColor(Pen().Color);
    if (Pen().Width > 1)
        return QPen(color, Pen().Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (Pen().Style == psSolid)
        return QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern(DashPattern(Pen().Style));
    return pen;
}

QBrush TQtCanvas::FigureBrush() const { return QBrush(ToQColor(Brush().Color), QtBrushStyle(Brush().Style)); }

void TQtCanvas::SetTextAntialiasing(bool On)
{
    FTextAntialiasing = On;
    FPainter->setRenderHint(QPainter::TextAntialiasing, On);
    FQFontValid = false;
}

const QFont &TQtCanvas::CurrentFont()
{
    if (!FQFontValid || !(FFontOfQFont == Font())) {
        FQFont = ToQFont(Font());
        if (!FTextAntialiasing)
            FQFont.setStyleStrategy(QFont::StyleStrategy(FQFont.styleStrategy() | QFont::NoAntialias));
        FFontOfQFont = Font();
        FQFontValid = true;
    }
    return FQFont;
}

void TQtCanvas::StrokeThinSegments(std::span<const TPoint> Points, bool Closed)
{
    const QPen pen = FigurePen();
    // An opaque background (a solid brush) fills the gaps of a dashed line with the brush colour.
    const bool fillGaps = pen.style() == Qt::CustomDashLine && Brush().Style == bsSolid;
    const QPen gapPen = fillGaps ? GapPen(pen, ToQColor(Brush().Color)) : QPen();
    const size_t count = Points.size();
    const size_t segments = Closed ? count : count - 1;
    for (size_t i = 0; i < segments; ++i) {
        const TPoint from = Points[i];
        const TPoint to = Points[(i + 1) % count];
        if (from == to)
            continue;
        const QLineF line = GdiLine(from, to);
        if (fillGaps) {
            FPainter->setPen(gapPen);
            FPainter->drawLine(line);
        }
        FPainter->setPen(pen);
        FPainter->drawLine(line);
    }
}

void TQtCanvas::DoLine(TPoint From, TPoint To)
{
    if (!PenDraws() || From == To)
        return;
    UseFigureMode();
    if (Pen().Width > 1) {
        FPainter->setPen(FigurePen());
        FPainter->drawLine(From.ToQPoint(), To.ToQPoint());
        return;
    }
    if (Pen().Style == psSolid && IsAxisLine(From, To)) {
        FAxisRects.clear();
        AppendAxisLineRects(From, To, FAxisRects);
        const QColor color = ToQColor(Pen().Color);
        for (const QRect &rect : FAxisRects)
            FPainter->fillRect(rect, color);
        return;
    }
    const TPoint points[] = {From, To};
    StrokeThinSegments(points, false);
}

void TQtCanvas::Lines(std::span<const TLineSegment> Segments)
{
    if (Segments.empty())
        return;
    SetPenPos(Segments.back().To);
    if (!PenDraws())
        return;
    UseFigureMode();
    // One pen, one colour, one mode: every line changes its pixels alike, so the order in which
    // they are drawn leaves the same picture. Dashes with filled gaps are drawn one by one, and so
    // are wide lines, which Qt would stroke together as one outline where they overlap.
    if (Pen().Width > 1) {
        FPainter->setPen(FigurePen());
        for (const TLineSegment &segment : Segments)
            if (segment.From != segment.To)
                FPainter->drawLine(segment.From.ToQPoint(), segment.To.ToQPoint());
        return;
    }
    if (Pen().Style != psSolid) {
        for (const TLineSegment &segment : Segments) {
            const TPoint points[] = {segment.From, segment.To};
            StrokeThinSegments(points, false);
        }
        return;
    }
    FAxisRects.clear();
    FSlantLines.clear();
    if (std::optional<TRasterLineWriter> writer = RasterLineWriter()) {
        for (const TLineSegment &segment : Segments) {
            if (segment.From == segment.To)
                continue;
            if (IsAxisLine(segment.From, segment.To))
                writer->Fill(AxisLineRect(segment.From, segment.To));
            else if (const QLineF line = GdiLine(segment.From, segment.To); !writer->Stroke(line))
                FSlantLines.push_back(line);
        }
        writer->Finish();
    } else {
        for (const TLineSegment &segment : Segments) {
            if (segment.From == segment.To)
                continue;
            if (IsAxisLine(segment.From, segment.To))
                AppendAxisLineRects(segment.From, segment.To, FAxisRects);
            else
                FSlantLines.push_back(GdiLine(segment.From, segment.To));
        }
    }
    if (!FAxisRects.empty()) {
        // A raster surface fills them all in one call; other engines take them one by one, as
        // their files have always held them.
        const QColor color = ToQColor(Pen().Color);
        if (FCanCombine) {
            FPainter->setPen(Qt::NoPen);
            FPainter->setBrush(color);
            FPainter->drawRects(FAxisRects.data(), static_cast<int>(FAxisRects.size()));
        } else {
            for (const QRect &rect : FAxisRects)
                FPainter->fillRect(rect, color);
        }
    }
    if (!FSlantLines.empty()) {
        // One call a line: Qt's stroker carries its last pixel from one line of a call to the
        // next, which would change the pixels where lines meet.
        FPainter->setPen(FigurePen());
        for (const QLineF &line : FSlantLines)
            FPainter->drawLine(line);
    }
}

std::optional<TRasterLineWriter> TQtCanvas::RasterLineWriter() const
{
    // Only an image's own pixels can be written straight, and only for a pen that copies its
    // colour; anything else goes through the painter.
    if (!FImage || !FCanCombine || Pen().Mode != pmCopy || !TRasterLineWriter::Takes(*FImage) ||
        !FPainter->deviceTransform().isIdentity())
        return std::nullopt;
    QRect clip = FImage->rect();
    if (FPainter->hasClipping()) {
        const QRegion region = FPainter->clipRegion();
        if (region.rectCount() > 1)
            return std::nullopt;
        clip = region.boundingRect();
    }
    return TRasterLineWriter(*FImage, clip, ToQColor(Pen().Color).rgba());
}

void TQtCanvas::Polyline(std::span<const TPoint> Points)
{
    if (!PenDraws() || Points.size() < 2)
        return;
    UseFigureMode();
    if (Pen().Width > 1) {
        QPolygon polygon;
        for (const TPoint &p : Points)
            polygon << p.ToQPoint();
        FPainter->setPen(FigurePen());
        FPainter->drawPolyline(polygon);
        return;
    }
    StrokeThinSegments(Points, false);
}

void TQtCanvas::Polygon(std::span<const TPoint> Points)
{
    if (Points.size() < 2)
        return;
    UseFigureMode();
    QPolygon polygon;
    for (const TPoint &p : Points)
        polygon << p.ToQPoint();
    if (Brush().Style != bsClear && Points.size() >= 3) {
        FPainter->setPen(Qt::NoPen);
        FPainter->setBrush(FigureBrush());
        FPainter->drawPolygon(polygon, Qt::OddEvenFill);
    }
    if (!PenDraws())
        return;
    if (Pen().Width > 1) {
        FPainter->setPen(FigurePen());
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawPolygon(polygon);
        return;
    }
    StrokeThinSegments(Points, true);
}

void TQtCanvas::Rectangle(const TRect &Rect)
{
    const TRect r = Normalized(Rect);
    if (r.IsEmpty())
        return;
    UseFigureMode();
    if (Brush().Style != bsClear) {
        // Inside a one-pixel outline; without a pen GDI fills one pixel less at the right and bottom.
        const QRect inside = PenDraws() ? QRect(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2)
                                        : QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
        if (!inside.isEmpty())
            FPainter->fillRect(inside, FigureBrush());
    }
    if (!PenDraws())
        return;
    if (Pen().Width > 1) {
        FPainter->setPen(FigurePen());
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawRect(OutlineRect(r));
        return;
    }
    const TPoint corners[] = {
        {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    if (r.Width() == 1 || r.Height() == 1) { // the outline is a single line
        const TPoint line[] = {corners[0], r.Height() == 1 ? TPoint{r.Right, r.Top} : TPoint{r.Left, r.Bottom}};
        StrokeThinSegments(line, false);
        return;
    }
    StrokeThinSegments(corners, true);
}

void TQtCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    const TRect r = Normalized({X1, Y1, X2, Y2});
    if (r.IsEmpty())
        return;
    UseFigureMode();
    FPainter->setPen(FigurePen());
    FPainter->setBrush(Brush().Style == bsClear ? QBrush() : FigureBrush());
    FPainter->drawRoundedRect(OutlineRect(r), std::abs(X3) / 2.0, std::abs(Y3) / 2.0, Qt::AbsoluteSize);
}

void TQtCanvas::Ellipse(const TRect &Rect)
{
    const TRect r = Normalized(Rect);
    if (r.IsEmpty())
        return;
    UseFigureMode();
    FPainter->setPen(FigurePen());
    FPainter->setBrush(Brush().Style == bsClear ? QBrush() : FigureBrush());
    FPainter->drawEllipse(OutlineRect(r));
}

void TQtCanvas::FillRect(const TRect &Rect)
{
    if (Rect.IsEmpty() || Brush().Style == bsClear)
        return;
    UseCopyMode();
    FPainter->fillRect(Rect.ToQRect(), FigureBrush());
}

void TQtCanvas::FrameRect(const TRect &Rect)
{
    if (Rect.IsEmpty() || Brush().Style == bsClear)
        return;
    UseCopyMode();
    const QBrush brush = FigureBrush();
    const TRect &r = Rect;
    FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), brush);
    if (r.Height() > 1)
        FPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), brush);
    if (r.Height() > 2) {
        FPainter->fillRect(QRect(r.Left, r.Top + 1, 1, r.Height() - 2), brush);
        if (r.Width() > 1)
            FPainter->fillRect(QRect(r.Right - 1, r.Top + 1, 1, r.Height() - 2), brush);
    }
}

void TQtCanvas::DrawTextAt(int32_t X, int32_t Y, const QString &Text, bool Opaque)
{
    const QFont &font = CurrentFont();
    const QFontMetrics metrics(font);
    FPainter->save();
    UseCopyMode();
    FPainter->setTransform(TextPlacement(X, Y, Font().Orientation), true);
    if (Opaque)
        FPainter->fillRect(QRect(0, 0, metrics.horizontalAdvance(Text), metrics.ascent() + metrics.descent()),
                           ToQColor(Brush().Color));
    FPainter->setFont(font);
    FPainter->setPen(ToQColor(Font().Color));
    FPainter->drawText(QPoint(0, metrics.ascent()), Text);
    FPainter->restore();
}

void TQtCanvas::DoTextOut(int32_t X, int32_t Y, const QString &Text)
{
    DrawTextAt(X, Y, Text, Brush().Style == bsSolid);
}

void TQtCanvas::TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text)
{
    if (Rect.IsEmpty())
        return;
    FPainter->save();
    FPainter->setClipRect(Rect.ToQRect(), Qt::IntersectClip);
    if (Brush().Style != bsClear) {
        UseCopyMode();
        FPainter->fillRect(Rect.ToQRect(), ToQColor(Brush().Color));
    }
    // The SVG writer drops every clipping: a text whose ink fits stays text, one that runs past
    // is drawn as the outlines of its visible part, as the other canvases show it.
    const QRectF clip = FPainter->clipBoundingRect();
    const QFont &font = CurrentFont();
    const QTransform place = TextPlacement(X, Y, Font().Orientation);
    if (FPainter->paintEngine()->type() == QPaintEngine::SVG && !clip.contains(TextInk(font, place, Text))) {
        QPainterPath visible;
        visible.addRect(clip);
        UseCopyMode();
        FPainter->fillPath(TextOutlines(font, place, Text).intersected(visible), ToQColor(Font().Color));
    } else {
        DrawTextAt(X, Y, Text, false);
    }
    FPainter->restore();
}

TSize TQtCanvas::TextExtent(const QString &Text) { return MeasureText(CurrentFont(), Text); }

TColor TQtCanvas::GetPixel(int32_t X, int32_t Y)
{
    if (!FImage || !GetClipRect().Contains({X, Y}))
        return CLR_INVALID;
    return FromQColor(FImage->pixelColor(X, Y));
}

void TQtCanvas::SetPixel(int32_t X, int32_t Y, TColor Color)
{
    UseCopyMode();
    FPainter->fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
}

void TQtCanvas::Draw(int32_t X, int32_t Y, const QImage &Image)
{
    UseCopyMode();
    FPainter->drawImage(QPoint(X, Y), Image);
}

void TQtCanvas::StretchDraw(const TRect &Rect, const QImage &Image)
{
    if (Rect.IsEmpty())
        return;
    UseCopyMode();
    FPainter->drawImage(Rect.ToQRect(), Image);
}

void TQtCanvas::ClipRectChanged()
{
    if (!HasClipRect()) {
        if (FHadClipping)
            FPainter->setClipRegion(FOriginalClip);
        else
            FPainter->setClipping(false);
        return;
    }
    const QRect clip = GetClipRect().ToQRect();
    if (FHadClipping) {
        FPainter->setClipRegion(FOriginalClip);
        FPainter->setClipRect(clip, Qt::IntersectClip);
    } else {
        FPainter->setClipRect(clip);
    }
}
