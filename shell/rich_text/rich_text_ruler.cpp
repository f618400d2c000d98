/*
 * Shows a ruler with a bar at each tab stop and three triangular markers that can be dragged. The
 * markers do not move themselves: they report presses, moves and releases in their own coordinates
 * through callbacks, and the owner moves them and decides what a drop means. A resize first
 * stretches the ruler's line and then tells the owner, who can place the markers for the new
 * width.
 */
#include "shell/rich_text/rich_text_ruler.h"

#include "shell/rich_text/ruler_geometry.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {

// Where the markers and the line sit from the ruler's top.
constexpr int32_t kFirstIndTop = 1;
constexpr int32_t kLowerMarkersTop = 10;
constexpr int32_t kRulerLineLeft = 4;
constexpr int32_t kRulerLineTop = 19;
constexpr int kTickCount = 100;

} // namespace

TRulerMarker::TRulerMarker(TPointing Pointing, QWidget *Parent) : QWidget(Parent), FPointing(Pointing)
{
    setFixedSize(MarkerWidth, MarkerHeight);
    setCursor(Qt::SizeHorCursor);
}

void TRulerMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The last pixel inside the widget is at width - 1, so the outline is not cut off at the right
    // or bottom edge.
    const qreal w = width() - 1;
    const qreal h = height() - 1;
    QPainterPath triangle;
    if (FPointing == pDown) {
        triangle.moveTo(0, 0);
        triangle.lineTo(w, 0);
        triangle.lineTo(w / 2, h);
    } else {
        triangle.moveTo(w / 2, 0);
        triangle.lineTo(w, h);
        triangle.lineTo(0, h);
    }
    triangle.closeSubpath();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Dark));
    painter.drawPath(triangle);
}

void TRulerMarker::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(*this, int32_t(Event->position().x()));
}

void TRulerMarker::mouseMoveEvent(QMouseEvent *Event)
{
    // Qt names no button in a move event, so a move is passed on whichever button is held; the
    // owner must know whether a drag is on.
    if (OnMouseMove)
        OnMouseMove(*this, int32_t(Event->position().x()));
}

void TRulerMarker::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && OnMouseUp)
        OnMouseUp(*this, int32_t(Event->position().x()));
}

TRichTextRuler::TRichTextRuler(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(RulerHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    RulerLine = new QFrame(this);
    RulerLine->setObjectName(QStringLiteral("RulerLine"));
    RulerLine->setFrameShape(QFrame::HLine);
    RulerLine->setFrameShadow(QFrame::Sunken);
    // The line has no width until the first resize gives it one.
    RulerLine->setGeometry(kRulerLineLeft, kRulerLineTop, 0, 2);
    FirstInd = new TRulerMarker(TRulerMarker::pDown, this);
    FirstInd->setObjectName(QStringLiteral("FirstInd"));
    // Only the height is final here; the owner sets the horizontal place and keeps this y.
    FirstInd->move(0, kFirstIndTop);
    LeftInd = new TRulerMarker(TRulerMarker::pUp, this);
    LeftInd->setObjectName(QStringLiteral("LeftInd"));
    LeftInd->move(0, kLowerMarkersTop);
    RightInd = new TRulerMarker(TRulerMarker::pUp, this);
    RightInd->setObjectName(QStringLiteral("RightInd"));
    RightInd->move(0, kLowerMarkersTop);
}

void TRichTextRuler::SetTabDistance(double Pixels)
{
    // A distance of 0 or less is ignored and the former one stays.
    if (Pixels > 0)
        FTabDistance = Pixels;
    update();
}

void TRichTextRuler::paintEvent(QPaintEvent *)
{
    // A tab and a bar, a hundred times: each bar stands where the editor's tab stop is.
    QString ticks;
    // With stops 80 pixels apart the bars stand at 80, 160, 240 and so on from the text's left
    // edge; those beyond the ruler's width are cut off.
    for (int i = 0; i < kTickCount; ++i)
        ticks += QStringLiteral("\t|");
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTabStopDistance(FTabDistance);
    // Wrapping would carry the bars that do not fit onto a second row.
    option.setWrapMode(QTextOption::NoWrap);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The area starts at the editor's text margin, so the bars line up with the text below.
    const QRectF area(kRichTextMargin, 3, width() - kRichTextMargin, height() - 3);
    painter.drawText(area, ticks, option);
}

void TRichTextRuler::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // The line keeps the same gap at both ends: at x = 4 in a ruler 520 wide it gets 520 - 8 = 512
    // and ends at 516.
    RulerLine->setGeometry(RulerLine->x(), RulerLine->y(), width() - 2 * RulerLine->x(), RulerLine->height());
    if (OnResize)
        OnResize();
}
