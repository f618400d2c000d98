/*
 * Builds colour tables and looks colours up in them. The Init functions write entries from index 0
 * and set Count; entries beyond that keep their old values.
 */
#include "color_tbl.h"

TRGBEntry ColorToRGB(TColor Color) { return MakeRGB(GetRValue(Color), GetGValue(Color), GetBValue(Color)); }

TRGBEntry MakeRGB(uint8_t r, uint8_t g, uint8_t b) { return TRGBEntry{r, g, b}; }

void InitBlackWhite(TColorTable &Table)
{
    Table.Entries[0] = MakeRGB(0, 0, 0);
    Table.Entries[1] = MakeRGB(255, 255, 255);
    Table.Count = 2;
}

void InitStandard16(TColorTable &Table)
{
    // The order fixes the index of each colour: clBlack is 0 and clWhite 15.
    static constexpr TColor standard[16] = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                            clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    for (int i = 0; i < 16; ++i)
        Table.Entries[i] = ColorToRGB(standard[i]);
    Table.Count = 16;
}

void InitGrayScale(TColorTable &Table)
{
    for (int i = 0; i < 256; ++i)
        Table.Entries[i] = MakeRGB(uint8_t(i), uint8_t(i), uint8_t(i));
    Table.Count = 256;
}

void InitColorTable(TColorTable &Table, int Count)
{
    switch (Count) {
    case 2:
        InitBlackWhite(Table);
        break;
    case 16:
        InitStandard16(Table);
        break;
    case 256:
        InitGrayScale(Table);
        break;
    default:
        // The entries stay as they are, for the caller to fill in.
        Table.Count = static_cast<uint16_t>(Count);
    }
}

int FindColorIndex(const TColorTable &Table, TRGBEntry Color)
{
    // Count is a plain 16-bit field that can be set above 256, so the array's size bounds the
    // search as well.
    for (int i = 0; i < Table.Count && i < int(Table.Entries.size()); ++i)
        if (Table.Entries[i] == Color)
            return i;
    return -1;
}
