#pragma once

#include "platform/base/tcolor.h"

#include <QString>
#include <Qt>

// What the rich-text tool bar shows: the character styles, bullets, the font fields as typed and
// the alignment button that is down. The editors apply it and show their selection through it.
struct TRichTextBarState
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Bullets = false;
    QString FontFamily;
    // The size field's text, which may be no number.
    QString FontSize;
    TColor FontColor = clBlack;
    Qt::Alignment Alignment = Qt::AlignLeft;
};
