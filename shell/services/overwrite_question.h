#pragma once

#include <QString>

// Whether a save of FileName replaces a file, or writes one where a link leads: it asks first.
bool NeedsOverwriteQuestion(const QString &FileName);

// The question before a save replaces FileName: "OK to overwrite …?", naming the file that will
// be overwritten; when FileName is a symbolic link, that is the file the link leads to, and the
// question says so.
QString OverwriteQuestionText(const QString &FileName);
