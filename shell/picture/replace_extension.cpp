/*
 * Swaps the extension at the end of a file name.
 */
#include "shell/picture/replace_extension.h"

void ReplaceExtension(QString &FileName, const QString &NewExtension)
{
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    // In "a.b/plot" the dot at 1 lies before the slash at 3, so nothing is cut.
    if (dot > slash)
        FileName.truncate(dot);
    FileName += NewExtension;
}
