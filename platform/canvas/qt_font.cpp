/*
 * Turns a TFont into a QFont sized in pixels and measures text with such a font. ToQFont registers
 * the substitute families, applies the styles and only then settles the size, because a positive
 * height is scaled by the metrics of the styled font.
 */
#include "platform/canvas/qt_font.h"

#include "platform/base/rounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>

namespace {

void RegisterFontSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)registered;
}

// A positive height asks for the whole cell: scale the em size so that ascent + descent fit it.
int CharacterPixelSize(QFont font, int32_t cellHeight)
{
    // If the cell measures 1164 at this size, a height of 20 gives 20000 / 1164, rounded to 17.
    constexpr int reference = 1000;
    font.setPixelSize(reference);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    if (cell <= 0)
        return cellHeight;
    return static_cast<int>(SafeRound(cellHeight * reference / cell));
}

} // namespace

QFont ToQFont(const TFont &Font)
{
    RegisterFontSubstitutes();
    QFont font(Font.Name);
    font.setKerning(false);
    font.setBold(Font.Style.Contains(fsBold));
    font.setItalic(Font.Style.Contains(fsItalic));
    font.setUnderline(Font.Style.Contains(fsUnderline));
    font.setStrikeOut(Font.Style.Contains(fsStrikeOut));
    int32_t height = Font.Height;
    if (height == 0) { // the device's default size, 8 points
        TFont standard;
        standard.PixelsPerInch = Font.PixelsPerInch;
        standard.SetSize(8);
        height = standard.Height;
    }
    // Qt keeps pixel sizes in 16 bits.
    constexpr int64_t largest = 0x7fff;
    // A negative height is the em size itself, so -13 gives 13; widening before the minus keeps
    // INT32_MIN from overflowing.
    const int64_t pixels = height < 0
                               ? std::min(-static_cast<int64_t>(height), largest)
                               : CharacterPixelSize(font, static_cast<int32_t>(std::min<int64_t>(height, largest)));
    // A tiny cell height can round to 0, which Qt rejects as a pixel size.
    font.setPixelSize(static_cast<int>(std::clamp<int64_t>(pixels, 1, largest)));
    return font;
}

TSize MeasureText(const QFont &Font, const QString &Text)
{
    const QFontMetrics metrics(Font);
    // Empty text has width 0 but still the full ascent plus descent.
    return {metrics.horizontalAdvance(Text), metrics.ascent() + metrics.descent()};
}
