#pragma once

#include <QString>

// A file filter written as pairs "text|patterns|text|patterns…" (patterns separated by ";") as
// the file dialogs of Qt take it: one "text (patterns)" line per pair, a parenthesised part of
// the text standing for the patterns. Each pattern is offered in its own, upper and lower case,
// so a file matches whatever the case of its extension.
QString QtFileFilter(const QString &Filter);
