#pragma once

#include "platform/base/tcolor.h"

#include <array>
#include <cstdint>

// One colour map entry as GIF files store it.
struct TRGBEntry
{
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;

    friend bool operator==(const TRGBEntry &, const TRGBEntry &) = default;
};

// A colour map: 256 entries of which the first Count are in use.
struct TColorTable
{
    std::array<TRGBEntry, 256> Entries{};
    uint16_t Count = 0;
};

TRGBEntry ColorToRGB(TColor Color);
TRGBEntry MakeRGB(uint8_t r, uint8_t g, uint8_t b);
void InitBlackWhite(TColorTable &Table);
void InitStandard16(TColorTable &Table);
void InitGrayScale(TColorTable &Table);
// 2, 16 and 256 fill the matching table; any other count only sets Count.
void InitColorTable(TColorTable &Table, int Count);
// The first of the Count entries equal to Color, or -1.
int FindColorIndex(const TColorTable &Table, TRGBEntry Color);
