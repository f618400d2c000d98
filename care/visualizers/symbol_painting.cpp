/*
 * Puts one symbol on a canvas, as text or as a picture; the font and brush settings made for a
 * text stay on the canvas afterwards.
 */
#include "care/visualizers/symbol_painting.h"

#include "care/visualizers/care_image_list.h"
#include "platform/canvas/canvas.h"

void PaintSymbolText(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color, const QString &Text)
{
    Canvas.Font().Height = diameter;
    Canvas.Font().Color = Color;
    Canvas.Brush().Style = bsClear;
    Canvas.TextOut(xPos, yPos, Text);
}

void PaintSymbolImage(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t ImageNo)
{
    CareImageList().DrawSymbol(Canvas, xPos, yPos, ImageNo);
}
