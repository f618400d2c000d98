#include "platform/base/whole_file_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// Remembers every write that did not take all its bytes. A short write is retried for the rest,
// so that a full disk shows as the system's own error rather than as a silently shorter file.
class TCheckedSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

    bool WriteFailed() const { return FWriteFailed; }

protected:
    qint64 writeData(const char *Data, qint64 Length) override
    {
        qint64 written = 0;
        while (written < Length) {
            const qint64 n = QSaveFile::writeData(Data + written, Length - written);
            if (n <= 0) {
                FWriteFailed = true;
                return -1;
            }
            written += n;
        }
        return written;
    }

private:
    bool FWriteFailed = false;
};

QString SaveTargetOf(const QString &FileName)
{
    // As the save itself follows links: link by link, also to a target that does not exist yet.
    QFileInfo at(FileName);
    for (int depth = 0; depth < 128 && at.isSymLink(); ++depth)
        at.setFile(at.symLinkTarget());
    return at.filePath();
}

bool IsLinkOutOfItsFolder(const QString &FileName)
{
    const QFileInfo link(FileName);
    if (!link.isSymLink())
        return false;
    const QString folder = QFileInfo(link.absolutePath()).canonicalFilePath();
    const QFileInfo target(SaveTargetOf(FileName));
    // Where the target's folder cannot be found, neither can the target be trusted.
    const QString targetFolder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || targetFolder.isEmpty())
        return true;
    return targetFolder != folder && !targetFolder.startsWith(folder + QLatin1Char('/'));
}

QString LinkOutOfItsFolderText(const QString &FileName)
{
    return QCoreApplication::translate("WholeFileSave",
                                       "\"%1\" is a link to \"%2\", outside its folder; it was not written through.")
        .arg(QDir::toNativeSeparators(FileName), QDir::toNativeSeparators(SaveTargetOf(FileName)));
}

TWholeFileSave::TWholeFileSave(const QString &FileName, std::optional<QFileDevice::Permissions> Permissions,
                               TLinkRule Links)
    : FFile(std::make_unique<TCheckedSaveFile>(FileName)), FPermissions(Permissions), FLinks(Links)
{
}

TWholeFileSave::~TWholeFileSave() = default;

bool TWholeFileSave::Open()
{
    if (FLinks == lrStayInFolder && IsLinkOutOfItsFolder(FFile->fileName())) {
        FError = LinkOutOfItsFolderText(FFile->fileName());
        return false;
    }
    if (!FFile->open(QIODevice::WriteOnly))
        return Fail();
    // Set on the temporary file, so the saved file is never readable by others for a moment.
    if (FPermissions && !FFile->setPermissions(*FPermissions))
        return Fail();
    return true;
}

QIODevice &TWholeFileSave::Device() { return *FFile; }

bool TWholeFileSave::Write(const QByteArray &Bytes) { return FFile->write(Bytes) == Bytes.size(); }

bool TWholeFileSave::Commit()
{
    if (!FFile->isOpen() || FFile->WriteFailed() || !FFile->flush())
        return Fail();
    if (!FFile->commit()) {
        FError = FFile->errorString();
        return false;
    }
    return true;
}

void TWholeFileSave::Cancel()
{
    if (FFile->isOpen())
        FFile->cancelWriting();
}

QString TWholeFileSave::ErrorString() const { return FError; }

bool TWholeFileSave::Fail()
{
    // Taken before cancelling, which forgets the reason.
    FError = FFile->errorString();
    Cancel();
    return false;
}

std::optional<QString> SaveWholeFile(const QString &FileName, const QByteArray &Bytes,
                                     std::optional<QFileDevice::Permissions> Permissions, TLinkRule Links)
{
    return SaveWholeFile(
        FileName, [&Bytes](QIODevice &Device) { Device.write(Bytes); }, Permissions, Links);
}

std::optional<QString> SaveWholeFile(const QString &FileName, const std::function<void(QIODevice &)> &Write,
                                     std::optional<QFileDevice::Permissions> Permissions, TLinkRule Links)
{
    TWholeFileSave save(FileName, Permissions, Links);
    if (!save.Open())
        return save.ErrorString();
    Write(save.Device());
    if (!save.Commit())
        return save.ErrorString();
    return std::nullopt;
}
