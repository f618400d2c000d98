#pragma once

#include "sources/exchange/text_import/parse_sections.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <bitset>
#include <vector>

// A line is split into at most this many fields.
inline constexpr qsizetype MaxFieldsPerLine = 256;

// Character codes 0 to 255; a character above 255 is never a delimiter.
using TDelimiterSet = std::bitset<256>;

struct TDelimitedSplitting
{
    TDelimiterSet Delimiters;
    // While on, the qualifier opens and closes stretches in which delimiters do not split, and a
    // field enclosed in one pair of qualifiers loses them, its doubled qualifiers undoubled (as
    // RFC 4180 writes fields); one whose stretch is still open at the end of the line (the
    // input ended inside it) loses its opening qualifier. Any other field keeps its text.
    bool UseTextQualifier = false;
    QChar TextQualifier;
    // Empty fields are dropped (and not counted).
    bool TreatConsequtiveDelimitersAsOne = false;
};

// Fields into Fields (emptied first). The delimiter that ends a field is consumed, so a line
// that ends with one gives no empty last field; an empty line gives no field.
void SplitDelimitedLine(const QString &Line, const TDelimitedSplitting &Splitting, QStringList &Fields);

// Each width in turn cuts the next field while text remains; what is left after the last width is
// one more field.
void SplitFixedWidthLine(const QString &Line, const std::vector<TFixedColumn> &Widths, QStringList &Fields);
