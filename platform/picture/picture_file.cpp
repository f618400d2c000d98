/*
 * Hands the bytes to SaveWholeFile and raises the reason it returns on failure as an EInOutError.
 */
#include "platform/picture/picture_file.h"

#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"

void SavePictureBytes(const QString &FileName, const QByteArray &Data)
{
    if (const auto failure = SaveWholeFile(FileName, Data))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, *failure));
}
