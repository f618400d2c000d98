#include "platform/rtf/paragraph_indents.h"

#include <QTextBlockFormat>
#include <cmath>

namespace {

// A document lays its text out in pixels of a 96 dpi screen, the ruler's 4/3 pixels per point;
// multiplying before dividing keeps whole points whole both ways.
double UnitsOfPoints(double Points) { return Points * 4 / 3; }
double PointsOfUnits(double Units) { return Units * 3 / 4; }

} // namespace

TParagraphIndents IndentsOfBlock(const QTextBlockFormat &Format)
{
    TParagraphIndents indents;
    indents.LeftIndent = PointsOfUnits(-Format.textIndent());
    indents.FirstIndent = PointsOfUnits(Format.leftMargin()) - indents.LeftIndent;
    indents.RightIndent = PointsOfUnits(Format.rightMargin());
    return indents;
}

void SetIndentsOfBlock(QTextBlockFormat &Format, const TParagraphIndents &Indents)
{
    Format.setLeftMargin(UnitsOfPoints(Indents.FirstIndent + Indents.LeftIndent));
    Format.setTextIndent(UnitsOfPoints(-Indents.LeftIndent));
    Format.setRightMargin(UnitsOfPoints(Indents.RightIndent));
}

TRtfIndents RtfIndentsOf(const TParagraphIndents &Indents)
{
    const auto twips = [](double Points) { return static_cast<int>(std::lround(Points * kTwipsPerPoint)); };
    return {twips(Indents.FirstIndent + Indents.LeftIndent), twips(-Indents.LeftIndent), twips(Indents.RightIndent)};
}

TParagraphIndents IndentsOfRtf(const TRtfIndents &Indents)
{
    const double left = -Indents.FirstLine / kTwipsPerPoint;
    return {Indents.Left / kTwipsPerPoint - left, left, Indents.Right / kTwipsPerPoint};
}
