#pragma once

#include "platform/base/tcolor.h"
#include "platform/base/tobject.h"

#include <QImage>

// The arrow a synchronised series draws under its sync point: an 11 × 19 picture of an upward
// arrow in the series colour on a transparent ground.
class TSyncDisplayedArrow : public TObject
{
public:
    explicit TSyncDisplayedArrow(TColor UsedColor);

    QString ClassName() const override { return QStringLiteral("TSyncDisplayedArrow"); }

    TColor GetColor() const { return FColor; }
    // Redraws the picture in the new colour.
    void SetColor(TColor Value);

    // The displayed X at which the arrow is drawn; set by its series.
    double DisplayedSyncronizationTime = 0;
    QImage SyncBitmap;

private:
    TColor FColor = clBlack;
};
