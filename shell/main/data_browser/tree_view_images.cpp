/*
 * Paints the tree's small icons in code and appends them to an image list in number order.
 * MakeImage prepares a transparent pixmap and a painter, then hands over to one of three drawing
 * helpers, which rely on the pen and antialiasing it has set. An icon depends on its number alone,
 * so repeated runs give the same pictures.
 */
#include "shell/main/data_browser/tree_view_images.h"

#include "platform/shell/image_list.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kTreeImageSize = 16;

void DrawFolder(QPainter &P, const QColor &C)
{
    QPainterPath path;
    path.moveTo(1, 4);
    path.lineTo(6, 4);
    path.lineTo(7, 5);
    path.lineTo(14, 5);
    path.lineTo(14, 13);
    path.lineTo(1, 13);
    path.closeSubpath();
    P.setBrush(C);
    P.drawPath(path);
}

void DrawDocument(QPainter &P, const QColor &C)
{
    QPainterPath path;
    path.moveTo(3, 1);
    path.lineTo(10, 1);
    path.lineTo(13, 4);
    path.lineTo(13, 14);
    path.lineTo(3, 14);
    path.closeSubpath();
    P.setBrush(Qt::white);
    P.drawPath(path);
    // The pen changes only after the outline is drawn, so the page keeps its grey border and just
    // the three text lines, at y 5, 8 and 11, take the colour.
    P.setPen(C);
    for (int y = 5; y <= 11; y += 3)
        P.drawLine(5, y, 11, y);
}

void DrawGlyph(QPainter &P, int Number, const QColor &C)
{
    P.setBrush(C);
    switch (Number % 4) {
    case 0:
        P.drawEllipse(2, 2, 11, 11);
        break;
    case 1:
        P.drawRoundedRect(2, 3, 11, 9, 2, 2);
        break;
    case 2: {
        const QPointF diamond[] = {{7.5, 1}, {14, 7.5}, {7.5, 14}, {1, 7.5}};
        P.drawPolygon(diamond, 4);
        break;
    }
    default: {
        const QPointF triangle[] = {{7.5, 2}, {14, 13}, {1, 13}};
        P.drawPolygon(triangle, 3);
        break;
    }
    }
    // A small mark by the tens keeps neighbouring numbers apart.
    P.setPen(Qt::white);
    // The mark's x is 6, 7 or 8. Number 57 gives a rounded rectangle (57 % 4 = 1) with its mark at
    // 7 + 5 % 3 - 1 = 8.
    P.drawPoint(7 + Number / 10 % 3 - 1, 7);
}

QIcon MakeImage(int Number)
{
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(60, 60, 60));
    // Because 47 and 360 share no factor, hues repeat only after 360 numbers; number 10 gets 470 %
    // 360 = 110.
    const QColor colour = QColor::fromHsv(Number * 47 % 360, 160, 210);
    if (Number == 5)
        DrawFolder(painter, QColor(240, 200, 80));
    else if (Number == 8)
        DrawDocument(painter, QColor(90, 120, 200));
    else
        DrawGlyph(painter, Number, colour);
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

void FillTreeViewImageList(TImageList &Images)
{
    for (int number = 0; number < TreeViewImageCount; ++number)
        Images.Add(MakeImage(number));
}
