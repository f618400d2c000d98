#pragma once

#include "platform/base/tcolor.h"

#include <QString>
#include <cstdint>

class TCanvas;

// One text symbol as the text visualizer and the text item draw it: the font as high as the
// room, in the colour, on a clear brush, its top-left corner at the position.
void PaintSymbolText(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t diameter, TColor Color, const QString &Text);

// One picture symbol from the care image list (see TCareImageList::DrawSymbol).
void PaintSymbolImage(TCanvas &Canvas, int32_t xPos, int32_t yPos, int32_t ImageNo);
