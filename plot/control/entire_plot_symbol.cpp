/*
 * Draws a small chart icon in memory, layer by layer: grey ground, framed white area, black corner
 * arrows and a blue curve on top.
 */
#include "plot/control/entire_plot_symbol.h"

#include <QPainter>

QImage EntirePlotSymbol()
{
    QImage symbol(20, 20, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the frame leaves a margin that nothing else
    // paints.
    symbol.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&symbol);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 2, 15, 15);
    // Four arrow heads pointing outwards: everything comes into view.
    painter.setPen(Qt::black);
    const QPoint corners[4][3] = {{{3, 3}, {7, 3}, {3, 7}},
                                  {{16, 3}, {12, 3}, {16, 7}},
                                  {{3, 16}, {7, 16}, {3, 12}},
                                  {{16, 16}, {12, 16}, {16, 12}}};
    painter.setBrush(Qt::black);
    for (const auto &corner : corners)
        painter.drawPolygon(corner, 3);
    painter.setPen(QPen(QColor(0, 0, 0xFF), 1));
    // Pixel rows count downwards, so going from y = 13 to y = 6 makes the curve rise.
    const QPoint curve[] = {{5, 13}, {8, 10}, {11, 11}, {14, 6}};
    painter.drawPolyline(curve, 4);
    return symbol;
}
