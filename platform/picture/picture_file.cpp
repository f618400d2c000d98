#include "platform/picture/picture_file.h"

#include "platform/base/exception.h"

#include <QSaveFile>

void SavePictureBytes(const QString &FileName, const QByteArray &Data)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}
