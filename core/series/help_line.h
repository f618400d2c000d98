#pragma once

#include "core/model/glyph.h"

class TSerie;

// The least-squares regression line of an ordinary series over an interval of its base X:
// y = (x - x0) × k + m. Drawn dotted over its series, hit-testable along its whole extent, and
// saved inside the series record as fold 159. The series' help-line list owns it.
// The record-stream fold that holds a series' help line.
constexpr int32_t kHelpLineFold = 159;

class THelpLine : public TGlyph
{
public:
    explicit THelpLine(TSerie *AOwner);

    QString ClassName() const override { return QStringLiteral("THelpLine"); }

    TSerie *GetOwner() const { return FOwner; }
    void SetOwner(TSerie *Value) { FOwner = Value; }

    // Recomputes k, m and x0 from the owner's points in [start, stop]; with fewer than two points
    // there the line is left as it is.
    void Update();
    // Whether the line has an equation to draw: fitted by Update, or given one (read, assigned).
    // A line that never met two points of its interval keeps the all-zero equation it was created
    // and saved with; it draws nothing and is not hit.
    bool IsFitted() const { return FFitted || k != 0 || m != 0 || x0 != 0; }
    // The line's value at the base X value x.
    double ValueAt(double x) const { return (x - x0) * k + m; }
    // The slope and intercept as the owner's X axis reads them: per X unit and at the X the axis
    // shows as 0 over values and ordinals; per hour and at the line's start over times (the
    // value at time 0 would mean nothing). Empty for a line that is not fitted.
    QString CoefficientsText() const;

    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    // On the owner's canvas.
    void Paint() override;
    // With the pen and brush the owner set; clipped to the canvas clip and the owner's plot area.
    void PaintOnCanvas(TCanvas &Canvas) override;

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    double k = 0;     // slope per unit of base X
    double m = 0;     // value at x0
    double start = 0; // the interval in the owner's base X
    double stop = 0;
    double x0 = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    TSerie *FOwner;
    bool FFitted = false;
};
