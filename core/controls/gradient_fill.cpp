/*
 * Draws a colour gradient as flat stripes into FPicture and copies that picture to the widget.
 * Setters ignore an unchanged value; those that affect the band go through Changed, which repaints
 * the picture at once unless redrawing is held. PaintBand splits the two end colours into
 * components and derives the stripes' edges and colours with MulDiv.
 */
#include "core/controls/gradient_fill.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// Multiply, then divide, rounding to the nearest whole number with halves away from zero.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    const int64_t product = int64_t{number} * numerator;
    // Half the denominator is added to the magnitude and the sign put back last: -5 × 1 / 2
    // becomes (5 + 1) / 2 = 3, then -3. The denominator must not be 0.
    const int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t quotient = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int32_t>(negative ? -quotient : quotient);
}

struct TComponents
{
    int32_t Red;
    int32_t Green;
    int32_t Blue;
};

TComponents Components(const QColor &color) { return {color.red(), color.green(), color.blue()}; }

} // namespace

TGradientFill::TGradientFill(QWidget *parent) : QWidget(parent) { resize(105, 105); }

void TGradientFill::Changed()
{
    // Changes made during a hold are not lost: SetHoldRedraw(false) comes through here and paints
    // them together.
    if (FHoldRedraw)
        return;
    PaintBand();
    update();
}

void TGradientFill::SetBeginColor(TColor value)
{
    if (value == FBeginColor)
        return;
    FBeginColor = value;
    Changed();
}

void TGradientFill::SetEndColor(TColor value)
{
    if (value == FEndColor)
        return;
    FEndColor = value;
    Changed();
}

void TGradientFill::SetFillDirection(TFillDirection value)
{
    if (value == FDirection)
        return;
    FDirection = value;
    Changed();
}

void TGradientFill::SetNumberOfColors(uint16_t value)
{
    value = std::clamp<uint16_t>(value, 1, 256);
    if (value == FNumColors)
        return;
    FNumColors = value;
    // FNumColors keeps the clamped request for the comparison above, while FNumberOfColors is the
    // count PaintBand divides by.
    FNumberOfColors = FRealize && value == 256 ? 255 : value;
    Changed();
}

void TGradientFill::SetRealize(bool value)
{
    if (value == FRealize)
        return;
    FRealize = value;
    Changed();
}

void TGradientFill::SetHoldRedraw(bool value)
{
    if (value == FHoldRedraw)
        return;
    FHoldRedraw = value;
    Changed();
}

void TGradientFill::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    update();
}

QColor TGradientFill::Resolved(TColor color) const
{
    // Compared before masking, because the mask removes the high byte that marks a system colour.
    switch (color) {
    case clBtnFace:
        return palette().color(QPalette::Button);
    case clBtnShadow:
        return palette().color(QPalette::Dark);
    default:
        return ToQColor(color & 0xFFFFFF);
    }
}

void TGradientFill::PaintBand()
{
    const int32_t n = FNumberOfColors;
    const int32_t w = width();
    const int32_t h = height();
    FPicture = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    const TComponents begin = Components(Resolved(FBeginColor));
    const TComponents end = Components(Resolved(FEndColor));
    const TComponents difference{end.Red - begin.Red, end.Green - begin.Green, end.Blue - begin.Blue};
    const bool vertical = FDirection == fdTopToBottom || FDirection == fdBottomToTop;
    const bool fromFarEdge = FDirection == fdBottomToTop || FDirection == fdRightToLeft;
    const int32_t length = vertical ? h : w;

    QPainter painter(&FPicture);
    for (int32_t i = 0; i <= n; ++i) {
        // From the far edge the order is reversed: with 4 stripes, pass 0 fills slot 3.
        const int32_t slot = fromFarEdge ? n - i - 1 : i;
        // Both edges are rounded from the whole length, so neighbours share an edge without gaps:
        // 4 stripes over 105 pixels meet at 26, 53 and 79.
        const int32_t from = MulDiv(slot, length, n);
        const int32_t to = MulDiv(slot + 1, length, n);
        QColor colour(begin.Red, begin.Green, begin.Blue);
        if (n >= 2)
            colour = QColor(begin.Red + MulDiv(i, difference.Red, n), begin.Green + MulDiv(i, difference.Green, n),
                            begin.Blue + MulDiv(i, difference.Blue, n));
        const QRect stripe = vertical ? QRect(0, from, w, to - from) : QRect(from, 0, to - from, h);
        painter.fillRect(stripe, colour);
    }
}

void TGradientFill::paintEvent(QPaintEvent *)
{
    if (FHoldRedraw)
        return;
    // Done on each paint, so a new size or palette reaches the picture.
    PaintBand();
    QPainter(this).drawImage(0, 0, FPicture);
}
