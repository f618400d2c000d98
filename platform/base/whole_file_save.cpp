#include "platform/base/whole_file_save.h"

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

TWholeFileSave::TWholeFileSave(const QString &FileName, std::optional<QFileDevice::Permissions> Permissions)
    : FFile(std::make_unique<TCheckedSaveFile>(FileName)), FPermissions(Permissions)
{
}

TWholeFileSave::~TWholeFileSave() = default;

bool TWholeFileSave::Open()
{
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
                                     std::optional<QFileDevice::Permissions> Permissions)
{
    return SaveWholeFile(
        FileName, [&Bytes](QIODevice &Device) { Device.write(Bytes); }, Permissions);
}

std::optional<QString> SaveWholeFile(const QString &FileName, const std::function<void(QIODevice &)> &Write,
                                     std::optional<QFileDevice::Permissions> Permissions)
{
    TWholeFileSave save(FileName, Permissions);
    if (!save.Open())
        return save.ErrorString();
    Write(save.Device());
    if (!save.Commit())
        return save.ErrorString();
    return std::nullopt;
}
