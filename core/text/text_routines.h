#pragma once

#include <QString>

// before := the text up to the first "(", inside := the text between it and the next ")";
// without such a pair before := text and inside := "".
void SplitParenthesis(const QString &text, QString &before, QString &inside);

// A text longer than limit cut to limit - 3 characters followed by "...".
QString TruncateWithEllipsis(const QString &text, int limit);
