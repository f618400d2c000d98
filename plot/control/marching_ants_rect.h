#pragma once

#include "platform/base/tobject.h"
#include "platform/base/trect.h"

#include <cstdint>

class TCanvas;

// The mark rectangle of the zoom tool, drawn as "marching ants": two pixels of every eight
// along its edges are lit and move on with every tick of the plot's ant timer.
class TMarchingAntsRect : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TMarchingAntsRect"); }

    bool GetIsBeeingDefined() const { return FIsBeeingDefined; }
    // Starting or ending the definition also forgets whether the drag passed its threshold.
    void SetIsBeeingDefined(bool Value)
    {
        FIsBeeingDefined = Value;
        ThresholdPassed = false;
    }

    // Client coordinates, unnormalised while the rectangle is being dragged.
    TRect AntRect;
    bool ThresholdPassed = false;

private:
    bool FIsBeeingDefined = false;
};

// The ants' first pattern: every phase lit, so the first drawing of a freshly painted plot
// shows the whole frame until the first tick thins it out.
constexpr uint16_t AntStartPattern = 511;

// The next phase pattern: the low 8 bits rotated left by two.
uint16_t NextAntPattern(uint16_t Pattern);

// The rectangle with Left <= Right and Top <= Bottom.
TRect NormalizedRect(const TRect &Rect);

// Toggles, with the canvas' pen, every pixel along the four edges of Rect (top left to right,
// right top to bottom, bottom right to left, left bottom to top; each edge without its end
// point) whose phase bit 1 shl ((x + y) mod 8) lies in Mask.
void ToggleAntPixels(TCanvas &Canvas, const TRect &Rect, uint16_t Mask);
