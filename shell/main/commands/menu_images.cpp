/*
 * Draws small symbol tiles and hands them, with two icons of the application's style, to an image
 * list. A table pairs image numbers with a symbol and a colour; each row is painted into the
 * vector slot of its number, and the slots are then added in ascending order. The style is asked
 * for its icons, so the QApplication must exist before the filling.
 */
#include "shell/main/commands/menu_images.h"

#include "platform/shell/image_list.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <vector>

namespace {

constexpr int kMenuImageSize = 16;

// A picture drawn as a short symbol on a coloured tile.
struct TSymbolImage
{
    // Index into the icon vector, so it must stay below MenuImageCount: with a count of 57, 56 is
    // the last that fits.
    int Number;
    const char16_t *Symbol;
    QRgb Colour;
};

constexpr TSymbolImage Symbols[] = {
    {0, u"\u2630", 0x2e7d32},  {1, u"\u2922", 0x1565c0},   {2, u"[+]", 0x1565c0},     {3, u"+", 0x1565c0},
    {4, u"\u2212", 0x1565c0},  {5, u"\u2196", 0x455a64},   {6, u"\u253c", 0x455a64},  {7, u"\u2194", 0x455a64},
    {8, u"\u2195", 0x455a64},  {10, u"\u25ad", 0x455a64},  {11, u"\u2691", 0xc62828}, {12, u"\u2715", 0x6d4c41},
    {14, u"\u25a3", 0x00838f}, {15, u"100", 0x6a1b9a},     {16, u"\u2260", 0x6a1b9a}, {17, u"\u21c4", 0xef6c00},
    {18, u"\u21c4", 0x2e7d32}, {19, u"\u21ae", 0x757575},  {20, u"\u03a3", 0x283593}, {22, u"\u2022", 0xad1457},
    {23, u"#", 0x37474f},      {24, u"\u0394t", 0x37474f}, {25, u"t", 0x37474f},      {26, u"x", 0x37474f},
    {27, u"\u270e", 0x5d4037}, {28, u"\u223f", 0x1565c0},  {29, u"\u25a5", 0x5d4037}, {30, u"\u2750", 0x5d4037},
    {31, u"X", 0x37474f},      {32, u"\u21bb", 0x2e7d32},  {33, u"\u2637", 0x283593}, {34, u"\u2691", 0xc62828},
    {35, u"\u263a", 0x2e7d32}, {36, u"\u2639", 0xc62828},  {37, u"\u25cf", 0x2e7d32}, {38, u"\u25cf", 0xc62828},
    {39, u"\u25cf", 0xef6c00}, {40, u"?", 0x1565c0},       {41, u"\u21e9", 0x00838f}, {42, u"\u21e7", 0x00838f},
    {45, u"\u25a4", 0x37474f}, {46, u"\u21b6", 0x37474f},  {48, u"\u2699", 0x455a64}, {52, u"\u270e", 0x5d4037},
    {53, u"\u25a6", 0x2e7d32}, {54, u"+", 0xf9a825},       {55, u"\u2212", 0xf9a825}, {56, u"\u2709", 0x1565c0},
};

QIcon DrawSymbol(const TSymbolImage &Image)
{
    QPixmap pixmap(kMenuImageSize, kMenuImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The table's colours carry no alpha; this QColor constructor ignores it and makes them
    // opaque.
    const QColor colour(Image.Colour);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour.lighter(185));
    // Starting at 0.5 puts the one-pixel outline on pixel centres, from 0.5 to 15.5, inside the
    // pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kMenuImageSize - 1, kMenuImageSize - 1), 3, 3);
    const QString symbol = QString::fromUtf16(Image.Symbol);
    QFont font = painter.font();
    font.setBold(true);
    // Longer texts need smaller type: "[+]" has three characters and gets 7 pixels, a lone "+"
    // gets 12.
    font.setPixelSize(symbol.size() > 1 ? 7 : 12);
    painter.setFont(font);
    painter.setPen(colour.darker(150));
    painter.drawText(QRect(0, 0, kMenuImageSize, kMenuImageSize), Qt::AlignCenter, symbol);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

void FillMenuImageList(TImageList &Images)
{
    // Numbers without a picture, such as 9, keep a null icon that is added too, so the later
    // pictures do not move down.
    std::vector<QIcon> icons(MenuImageCount);
    for (const TSymbolImage &image : Symbols)
        icons[image.Number] = DrawSymbol(image);
    const QStyle *style = QApplication::style();
    icons[43] = style->standardIcon(QStyle::SP_DialogOpenButton);
    icons[44] = style->standardIcon(QStyle::SP_DialogSaveButton);
    for (const QIcon &icon : icons)
        Images.Add(icon);
}
