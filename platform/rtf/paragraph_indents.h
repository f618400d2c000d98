#pragma once

class QTextBlockFormat;

// The three indents of a paragraph as the rich-text window's ruler shows them, in points: the
// first line's indent, the other lines' indent relative to the first line, and the right indent.
struct TParagraphIndents
{
    double FirstIndent = 0;
    double LeftIndent = 0;
    double RightIndent = 0;

    bool operator==(const TParagraphIndents &) const = default;
};

inline constexpr double kTwipsPerPoint = 20.0;

// In the document the left margin holds the other lines' indent and the text indent takes the
// first line back to its own: margin = FirstIndent + LeftIndent, text indent = -LeftIndent.
TParagraphIndents IndentsOfBlock(const QTextBlockFormat &Format);
void SetIndentsOfBlock(QTextBlockFormat &Format, const TParagraphIndents &Indents);

// The same indents as RTF writes them, in twips: \li (the other lines' indent from the margin),
// \fi (the first line's indent relative to \li) and \ri.
struct TRtfIndents
{
    int Left = 0;
    int FirstLine = 0;
    int Right = 0;

    bool operator==(const TRtfIndents &) const = default;
};

TRtfIndents RtfIndentsOf(const TParagraphIndents &Indents);
TParagraphIndents IndentsOfRtf(const TRtfIndents &Indents);
