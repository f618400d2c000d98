#pragma once

#include <QString>
#include <vector>

// A text of a patient's old identity (an ID or a name) and the text that takes its place.
struct TIdentityReplacement
{
    QString Old;
    QString New;
};

// Text with every occurrence of each Old, in any letter case, replaced by its New; the rest of
// the text stays. One pass from left to right, the longest Old first where several match, so
// that no New is searched again. Blank Olds are passed by.
QString ReplaceIdentityTexts(const QString &Text, const std::vector<TIdentityReplacement> &Replacements);
