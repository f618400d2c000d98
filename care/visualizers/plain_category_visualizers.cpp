/*
 * Draws the two category marks that need no stored entries, the symbol number as centred text and
 * a rounded square that ignores the number.
 */
#include "care/visualizers/plain_category_visualizers.h"

#include "platform/canvas/canvas.h"

void TDefaultCategoryVisualizer::Paint(int32_t symbolNo, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t,
                                       TColor Color) const
{
    const QString text = QString::number(symbolNo);
    Canvas.Font().Color = Color;
    Canvas.Brush().Style = bsClear;
    // Integer division cuts toward zero, which is how the halves are taken.
    Canvas.TextOut(xPos - Canvas.TextWidth(text) / 2, yPos - Canvas.TextHeight(text) / 2, text);
    Canvas.Brush().Style = bsSolid;
}

void TSymbolCategoryVisualizer::Paint(int32_t, TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t, TColor Color) const
{
    Canvas.Pen().Color = Color;
    // The box reaches 3 pixels to each side of the position, whatever diameter the caller passes.
    Canvas.RoundRect(xPos - 3, yPos - 3, xPos + 3, yPos + 3, 9, 9);
}
