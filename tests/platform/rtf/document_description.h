#pragma once

#include "platform/rtf/paragraph_indents.h"

#include <QColor>
#include <QString>
#include <QTextDocument>
#include <optional>
#include <ostream>
#include <vector>

// What a document shows, in a form tests can compare: a run's font and style, a paragraph's
// alignment, indents (in twips, as RTF writes them) and list marker.
struct TRunDescription
{
    QString Text;
    QString Family;
    double Points = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<QRgb> Colour;

    bool operator==(const TRunDescription &) const = default;
};

struct TParagraphDescription
{
    Qt::Alignment Alignment = Qt::AlignLeft;
    TRtfIndents Indents;
    bool Bullet = false;
    QString Number; // of an item of a numbered list, as the list shows it: "1.", "b.", "iv."
    int Level = 0;  // in nested lists, from 0
    std::vector<TRunDescription> Runs;

    QString Text() const;
    bool operator==(const TParagraphDescription &) const = default;
};

std::vector<TParagraphDescription> DescribeDocument(const QTextDocument &Document);

void PrintTo(const TRunDescription &Run, std::ostream *Out);
void PrintTo(const TParagraphDescription &Paragraph, std::ostream *Out);
