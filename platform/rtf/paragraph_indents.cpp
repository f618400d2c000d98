#include "platform/rtf/paragraph_indents.h"

#include <QTextBlockFormat>
#include <cmath>

TParagraphIndents IndentsOfBlock(const QTextBlockFormat &Format)
{
    TParagraphIndents indents;
    indents.LeftIndent = -Format.textIndent() / kDocumentUnitsPerPoint;
    indents.FirstIndent = Format.leftMargin() / kDocumentUnitsPerPoint - indents.LeftIndent;
    indents.RightIndent = Format.rightMargin() / kDocumentUnitsPerPoint;
    return indents;
}

void SetIndentsOfBlock(QTextBlockFormat &Format, const TParagraphIndents &Indents)
{
    Format.setLeftMargin((Indents.FirstIndent + Indents.LeftIndent) * kDocumentUnitsPerPoint);
    Format.setTextIndent(-Indents.LeftIndent * kDocumentUnitsPerPoint);
    Format.setRightMargin(Indents.RightIndent * kDocumentUnitsPerPoint);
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
