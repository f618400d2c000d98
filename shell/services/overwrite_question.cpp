/*
 * Decides whether a save must ask before it replaces a file, and words the question so that a
 * link's target is named.
 */
#include "shell/services/overwrite_question.h"

#include "platform/base/whole_file_save.h"

#include <QCoreApplication>
#include <QFileInfo>

bool NeedsOverwriteQuestion(const QString &FileName)
{
    const QFileInfo info(FileName);
    // exists() follows links and is false for one whose target is missing, so isSymLink() is
    // needed to catch that case.
    return info.exists() || info.isSymLink();
}

QString OverwriteQuestionText(const QString &FileName)
{
    if (!QFileInfo(FileName).isSymLink())
        return QCoreApplication::translate("OverwriteQuestion", "OK to overwrite %1?").arg(FileName);
    // "%2" stands twice in the text and both places receive the target.
    return QCoreApplication::translate("OverwriteQuestion", "%1 is a link to %2. OK to overwrite %2?")
        .arg(FileName, SaveTargetOf(FileName));
}
