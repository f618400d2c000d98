#pragma once

#include <QString>

// FileName with its extension (from the last "." of its last path part on) replaced by
// NewExtension, or NewExtension appended when it has none; the folder is left as it is.
void ReplaceExtension(QString &FileName, const QString &NewExtension);
